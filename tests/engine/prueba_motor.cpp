#include "AyudasMotor.h"

#include <gtest/gtest.h>

#include <cfloat>

using namespace pruebas;

namespace
{
    constexpr int latencia = 61;

    // Independent model of the dry road at "mezcla" 0: input delayed by the latency,
    // DC-blocked, times the output gain of each sample.
    std::vector<float> modeloSeco (const juce::AudioBuffer<float>& entrada, int ch, double sampleRate,
                                   const std::vector<float>& ganancias)
    {
        const float r = (float) std::exp (-2.0 * juce::MathConstants<double>::pi * 8.0 / sampleRate);
        std::vector<float> salida ((size_t) entrada.getNumSamples());
        float anteriorEntrada = 0.0f, anteriorSalida = 0.0f;

        for (int i = 0; i < entrada.getNumSamples(); ++i)
        {
            const float d = i >= latencia ? entrada.getSample (ch, i - latencia) : 0.0f;
            const float z = r * anteriorSalida + (d - anteriorEntrada);
            anteriorEntrada = d;
            anteriorSalida = z;
            salida[(size_t) i] = z * ganancias[(size_t) i];
        }

        return salida;
    }

    float ganancia (float db) { return std::pow (10.0f, db * 0.05f); }
}

TEST (Motor, LatenciaDe61ACualquierFrecuenciaYBloque)
{
    for (double sr : { 44100.0, 48000.0, 96000.0 })
        for (int bloque : { 1, 64, 512, 4096 })
        {
            Motor motor;
            EXPECT_EQ (motor.getLatencia(), 0);
            motor.preparar (sr, bloque, 2);
            EXPECT_EQ (motor.getLatencia(), latencia) << sr << " Hz, " << bloque;
        }
}

TEST (Motor, ImpulsoConMezclaCeroSale61MuestrasDespues)
{
    for (int bloque : { 32, 512 })
    {
        MotorPrueba p (48000.0, bloque);
        p.ajustes.mezcla = 0.0f;
        p.procesar (silencio (2, 4800), bloque);  // past the fade-in, filters at rest

        const int posicion = 100;
        auto impulso = generar (2, 2048, [] (int, int i) { return i == posicion ? 1.0f : 0.0f; });
        const auto salida = p.procesar (impulso, bloque);

        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_NEAR (salida.getSample (ch, posicion + latencia), 1.0f, 1.0e-6f);
            for (int i = 0; i < posicion + latencia; ++i)
                ASSERT_EQ (salida.getSample (ch, i), 0.0f) << "sample " << i;
            // afterwards only the DC blocker's small negative tail
            for (int i = posicion + latencia + 1; i < 2048; ++i)
                ASSERT_LT (salida.getSample (ch, i), 0.0f);
            EXPECT_GT (salida.getSample (ch, posicion + latencia + 1), -0.0012f);
        }
    }
}

TEST (Motor, MezclaAl50PorCientoAlineaSecoYHumedo)
{
    const double sr = 48000.0;
    MotorPrueba p (sr, 512);
    p.ajustes.mezcla = 50.0f;
    p.ajustes.driveDb = 0.0f;
    p.ajustes.caracter = 0.0f;
    p.ajustes.compensar = false;
    

    const auto entrada = seno (2, 48000, 200.0, sr, 0.01f);
    const auto salida = p.procesar (entrada, 512);
    const auto modelo = modeloSeco (entrada, 0, sr, std::vector<float> (48000, 1.0f));

    // A one-sample misalignment alone would leave an error of about 2.6 % of the amplitude.
    float peorError = 0.0f;
    for (int i = 24000; i < 48000; ++i)
        peorError = std::max (peorError, std::abs (salida.getSample (0, i) - modelo[(size_t) i]));

    EXPECT_LT (peorError, 0.01f * 0.003f);
    EXPECT_NEAR (rms (salida, 0, 24000, 48000), 0.01f / std::sqrt (2.0f), 0.01f * 0.003f);
}

