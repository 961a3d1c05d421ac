// Rendering that trims the latency so the output lines up with the input.
#include "AyudasModulo.h"

namespace
{
    using Latencia = ayudas::ConModulo;

    // A lone click through the plug-in: the loudest output sample is where the click
    // went in once the latency is trimmed, and that many samples later when kept.
    struct CasoClic
    {
        const char* mezcla;
        int bloque;
        bool conservarLatencia;
    };

    int posicionDelPico (const juce::AudioBuffer<float>& audio, int canal)
    {
        int mejor = 0;

        for (int i = 1; i < audio.getNumSamples(); ++i)
            if (std::abs (audio.getSample (canal, i)) > std::abs (audio.getSample (canal, mejor)))
                mejor = i;

        return mejor;
    }

    TEST_F (Latencia, ElRenderAlineaLaSalidaConLaEntrada)
    {
        constexpr int muestras = 9000, clic = 3000;
        juce::AudioBuffer<float> entrada (2, muestras);
        entrada.clear();
        entrada.setSample (0, clic, 0.5f);
        entrada.setSample (1, clic, -0.5f);

        const CasoClic casos[] {
            { "0", 512, false }, { "0", 100, false }, { "0", 512, true },
            { "100", 512, false }, { "100", 37, false }, { "100", 64, true },
        };

        for (const auto& caso : casos)
        {
            SCOPED_TRACE (juce::String ("mezcla ") + caso.mezcla + ", block " + juce::String (caso.bloque)
                          + (caso.conservarLatencia ? ", latency kept" : ""));
            SetUp();
            juce::String error;
            ASSERT_TRUE (anfitrion::fijarParametro (*instancia, idDe (Parametro::mezcla), caso.mezcla, error)) << error;
            ASSERT_TRUE (anfitrion::preparar (*instancia, 48000.0, caso.bloque, 2, error)) << error;
            ASSERT_EQ (instancia->getLatencySamples(), 61);

            const auto salida = anfitrion::procesar (*instancia, entrada, caso.bloque, caso.conservarLatencia);
            const int esperado = clic + (caso.conservarLatencia ? 61 : 0);

            EXPECT_EQ (salida.getNumChannels(), 2);
            EXPECT_EQ (salida.getNumSamples(), muestras + (caso.conservarLatencia ? 61 : 0));
            EXPECT_EQ (posicionDelPico (salida, 0), esperado);
            EXPECT_EQ (posicionDelPico (salida, 1), esperado);
            EXPECT_GT (salida.getSample (0, esperado), 0.1f);
            EXPECT_LT (salida.getSample (1, esperado), -0.1f);
        }
    }

    // With the wet share at 0 the plug-in passes its input, delayed; trimmed, the
    // render gives the input back (the DC blocker takes only a little of a 1 kHz tone).
    TEST_F (Latencia, SinMezclaElRenderDevuelveLaEntrada)
    {
        juce::String error;
        ASSERT_TRUE (anfitrion::fijarParametro (*instancia, idDe (Parametro::mezcla), "0", error)) << error;
        ASSERT_TRUE (anfitrion::preparar (*instancia, 48000.0, 512, 1, error)) << error;

        juce::AudioBuffer<float> entrada (1, 12000);

        for (int i = 0; i < entrada.getNumSamples(); ++i)
            entrada.setSample (0, i, 0.25f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / 48000.0));

        const auto salida = anfitrion::procesar (*instancia, entrada, 512, false);
        ASSERT_EQ (salida.getNumSamples(), entrada.getNumSamples());

        for (int i = 2400; i < entrada.getNumSamples(); ++i)
            ASSERT_NEAR (salida.getSample (0, i), entrada.getSample (0, i), 0.01f) << "sample " << i;
    }
}
