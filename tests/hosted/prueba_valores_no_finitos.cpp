// A host that automates a parameter with NaN or an infinity, through the built plug-in.
// The framework's VST3 hosting hands a value both ways a host can: as a point in the next
// process call's parameter changes and, once the message loop runs, to the edit
// controller (setParamNormalized); our CLAP host as a parameter event in the next process
// call. Two instances take the same audio; one also gets the non-finite value, the other
// what that value must amount to. Their outputs must stay finite and identical.
#include "AyudasModulo.h"
#include "Demo.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace
{
    constexpr int bloque = 256;
    constexpr int bloques = 60;
    constexpr int bloqueNoFinito = 20;    // mid-way, while ramps of the settings below run
    constexpr int bloqueValido = 40;

    std::unique_ptr<juce::AudioPluginInstance> preparada (const ayudas::Formato& formato)
    {
        juce::String error;
        auto instancia = anfitrion::cargarModulo (formato.ruta(), error);
        EXPECT_NE (instancia, nullptr) << error;

        if (instancia != nullptr)
        {
            EXPECT_TRUE (anfitrion::preparar (*instancia, 48000.0, bloque, 2, error)) << error;
        }

        return instancia;
    }

    struct Caso
    {
        const char* id;
        float noFinito;
        // What the value amounts to: nullopt = ignored (the last target stays), else the
        // normalised value the framework turns it into before the plug-in sees it.
        std::optional<float> equivale;
    };

    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();

    const Caso casos[] {
        // The four continuous parameters: NaN is ignored; an infinity is clamped by the
        // framework's parameter range to the range's end.
        { idDe (Parametro::drive),    nan, std::nullopt }, { idDe (Parametro::drive),    inf, 1.0f }, { idDe (Parametro::drive),    -inf, 0.0f },
        { idDe (Parametro::caracter), nan, std::nullopt }, { idDe (Parametro::caracter), inf, 1.0f }, { idDe (Parametro::caracter), -inf, 0.0f },
        { idDe (Parametro::mezcla),   nan, std::nullopt }, { idDe (Parametro::mezcla),   inf, 1.0f }, { idDe (Parametro::mezcla),   -inf, 0.0f },
        { idDe (Parametro::salida),   nan, std::nullopt }, { idDe (Parametro::salida),   inf, 1.0f }, { idDe (Parametro::salida),   -inf, 0.0f },
        // The switches: the framework's switch stores on or off, NaN as off.
        { idDe (Parametro::compensar), nan, 0.0f }, { idDe (Parametro::compensar), inf, 1.0f }, { idDe (Parametro::compensar), -inf, 0.0f },
        { idDe (Parametro::techo),     nan, 0.0f }, { idDe (Parametro::techo),     inf, 1.0f }, { idDe (Parametro::techo),     -inf, 0.0f },
    };

    juce::String textoDe (float v) { return std::isnan (v) ? "NaN" : (v > 0 ? "+inf" : "-inf"); }
}

class ValoresNoFinitos : public ::testing::TestWithParam<ayudas::Formato> {};

TEST_P (ValoresNoFinitos, SeIgnoranOSeAcotanYLaSalidaSigueFinita)
{
    const auto demo = anfitrion::crearDemo();

    for (const auto& caso : casos)
    {
        SCOPED_TRACE (juce::String (caso.id) + " = " + textoDe (caso.noFinito));
        auto a = preparada (GetParam()), b = preparada (GetParam());
        ASSERT_TRUE (a != nullptr && b != nullptr);

        // Settings that differ from the defaults, so every ramp is running when the value
        // arrives.
        const std::pair<const char*, float> ajustes[] { { idDe (Parametro::drive), 0.7f }, { idDe (Parametro::caracter), 0.3f }, { idDe (Parametro::mezcla), 0.8f },
                                                        { idDe (Parametro::salida), 0.5f }, { idDe (Parametro::techo), 0.0f } };

        for (auto* instancia : { a.get(), b.get() })
            for (const auto& [id, valor] : ajustes)
                anfitrion::buscarParametro (*instancia, id)->setValue (valor);

        juce::MidiBuffer midi;
        float peor = 0.0f;

        for (int n = 0; n < bloques; ++n)
        {
            if (n == bloqueNoFinito)
            {
                anfitrion::buscarParametro (*a, caso.id)->setValue (caso.noFinito);
                if (caso.equivale)
                    anfitrion::buscarParametro (*b, caso.id)->setValue (*caso.equivale);
            }

            if (n == bloqueValido)    // a later valid value is followed as usual
                for (auto* instancia : { a.get(), b.get() })
                    anfitrion::buscarParametro (*instancia, caso.id)->setValue (0.25f);

            // The controller's copy arrives through the message loop a few blocks later.
            if (n == bloqueNoFinito + 3 || n == bloqueValido + 3)
                anfitrion::atenderPendientes();

            juce::AudioBuffer<float> salidaA (2, bloque), salidaB (2, bloque);
            for (int ch = 0; ch < 2; ++ch)
            {
                salidaA.copyFrom (ch, 0, demo, ch, n * bloque, bloque);
                salidaB.copyFrom (ch, 0, demo, ch, n * bloque, bloque);
            }

            a->processBlock (salidaA, midi);
            b->processBlock (salidaB, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < bloque; ++i)
                {
                    ASSERT_TRUE (std::isfinite (salidaA.getSample (ch, i))) << "block " << n << ", sample " << i;
                    peor = std::max (peor, std::abs (salidaA.getSample (ch, i) - salidaB.getSample (ch, i)));
                }
        }

        EXPECT_EQ (peor, 0.0f) << "the instance that got the non-finite value sounds different";
    }
}

INSTANTIATE_TEST_SUITE_P (Formatos, ValoresNoFinitos, ::testing::Values (ayudas::vst3, ayudas::clap), ayudas::nombreDe);