TEST (Motor, ElPrimerBloqueSubeDesdeCeroEn30ms)
{
    for (double sr : { 44100.0, 48000.0 })
    {
        MotorPrueba p (sr, 4096);
        p.ajustes.mezcla = 0.0f;  // mix starts at its target 0: the dry road shows the output ramp
        

        const int pasos = (int) std::floor (0.03 * sr);
        const auto entrada = seno (2, 4096, 1000.0, sr, 0.5f);
        const auto salida = p.procesar (entrada, 4096);

        std::vector<float> rampa (4096);
        for (size_t i = 0; i < rampa.size(); ++i)
            rampa[i] = std::min (1.0f, (float) (i + 1) / (float) pasos);

        const auto modelo = modeloSeco (entrada, 1, sr, rampa);
        for (int i = 0; i < 4096; ++i)
            ASSERT_NEAR (salida.getSample (1, i), modelo[(size_t) i], 2.0e-5f) << sr << " Hz, sample " << i;
    }
}

TEST (Motor, UnCambioDuranteLaRampaLaReiniciaDesdeElValorAlcanzado)
{
    const double sr = 48000.0;
    MotorPrueba p (sr, 240);
    p.ajustes.mezcla = 0.0f;
    p.ajustes.salidaDb = 0.0f;
    p.procesar (silencio (2, 4800), 240);

    const auto entrada = seno (2, 4800, 1000.0, sr, 0.5f);
    juce::AudioBuffer<float> salida (entrada);

    // Half way (720 of 1440 steps) towards -6 dB, then a new target of +6 dB.
    std::vector<float> esperado (4800);
    const float alcanzado = 1.0f + 720.0f * (ganancia (-6.0f) - 1.0f) / 1440.0f;
    for (int i = 0; i < 4800; ++i)
        esperado[(size_t) i] = i < 720 ? 1.0f + (float) (i + 1) * (ganancia (-6.0f) - 1.0f) / 1440.0f
                                       : (i < 720 + 1440 ? alcanzado + (float) (i - 719) * (ganancia (6.0f) - alcanzado) / 1440.0f
                                                         : ganancia (6.0f));

    for (int inicio = 0; inicio < 4800; inicio += 240)
    {
        if (inicio == 0)   p.ajustes.salidaDb = -6.0f;
        if (inicio == 720) p.ajustes.salidaDb = 6.0f;
        juce::AudioBuffer<float> tramo (salida.getArrayOfWritePointers(), 2, inicio, 240);
        p.procesarBloque (tramo);
    }

    // The model restarts the DC blocker at silence, which is where the engine stands
    // after the silent lead-in.
    const auto modelo = modeloSeco (entrada, 0, sr, esperado);
    for (int i = 0; i < 4800; ++i)
        ASSERT_NEAR (salida.getSample (0, i), modelo[(size_t) i], 5.0e-5f) << "sample " << i;
}

TEST (Motor, ElDcSeApagaEnAmbosCaminos)
{
    for (float mezcla : { 0.0f, 100.0f })
    {
        MotorPrueba p (48000.0, 512);
        p.ajustes.mezcla = mezcla;
        p.ajustes.compensar = false;
        

        const auto salida = p.procesar (generar (2, 96000, [] (int, int) { return 0.5f; }), 512);
        EXPECT_GT (std::abs (salida.getSample (0, 2000)), 0.05f) << mezcla;  // DC gets through at first
        EXPECT_LT (std::abs (salida.getSample (0, 95999)), 1.0e-3f) << mezcla;
    }
}

TEST (Motor, TechoLimitaYApagadoDejaPasar)
{
    for (float caracter : { 0.0f, 50.0f, 100.0f })
    {
        float maximos[2] {};

        for (int techo = 0; techo < 2; ++techo)
        {
            MotorPrueba p (48000.0, 512);
            p.ajustes.driveDb = 30.0f;
            p.ajustes.salidaDb = 12.0f;
            p.ajustes.caracter = caracter;
            p.ajustes.compensar = false;
            p.ajustes.techo = techo != 0;
            
            const auto salida = p.procesar (seno (2, 24000, 55.0, 48000.0, 1.0f), 512);
            maximos[techo] = salida.getMagnitude (0, salida.getNumSamples());
        }

        EXPECT_LE (maximos[1], 1.0f) << caracter;
        EXPECT_GT (maximos[0], 3.0f) << caracter;
    }
}

