// Latency and tail as the host learns them, through every format.
#include "AyudasModulo.h"

namespace
{
    using LatenciaEnCadaFormato = ayudas::ConFormato;

    TEST_P (LatenciaEnCadaFormato, SesentaYUnaMuestrasYSinCola)
    {
        const struct { double frecuencia; int bloque; int canales; } casos[] {
            { 44100.0, 512, 2 }, { 48000.0, 64, 2 }, { 96000.0, 1024, 1 }, { 48000.0, 1, 1 }, { 192000.0, 2048, 2 },
        };

        for (const auto& caso : casos)
        {
            if (caso.canales == 1 && ! GetParam().mono)
                continue;

            SCOPED_TRACE (juce::String (caso.frecuencia) + " Hz, block " + juce::String (caso.bloque));
            juce::String error;
            ASSERT_TRUE (anfitrion::preparar (*instancia, caso.frecuencia, caso.bloque, caso.canales, error)) << error;

            EXPECT_EQ (instancia->getLatencySamples(), 61);
            EXPECT_EQ (instancia->getTailLengthSeconds(), 0.0);
            instancia->releaseResources();
        }
    }

    INSTANTIATE_TEST_SUITE_P (Formatos, LatenciaEnCadaFormato, ::testing::Values (ayudas::vst3, ayudas::lv2, ayudas::clap),
                              ayudas::nombreDe);
}
