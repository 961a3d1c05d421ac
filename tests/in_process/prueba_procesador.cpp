// The processor's audio callbacks: the latency it reports, and that each block reaches
// the engine with the parameter tree's six values, the host's bypass and the readings
// carried over, published back where the window reads them.
#include "Ayudas.h"

#include <gtest/gtest.h>

using namespace pruebas;

namespace
{
    struct ContadorLatencia : juce::AudioProcessorListener
    {
        int avisos = 0;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& d) override { avisos += d.latencyChanged ? 1 : 0; }
    };

    // The engine's settings for the same plain values.
    AjustesMotor comoMotor (const std::array<float, numParametros>& valores)
    {
        AjustesMotor a;
        a.driveDb = valores[(size_t) Parametro::drive];
        a.caracter = valores[(size_t) Parametro::caracter];
        a.mezcla = valores[(size_t) Parametro::mezcla];
        a.salidaDb = valores[(size_t) Parametro::salida];
        a.compensar = valores[(size_t) Parametro::compensar] > 0.5f;
        a.techo = valores[(size_t) Parametro::techo] > 0.5f;
        return a;
    }
}

TEST (Procesador, LatenciaDe61AnunciadaUnaSolaVez)
{
    for (double sr : { 44100.0, 48000.0, 96000.0 })
        for (int bloque : { 1, 64, 512, 4096 })
        {
            Procesador p;
            ContadorLatencia contador;
            p.addListener (&contador);
            EXPECT_EQ (p.getLatencySamples(), 0);
            preparar (p, sr, bloque);
            preparar (p, sr, bloque);
            preparar (p, sr * 2.0, bloque * 2);
            EXPECT_EQ (p.getLatencySamples(), 61) << sr << " Hz, " << bloque;
            EXPECT_EQ (contador.avisos, 1) << sr << " Hz, " << bloque;
            p.removeListener (&contador);
        }
}

// Each parameter moved on its own, and all at once: a value that reached the wrong
// setting, or none, changes the output.
TEST (Procesador, CadaBloqueLlegaAlMotorConLosSeisValores)
{
    std::vector<std::array<float, numParametros>> casos;
    std::array<float, numParametros> porDefecto {};
    for (const auto& d : tablaParametros)
        porDefecto[(size_t) d.parametro] = d.porDefecto;

    const std::array<float, numParametros> otros { 25.0f, 90.0f, 40.0f, -9.0f, 0.0f, 0.0f };
    for (size_t i = 0; i < numParametros; ++i)
    {
        auto caso = porDefecto;
        caso[i] = otros[i];
        casos.push_back (caso);
    }
    casos.push_back (otros);

    const auto entrada = seno (2, 6000, 70.0, 48000.0, 0.9f);

    for (const auto& valores : casos)
    {
        Procesador p;
        for (const auto& d : tablaParametros)
            fijar (p, d.parametro, valores[(size_t) d.parametro]);
        preparar (p, 48000.0, 256);

        MotorPrueba motor (48000.0, 256);
        motor.ajustes = comoMotor (valores);

        const auto deProcesador = procesar (p, entrada, 256);
        const auto deMotor = motor.procesar (entrada, 256);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < entrada.getNumSamples(); ++i)
                ASSERT_EQ (deProcesador.getSample (ch, i), deMotor.getSample (ch, i)) << ch << ", " << i;

        EXPECT_EQ (p.nivelEntrada.load(), motor.lecturas.nivelEntrada);
        EXPECT_EQ (p.nivelSalida.load(), motor.lecturas.nivelSalida);
        EXPECT_EQ (p.compensacionDb.load(), motor.lecturas.compensacionDb);
    }
}