TEST (Motor, MonoEsComoElCanalCeroEnEstereo)
{
    const auto entrada = seno (2, 9000, 110.0, 44100.0, 0.7f);
    juce::AudioBuffer<float> entradaMono (1, 9000);
    entradaMono.copyFrom (0, 0, entrada, 0, 0, 9000);

    MotorPrueba estereo (44100.0, 300, 2), mono (44100.0, 300, 1);

    const auto a = estereo.procesar (entrada, 300);
    const auto b = mono.procesar (entradaMono, 300);

    for (int i = 0; i < 9000; ++i)
        ASSERT_EQ (a.getSample (0, i), b.getSample (0, i)) << i;
    EXPECT_EQ (estereo.lecturas.compensacionDb, mono.lecturas.compensacionDb);
}

TEST (Motor, BloquesMayoresQueLosPreparadosSeProcesanEnTramos)
{
    const auto entrada = seno (2, 20000, 80.0, 48000.0, 0.9f);

    MotorPrueba porTramos (48000.0, 256), largo (48000.0, 256);

    juce::AudioBuffer<float> a (entrada), b (entrada);
    for (int inicio = 0; inicio < 20000; inicio += 1000)
    {
        // the host's 1000-sample block against the slices it would have sent itself
        juce::AudioBuffer<float> bloque (b.getArrayOfWritePointers(), 2, inicio, 1000);
        largo.procesarBloque (bloque);

        for (int s = inicio; s < inicio + 1000; s += 256)
        {
            juce::AudioBuffer<float> tramo (a.getArrayOfWritePointers(), 2, s, std::min (256, inicio + 1000 - s));
            porTramos.procesarBloque (tramo);
        }
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 20000; ++i)
            ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i)) << ch << ", " << i;
    EXPECT_EQ (porTramos.lecturas.nivelSalida, largo.lecturas.nivelSalida);
}

TEST (Motor, MuestrasNoFinitasCuentanComoSilencio)
{
    const auto normal = seno (2, 4096, 120.0, 48000.0, 0.5f);
    auto conBasura = normal;
    for (int i = 1000; i < 1512; ++i)
    {
        conBasura.setSample (0, i, i % 2 ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity());
        conBasura.setSample (1, i, -std::numeric_limits<float>::infinity());
    }
    auto referencia = conBasura;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 1000; i < 1512; ++i)
            referencia.setSample (ch, i, 0.0f);

    MotorPrueba a (48000.0, 512), b (48000.0, 512);
    const auto salida = a.procesar (conBasura, 512);
    const auto esperada = b.procesar (referencia, 512);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 4096; ++i)
        {
            ASSERT_TRUE (std::isfinite (salida.getSample (ch, i))) << ch << ", " << i;
            ASSERT_EQ (salida.getSample (ch, i), esperada.getSample (ch, i)) << ch << ", " << i;
        }
    EXPECT_TRUE (std::isfinite (a.lecturas.compensacionDb));
    EXPECT_TRUE (std::isfinite (a.lecturas.nivelEntrada));
}

// A finite sample past 1e30 (an unstable filter upstream blowing up) would overflow the
// filters and the DC blocker for good. The block up to it counts as silence in every
// channel and the chain starts again: from that block on, the output is what an engine
// given silence until then gives, sample for sample. (The meters are not the chain's:
// they decay from the loud input in range.)
TEST (Motor, MasAllaDeLaCotaLaCadenaVuelveAEmpezarDesdeElSilencio)
{
    constexpr int ultimoMalo = 1300;

    for (int bloque : { 512, 100, 2048 })
    {
        SCOPED_TRACE ("block " + std::to_string (bloque));
        const auto normal = seno (2, 8192, 120.0, 48000.0, 0.5f);
        auto conBasura = normal;
        for (int i = 600; i <= ultimoMalo; ++i)    // loud but in range, then past the bound
            conBasura.setSample (0, i, (i % 2 ? -1.0f : 1.0f) * (i < 1200 ? 1.0e29f : 2.0e38f));
        conBasura.setSample (1, ultimoMalo, 3.0e38f);

        auto referencia = normal;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i <= ultimoMalo; ++i)
                referencia.setSample (ch, i, 0.0f);

        MotorPrueba a (48000.0, 512), b (48000.0, 512);
        a.ajustes.techo = b.ajustes.techo = false;
        const auto salida = a.procesar (conBasura, bloque);
        const auto esperada = b.procesar (referencia, bloque);
        // The block holding the last bad sample (longer blocks go in slices of the 512
        // prepared).
        const int tramo = std::min (bloque, 512), desde = ultimoMalo / tramo * tramo;

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 8192; ++i)
            {
                ASSERT_TRUE (std::isfinite (salida.getSample (ch, i))) << ch << ", " << i;
                if (i >= desde)
                    ASSERT_EQ (salida.getSample (ch, i), esperada.getSample (ch, i)) << ch << ", " << i;
            }
        EXPECT_EQ (a.lecturas.compensacionDb, b.lecturas.compensacionDb);
    }
}

