// The parameter list a host sees, their VST3 IDs and the plug-in's own text
// conversions, reached through the VST3 edit controller.
#include "AyudasModulo.h"
#include "ContratoParametros.h"

namespace
{
    using Parametros = ayudas::ConModulo;

    using contrato::parametros;

    TEST_F (Parametros, LosSeisEnOrdenYDespuesBypass)
    {
        const auto& lista = instancia->getParameters();
        ASSERT_EQ (lista.size(), contrato::numParametros + 1);

        for (int i = 0; i < contrato::numParametros; ++i)
        {
            const auto& p = parametros[i];
            SCOPED_TRACE (p.id);
            auto* hospedado = dynamic_cast<juce::HostedAudioProcessorParameter*> (lista[i]);
            ASSERT_NE (hospedado, nullptr);

            EXPECT_EQ (hospedado->getParameterIndex(), i);
            EXPECT_EQ (hospedado->getParameterID(), juce::String (p.idVst3));
            EXPECT_EQ (hospedado->getName (128), p.nombre);
            EXPECT_EQ (hospedado->getLabel(), p.unidad);
            EXPECT_EQ (hospedado->getText (hospedado->getDefaultValue(), 128), p.textoPorDefecto);
            EXPECT_NEAR (hospedado->getDefaultValue(), p.normalizadoPorDefecto(), 1.0e-4f);
            EXPECT_EQ (hospedado->getCurrentValueAsText(), p.textoPorDefecto);
            EXPECT_TRUE (hospedado->isAutomatable());
        }

        auto* bypass = lista.getLast();
        EXPECT_EQ (bypass->getName (128), "Bypass");
        EXPECT_EQ (bypass->getCurrentValueAsText(), "Off");
        EXPECT_EQ (instancia->getBypassParameter(), bypass);
    }

    TEST_F (Parametros, BuscarPorIdDeTexto)
    {
        for (int i = 0; i < ayudas::idsParametros.size(); ++i)
        {
            auto* encontrado = anfitrion::buscarParametro (*instancia, ayudas::idsParametros[i]);
            ASSERT_NE (encontrado, nullptr) << ayudas::idsParametros[i];
            EXPECT_EQ (encontrado->getParameterIndex(), i);
        }

        EXPECT_EQ (anfitrion::buscarParametro (*instancia, "volumen"), nullptr);
        EXPECT_EQ (anfitrion::buscarParametro (*instancia, "Drive"), nullptr);
    }

    struct CasoTexto
    {
        const char* id;
        const char* entrada;
        const char* resultado;
    };

    // The plug-in's text-to-value and value-to-text, both through the controller.
    TEST_F (Parametros, TextoAValorYDeVueltaATexto)
    {
        const CasoTexto casos[] {
            { "drive",     "7.26", "7.3" },   // snapped to the 0.1 step
            { "drive",     "30",   "30.0" },
            { "drive",     "abc",  "0.0" },   // no number reads as 0
            { "drive",     "-5",   "0.0" },   // clamped
            { "salida",    "3.14 dB", "3.1" },
            { "caracter",  "33.4", "33" },
            { "mezcla",    "150",  "100" },   // clamped
            { "salida",    "-30",  "-24.0" },
            { "salida",    "12",   "12.0" },
            { "compensar", "no",   "Off" },
            { "compensar", "TRUE", "On" },
            { "compensar", "yes",  "On" },
            { "techo",     "off",  "Off" },
            { "techo",     "yes",  "On" },
            { "techo",     "0",    "Off" },
            { "techo",     "7",    "On" },    // any other whole number but 0 is on
        };

        for (const auto& caso : casos)
        {
            auto& p = parametro (caso.id);
            EXPECT_EQ (p.getText (p.getValueForText (caso.entrada), 128), caso.resultado)
                << caso.id << " <- \"" << caso.entrada << "\"";
        }
    }

    TEST_F (Parametros, ValoresNormalizadosATexto)
    {
        const struct { const char* id; float normalizado; const char* texto; } casos[] {
            { "drive", 1.0f, "30.0" }, { "drive", 0.0f, "0.0" },
            { "salida", 0.0f, "-24.0" }, { "salida", 1.0f, "12.0" },
            { "caracter", 0.5f, "50" }, { "mezcla", 0.0f, "0" }, { "mezcla", 0.5f, "50" },
            { "caracter", 0.123f, "12" },   // 12.3 % snaps to the whole-percent step
            { "drive", 0.2424f, "7.3" },    // 7.272 dB snaps to 7.3
        };

        for (const auto& caso : casos)
            EXPECT_EQ (parametro (caso.id).getText (caso.normalizado, 128), caso.texto) << caso.id;
    }

    struct CasoFijar
    {
        const char* id;
        const char* valor;
        const char* resultado;   // nullptr: refused, the value stays as it was
        const char* error;
    };

    TEST_F (Parametros, FijarDesdeLaLineaDeOrdenes)
    {
        const CasoFijar casos[] {
            { "drive",     "18",      "18.0", nullptr },
            { "drive",     "7.26 dB", "7.3",  nullptr },
            { "salida",    " -6.5 ",  "-6.5", nullptr },
            { "caracter",  "80%",     "80",   nullptr },
            { "compensar", "off",     "Off",  nullptr },
            { "techo",     "No",      "Off",  nullptr },
            { "techo",     "1",       "On",   nullptr },
            { "drive",     "mucho",   nullptr, "a number is needed" },
            { "drive",     "",        nullptr, "a number is needed" },
            { "drive",     "12abc",   nullptr, "a number is needed" },
            { "drive",     "99",      nullptr, "the range is 0.0 to 30.0 dB" },
            { "salida",    "-25",     nullptr, "the range is -24.0 to 12.0 dB" },
            { "techo",     "quizas",  nullptr, "a switch takes" },
            { "compensar", "2",       nullptr, "a switch takes" },
            { "volumen",   "3",       nullptr, "unknown parameter ID \"volumen\"" },
        };

        for (const auto& caso : casos)
        {
            SCOPED_TRACE (juce::String (caso.id) + "=" + caso.valor);
            auto* p = anfitrion::buscarParametro (*instancia, caso.id);
            const auto antes = p != nullptr ? p->getCurrentValueAsText() : juce::String();
            juce::String error;

            const bool aceptado = anfitrion::fijarParametro (*instancia, caso.id, caso.valor, error);
            EXPECT_EQ (aceptado, caso.resultado != nullptr) << error;

            if (caso.resultado != nullptr)
            {
                EXPECT_EQ (p->getCurrentValueAsText(), caso.resultado);
            }
            else
            {
                EXPECT_TRUE (error.contains (caso.error)) << error;

                if (p != nullptr)
                {
                    EXPECT_EQ (p->getCurrentValueAsText(), antes);
                }
            }
        }
    }
}
