#include "Ayudas.h"

#include <gtest/gtest.h>

using namespace pruebas;

namespace
{
    struct Esperado
    {
        const char* id;
        const char* nombre;
        float minimo, maximo, paso, porDefecto, normalizado;
        const char* unidad;
        const char* textoPorDefecto;
    };

    const Esperado parametros[] = {
        { "drive",     "Drive",               0.0f,  30.0f, 0.1f,  12.0f, 0.4f,          "dB", "12.0" },
        { "caracter",  "Caracter",            0.0f, 100.0f, 1.0f,  55.0f, 0.55f,         "%",  "55"   },
        { "mezcla",    "Mezcla",              0.0f, 100.0f, 1.0f, 100.0f, 1.0f,          "%",  "100"  },
        { "salida",    "Salida",            -24.0f,  12.0f, 0.1f,   0.0f, 24.0f / 36.0f, "dB", "0.0"  },
        { "compensar", "Compensar volumen",   0.0f,   1.0f, 1.0f,   1.0f, 1.0f,          "",   "On"   },
        { "techo",     "Techo 0 dB",          0.0f,   1.0f, 1.0f,   1.0f, 1.0f,          "",   "On"   },
    };
}

TEST (Parametros, SeisEnOrdenConNombresRangosYValoresPorDefecto)
{
    Procesador p;
    const auto& lista = p.getParameters();
    ASSERT_EQ (lista.size(), 6);

    for (int i = 0; i < 6; ++i)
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
        EXPECT_EQ (par->getNormalisableRange().skew, 1.0f);
        EXPECT_NEAR (par->getDefaultValue(), e.normalizado, 1.0e-6f);
        EXPECT_NEAR (leer (p, e.id), e.porDefecto, 1.0e-6f);
        EXPECT_EQ (par->getCurrentValueAsText(), e.textoPorDefecto);
        EXPECT_TRUE (par->isAutomatable());
        EXPECT_FALSE (par->isMetaParameter());
        EXPECT_FALSE (par->isOrientationInverted());
        EXPECT_EQ (par->getCategory(), juce::AudioProcessorParameter::genericParameter);
    }

    EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (lista[3]), nullptr);
    EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (lista[4]), nullptr);
    EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (lista[5]), nullptr);
}

TEST (Parametros, NormalizadoATextoYValorPlano)
{
    struct Caso { const char* id; float normalizado; float plano; const char* texto; };
    const Caso casos[] = {
        { "drive",  1.0f, 30.0f,  "30.0"  },
        { "drive",  0.0f,  0.0f,  "0.0"   },
        { "salida", 0.0f, -24.0f, "-24.0" },
        { "salida", 1.0f, 12.0f,  "12.0"  },
        { "mezcla", 0.5f, 50.0f,  "50"    },
        { "caracter", 0.123f, 12.0f, "12" },  // snapped to the whole-percent step
        { "drive",  0.2424f, 7.3f, "7.3"  },  // 7.272 dB snaps to 7.3
    };

    for (const auto& c : casos)
    {
        Procesador p;
        auto* par = p.parametros.getParameter (c.id);
        par->setValueNotifyingHost (c.normalizado);
        EXPECT_NEAR (leer (p, c.id), c.plano, 1.0e-5f) << c.id << " " << c.normalizado;
        EXPECT_EQ (par->getCurrentValueAsText(), c.texto) << c.id;
    }
}

TEST (Parametros, TextoAValorConPasoYLimites)
{
    struct Caso { const char* id; const char* texto; float plano; };
    const Caso casos[] = {
        { "drive",     "7.26",  7.3f   },
        { "drive",     "-5",    0.0f   },
        { "drive",     "abc",   0.0f   },  // no number reads as 0
        { "mezcla",    "150",   100.0f },
        { "caracter",  "33.4",  33.0f  },
        { "salida",    "-30",   -24.0f },
        { "salida",    "3.14 dB", 3.1f },
        { "compensar", "no",    0.0f   },
        { "compensar", "yes",   1.0f   },
        { "techo",     "Off",   0.0f   },
        { "techo",     "TRUE",  1.0f   },
        { "techo",     "0",     0.0f   },
        { "techo",     "7",     1.0f   },
    };

    for (const auto& c : casos)
    {
        Procesador p;
        auto* par = p.parametros.getParameter (c.id);
        par->setValueNotifyingHost (par->getValueForText (c.texto));
        EXPECT_NEAR (leer (p, c.id), c.plano, 1.0e-5f) << c.id << " <- \"" << c.texto << "\"";
    }
}

TEST (Parametros, InterruptoresMuestranOnYOff)
{
    Procesador p;
    auto* techo = p.parametros.getParameter ("techo");
    EXPECT_EQ (techo->getText (1.0f, 0), "On");
    EXPECT_EQ (techo->getText (0.0f, 0), "Off");

    auto* drive = p.parametros.getParameter ("drive");
    EXPECT_EQ (drive->getText (drive->convertTo0to1 (12.0f), 3), "12.");  // cut to the host's length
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

TEST (Procesador, DestruirSinPrepararYPrepararDosVeces)
{
    {
        Procesador sinPreparar;
    }

    Procesador p;
    preparar (p, 48000.0, 256);
    preparar (p, 44100.0, 1024);  // the first oversampler goes; the leak detector would complain otherwise
    EXPECT_EQ (p.getLatencySamples(), 61);
}
