// Huge finite input through the built plug-in, in every format: what an unstable filter
// earlier in a chain sends when it blows up. Every output sample must stay finite, and
// once the bad input has ended the output must be exactly what the same instance gives
// when silence came in instead: a sample past the bound counts as silence and the chain
// starts again from it, so there is nothing left to settle.
#include "AyudasModulo.h"
#include "Estres.h"

#include <cmath>
#include <functional>
#include <vector>

namespace
{
    constexpr double frecuencia = 48000.0;
    constexpr int bloque = 512;
    constexpr int muestrasSeno = 96000;     // 2 s of the 0.5 sine after the bad input

    struct Caso
    {
        const char* nombre;
        int largo;                           // samples of bad input before the sine
        std::function<float (int)> muestra;
    };

    float alternada (int i, float v) { return i % 2 == 0 ? v : -v; }
    float cuadrada (int i, float v)  { return (i / 24) % 2 == 0 ? v : -v; }   // 1 kHz

    // (-1.02)^i from 1 up to 3.4e38, the last step a float holds, as a diverging filter's
    // output grows.
    constexpr int largoCrecida = 4481;
    float crecida (int i) { return alternada (i, (float) std::pow (1.02, (double) i)); }

    const std::vector<Caso> casos {
        { "square +-3e38", 12000, [] (int i) { return cuadrada (i, 3.0e38f); } },
        { "square +-2e38", 12000, [] (int i) { return cuadrada (i, 2.0e38f); } },
        { "DC 2e38",       12000, [] (int)   { return 2.0e38f; } },
        { "20-sample burst +-2e38", 20, [] (int i) { return alternada (i, 2.0e38f); } },
        { "1.02^n, alternating sign", largoCrecida, crecida },
    };

    juce::AudioBuffer<float> entrada (const Caso& caso, bool malo)
    {
        juce::AudioBuffer<float> b (2, caso.largo + muestrasSeno);
        b.clear();

        for (int i = 0; i < b.getNumSamples(); ++i)
        {
            const float v = i < caso.largo
                ? (malo ? caso.muestra (i) : 0.0f)
                : 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * (i - caso.largo) / frecuencia);
            b.setSample (0, i, v);
            b.setSample (1, i, -v);
        }

        return b;
    }

    juce::AudioBuffer<float> render (const ayudas::Formato& formato, const juce::AudioBuffer<float>& audio,
                                     bool techo, bool puenteado)
    {
        juce::String error;
        auto instancia = anfitrion::cargarModulo (formato.ruta(), error);
        EXPECT_NE (instancia, nullptr) << error;
        if (instancia == nullptr)
            return {};

        EXPECT_TRUE (anfitrion::preparar (*instancia, frecuencia, bloque, 2, error)) << error;
        anfitrion::buscarParametro (*instancia, idDe (Parametro::techo))->setValue (techo ? 1.0f : 0.0f);
        instancia->getBypassParameter()->setValue (puenteado ? 1.0f : 0.0f);
        return anfitrion::procesar (*instancia, audio, bloque, true);
    }
}

class ExtremosFinitos : public ::testing::TestWithParam<ayudas::Formato> {};

TEST_P (ExtremosFinitos, LaSalidaSigueFinitaYVuelveALaDelSilencio)
{
    struct Ajuste { bool techo, puenteado; };

    const Ajuste ajustes[] { { true, false }, { false, false }, { true, true } };
    // A shortened run (the sanitizer stages) takes each case once, with the settings in
    // turn; a full run takes every case with every setting.
    const bool corta = estres::escala() < 1.0;

    for (size_t k = 0; k < std::size (ajustes); ++k)
        for (size_t c = 0; c < casos.size(); ++c)
        {
            if (corta && c % std::size (ajustes) != k)
                continue;

            const auto& ajuste = ajustes[k];
            const auto& caso = casos[c];
            SCOPED_TRACE (juce::String (caso.nombre) + (ajuste.techo ? ", ceiling on" : ", ceiling off")
                          + (ajuste.puenteado ? ", bypassed" : ""));
            const auto malo = render (GetParam(), entrada (caso, true), ajuste.techo, ajuste.puenteado);
            const auto limpio = render (GetParam(), entrada (caso, false), ajuste.techo, ajuste.puenteado);
            ASSERT_EQ (malo.getNumSamples(), limpio.getNumSamples());
            ASSERT_GT (malo.getNumSamples(), caso.largo);

            int noFinitas = 0, distintas = 0, primeraDistinta = -1;

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < malo.getNumSamples(); ++i)
                {
                    const float a = malo.getSample (ch, i), b = limpio.getSample (ch, i);
                    noFinitas += std::isfinite (a) ? 0 : 1;

                    if (i >= caso.largo && a != b)
                    {
                        if (distintas++ == 0)
                            primeraDistinta = i - caso.largo;
                    }
                }

            EXPECT_EQ (noFinitas, 0) << "non-finite output samples";
            EXPECT_EQ (distintas, 0) << "output samples after the bad input that differ from the render after silence; "
                                        "the first at " << primeraDistinta << " samples after it";
        }
}

INSTANTIATE_TEST_SUITE_P (Formatos, ExtremosFinitos, ::testing::Values (ayudas::vst3, ayudas::lv2, ayudas::clap),
                          ayudas::nombreDe);