TEST (Procesador, ElPuenteDelAnfitrionLlegaAlMotor)
{
    Procesador p;
    preparar (p, 48000.0, 128);
    MotorPrueba motor (48000.0, 128);

    juce::MidiBuffer midi;
    auto deProcesador = seno (2, 4096, 97.0, 48000.0, 0.6f);
    auto deMotor = deProcesador;

    for (int inicio = 0; inicio < 4096; inicio += 128)
    {
        const bool puenteado = inicio >= 1024 && inicio < 3072;
        juce::AudioBuffer<float> a (deProcesador.getArrayOfWritePointers(), 2, inicio, 128);
        juce::AudioBuffer<float> b (deMotor.getArrayOfWritePointers(), 2, inicio, 128);

        if (puenteado)
            p.processBlockBypassed (a, midi);
        else
            p.processBlock (a, midi);

        motor.procesarBloque (b, puenteado);
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 4096; ++i)
            ASSERT_EQ (deProcesador.getSample (ch, i), deMotor.getSample (ch, i)) << ch << ", " << i;
}

// A host that skips preparation gets silence, and the readings stay at rest.
TEST (Procesador, SinPrepararDevuelveSilencio)
{
    Procesador p;
    auto bloque = seno (2, 512, 440.0, 48000.0, 0.8f);
    juce::MidiBuffer midi;
    p.processBlock (bloque, midi);

    EXPECT_EQ (bloque.getMagnitude (0, 512), 0.0f);
    EXPECT_EQ (p.nivelEntrada.load(), 0.0f);
    EXPECT_EQ (p.nivelSalida.load(), 0.0f);
}

TEST (Procesador, RespuestasFijas)
{
    Procesador p;
    EXPECT_EQ (p.getName(), "Brasko 808");
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    p.setCurrentProgram (3);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "");
    EXPECT_EQ (p.getProgramName (7), "");
    EXPECT_FALSE (p.supportsDoublePrecisionProcessing());
    EXPECT_EQ (p.getBypassParameter(), nullptr);

    EXPECT_EQ (p.getLatencySamples(), 0);  // nothing prepared yet
    EXPECT_EQ (p.nivelEntrada.load(), 0.0f);
    EXPECT_EQ (p.nivelSalida.load(), 0.0f);
    EXPECT_EQ (p.compensacionDb.load(), 0.0f);

    ASSERT_EQ (p.getBusCount (true), 1);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Entrada");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Salida");
    EXPECT_EQ (p.getBus (true, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (p.getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (p.getBus (true, 0)->isEnabledByDefault());
}

TEST (Procesador, DisposicionesDeCanales)
{
    using Set = juce::AudioChannelSet;
    struct Caso { const char* nombre; Set entrada; Set salida; bool aceptada; };
    const Caso casos[] = {
        { "mono -> mono",        Set::mono(),         Set::mono(),         true  },
        { "stereo -> stereo",    Set::stereo(),       Set::stereo(),       true  },
        { "mono -> stereo",      Set::mono(),         Set::stereo(),       false },
        { "stereo -> mono",      Set::stereo(),       Set::mono(),         false },
        { "none -> stereo",      Set::disabled(),     Set::stereo(),       false },
        { "stereo -> none",      Set::stereo(),       Set::disabled(),     false },
        { "5.1 -> 5.1",          Set::create5point1(), Set::create5point1(), false },
        { "LCR -> LCR",          Set::createLCR(),    Set::createLCR(),    false },
        { "discrete2 -> discrete2", Set::discreteChannels (2), Set::discreteChannels (2), false },
    };

    Procesador p;
    for (const auto& c : casos)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.entrada);
        layout.outputBuses.add (c.salida);
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), c.aceptada) << c.nombre;
    }

    juce::AudioProcessor::BusesLayout sinBuses;
    EXPECT_FALSE (p.checkBusesLayoutSupported (sinBuses));
}

// A first oversampler left behind by the second prepare is reported by the framework's
// leak detector and by LeakSanitizer in the Debug sanitizer stage, which fails the test.
TEST (Procesador, DestruirSinPrepararYPrepararDosVeces)
{
    {
        Procesador sinPreparar;
    }

    Procesador p;
    preparar (p, 48000.0, 256);
    preparar (p, 44100.0, 1024);
    EXPECT_EQ (p.getLatencySamples(), 61);
}