// Up to the bound every stage stays finite, with the settings and the rates that give the
// largest values: full drive and output level, the DC blocker's corner nearest 0 Hz (at
// 768 kHz, the highest rate the formats take).
TEST (Motor, HastaLaCotaTodoSigueFinito)
{
    for (double frecuencia : { 192000.0, 768000.0 })
        for (float mezcla : { 0.0f, 50.0f, 100.0f })
            for (float caracter : { 0.0f, 100.0f })
            {
                SCOPED_TRACE (std::to_string (frecuencia) + " Hz, mix " + std::to_string (mezcla) + ", character "
                              + std::to_string (caracter));
                const auto cuadrada = generar (2, 16384, [] (int ch, int i)
                {
                    return (ch == 0 ? 1.0f : -1.0f) * ((i / 4000) % 2 ? -1.0e30f : 1.0e30f);
                });

                MotorPrueba m (frecuencia, 512);
                m.ajustes = { 30.0f, caracter, mezcla, 12.0f, true, false };
                const auto salida = m.procesar (cuadrada, 512);

                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < salida.getNumSamples(); ++i)
                        ASSERT_TRUE (std::isfinite (salida.getSample (ch, i))) << ch << ", " << i;
                EXPECT_EQ (m.lecturas.nivelEntrada, 1.0e30f);
            }
}

TEST (Motor, SilencioLargoTrasAudioFuerteNoDejaSubnormales)
{
    for (bool anfitrionSinDenormales : { false, true })
    {
        std::unique_ptr<juce::ScopedNoDenormals> ambito;
        if (anfitrionSinDenormales)
            ambito = std::make_unique<juce::ScopedNoDenormals>();

        MotorPrueba p (48000.0, 512);
        p.ajustes.mezcla = 60.0f;
        p.procesar (seno (2, 48000, 60.0, 48000.0, 1.0f), 512);
        const auto salida = p.procesar (silencio (2, 48000 * 20), 512);

        int subnormales = 0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < salida.getNumSamples(); ++i)
                subnormales += std::fpclassify (salida.getSample (ch, i)) == FP_SUBNORMAL ? 1 : 0;

        EXPECT_EQ (subnormales, 0) << anfitrionSinDenormales;
        EXPECT_EQ (salida.getSample (0, salida.getNumSamples() - 1), 0.0f);
    }
}

// Bypassed, the output is the input delayed by the reported latency (the framework's
// default would pass it through at once), after a 30 ms fade from the processed signal.
TEST (Motor, PuenteadoEsLaEntradaRetrasadaPorLaLatencia)
{
    for (int canales : { 1, 2 })
    {
        MotorPrueba p (48000.0, 256, canales);
            auto entrada = seno (canales, 9600, 97.0, 48000.0, 0.6f);
        auto salida = entrada;

        for (int inicio = 0; inicio < 9600; inicio += 256)
        {
            juce::AudioBuffer<float> tramo (salida.getArrayOfWritePointers(), canales, inicio, std::min (256, 9600 - inicio));
            p.procesarBloque (tramo, true);
        }

        for (int ch = 0; ch < canales; ++ch)
            for (int i = 1440; i < 9600; ++i)
                ASSERT_EQ (salida.getSample (ch, i), entrada.getSample (ch, i - latencia)) << canales << " channel(s), sample " << i;
    }
}
