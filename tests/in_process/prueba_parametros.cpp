#include "Ayudas.h"
#include "ContratoParametros.h"

#include <gtest/gtest.h>

using namespace pruebas;

// The parameters as hosts know them: the contract (ContratoParametros.h), written out
// apart from the product's table on purpose.
using contrato::parametros;

// The one place a change of contract shows: the product's table against the contract.
TEST (Contrato, LaTablaDelProductoEsElContrato)
{
    ASSERT_EQ ((int) tablaParametros.size(), contrato::numParametros);

    for (int i = 0; i < contrato::numParametros; ++i)
    {
        const auto& e = parametros[i];
        const auto& d = tablaParametros[(size_t) i];
        SCOPED_TRACE (e.id);

        EXPECT_STREQ (d.id, e.id);
        EXPECT_STREQ (d.nombre, e.nombre);
        EXPECT_EQ (d.interruptor, e.interruptor);
        EXPECT_EQ (d.minimo, e.minimo);
        EXPECT_EQ (d.maximo, e.maximo);
        EXPECT_EQ (d.paso, e.paso);
        EXPECT_EQ (d.porDefecto, e.porDefecto);
        EXPECT_STREQ (d.unidad, e.unidad);
    }
}

TEST (Parametros, SeisEnOrdenConNombresRangosYValoresPorDefecto)
{
    Procesador p;
    const auto& lista = p.getParameters();
    ASSERT_EQ (lista.size(), contrato::numParametros);

    for (int i = 0; i < contrato::numParametros; ++i)
    {
        const auto& e = parametros[i];
        auto* par = dynamic_cast<juce::RangedAudioParameter*> (lista[i]);
        ASSERT_NE (par, nullptr);
        SCOPED_TRACE (e.id);

        EXPECT_EQ (par->getParameterID(), e.id);
        EXPECT_EQ (par->getVersionHint(), 1);
        EXPECT_EQ (par->getName (100), e.nombre);
        EXPECT_EQ (par->getLabel(), e.unidad);
        EXPECT_EQ (par->getNormalisableRange().start, e.minimo);
        EXPECT_EQ (par->getNormalisableRange().end, e.maximo);
        EXPECT_EQ (par->getNormalisableRange().interval, e.paso);
        EXPECT_EQ (par->getNormalisableRange().skew, 1.0f);
        EXPECT_NEAR (par->getDefaultValue(), e.normalizadoPorDefecto(), 1.0e-6f);
        EXPECT_NEAR (p.parametros.getRawParameterValue (e.id)->load(), e.porDefecto, 1.0e-6f);
        EXPECT_EQ (par->getCurrentValueAsText(), e.textoPorDefecto);
        EXPECT_TRUE (par->isAutomatable());
        EXPECT_FALSE (par->isMetaParameter());
        EXPECT_FALSE (par->isOrientationInverted());
        EXPECT_EQ (par->getCategory(), juce::AudioProcessorParameter::genericParameter);

        if (e.interruptor)
            EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (lista[i]), nullptr);
        else
            EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (lista[i]), nullptr);
    }
}

// What a host with a short text field sees: the plug-in's text cut to its length. The
// texts themselves are checked through the built plug-in (tests/hosted).
TEST (Parametros, TextoCortadoAlLargoDelAnfitrion)
{
    Procesador p;
    auto* drive = p.parametros.getParameter ("drive");
    EXPECT_EQ (drive->getText (drive->convertTo0to1 (12.0f), 3), "12.");
    EXPECT_EQ (drive->getText (drive->convertTo0to1 (12.0f), 0), "12.0");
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
