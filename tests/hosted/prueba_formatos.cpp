// Every built format sounds like the VST3, sample for sample: the same input and settings,
// with parameter changes on the way and the host's bypass switched, through the LV2 and the
// CLAP (hosted by our own CLAP host) give exactly the VST3's samples.
#include "AyudasModulo.h"
#include "Demo.h"

#include <vector>

namespace
{
    using Ajustes = std::vector<std::pair<const char*, const char*>>;

    struct Corrida
    {
        int bloque;
        Ajustes ajustes;                    // set before preparing
        std::vector<Ajustes> cambios;       // one set at each quarter of the demo after the first
        bool conBypass;                     // the host's bypass on for a quarter of every 200 blocks
    };

    juce::AudioBuffer<float> correr (const ayudas::Formato& formato, const Corrida& c)
    {
        const auto demo = anfitrion::crearDemo();
        juce::String error;
        auto instancia = anfitrion::cargarModulo (formato.ruta(), error);
        EXPECT_NE (instancia, nullptr) << error;

        if (instancia == nullptr)
            return {};

        for (const auto& [id, valor] : c.ajustes)
        {
            EXPECT_TRUE (anfitrion::fijarParametro (*instancia, id, valor, error)) << error;
        }

        EXPECT_TRUE (anfitrion::preparar (*instancia, anfitrion::frecuenciaDemo, c.bloque, 2, error)) << error;

        juce::AudioBuffer<float> salida (demo);
        juce::MidiBuffer midi;
        const int cuarto = demo.getNumSamples() / 4;

        for (int inicio = 0, n = 0; inicio < salida.getNumSamples(); inicio += c.bloque, ++n)
        {
            const int tramo = inicio / cuarto;

            if (inicio % cuarto < c.bloque && tramo >= 1 && tramo <= (int) c.cambios.size())
            {
                for (const auto& [id, valor] : c.cambios[(size_t) tramo - 1])
                {
                    EXPECT_TRUE (anfitrion::fijarParametro (*instancia, id, valor, error)) << error;
                }
            }

            if (c.conBypass)
                instancia->getBypassParameter()->setValue (n % 200 >= 150 ? 1.0f : 0.0f);

            juce::AudioBuffer<float> bloque (salida.getArrayOfWritePointers(), 2, inicio,
                                             std::min (c.bloque, salida.getNumSamples() - inicio));
            instancia->processBlock (bloque, midi);
        }

        return salida;
    }

    float mayorDiferencia (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        if (a.getNumSamples() != b.getNumSamples() || a.getNumChannels() != b.getNumChannels())
            return std::numeric_limits<float>::infinity();

        float peor = 0.0f;
        for (int ch = 0; ch < a.getNumChannels(); ++ch)
            for (int i = 0; i < a.getNumSamples(); ++i)
                peor = std::max (peor, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
        return peor;
    }

    const auto drive = idDe (Parametro::drive);
    const auto caracter = idDe (Parametro::caracter);
    const auto mezcla = idDe (Parametro::mezcla);
    const auto salida = idDe (Parametro::salida);
    const auto compensar = idDe (Parametro::compensar);
    const auto techo = idDe (Parametro::techo);

    // The demo at the usual block sizes, and settings at odd ones: full drive soft, warm
    // parallel, clip without ceiling, compensated hard, dry only at -24 dB, and changes on
    // the way with the host's bypass switched.
    const Corrida corridas[] {
        { 64, {}, {}, false },
        { 512, {}, {}, false },
        { 4096, {}, {}, false },
        { 1000, { { drive, "30" }, { caracter, "0" } }, {}, false },
        { 333, { { caracter, "45" }, { mezcla, "50" } }, {}, false },
        { 77, { { caracter, "100" }, { techo, "off" }, { drive, "24" } }, {}, false },
        { 4095, { { caracter, "80" }, { compensar, "on" }, { drive, "18" } }, {}, false },
        { 1001, { { mezcla, "0" }, { salida, "-24" } }, {}, false },
        { 480, {}, { { { drive, "21.5" }, { caracter, "70" }, { mezcla, "80" } },
                     { { salida, "-3" }, { compensar, "off" }, { techo, "off" } },
                     { { caracter, "10" }, { techo, "on" } } }, true },
    };

    class FormatosComoElVst3 : public ::testing::TestWithParam<ayudas::Formato> {};

    TEST_P (FormatosComoElVst3, MismasMuestras)
    {
        for (const auto& corrida : corridas)
        {
            SCOPED_TRACE ("blocks of " + juce::String (corrida.bloque));
            const auto referencia = correr (ayudas::vst3, corrida);
            const auto otra = correr (GetParam(), corrida);
            EXPECT_EQ (mayorDiferencia (referencia, otra), 0.0f);
        }
    }

    INSTANTIATE_TEST_SUITE_P (Formatos, FormatosComoElVst3, ::testing::Values (ayudas::lv2, ayudas::clap), ayudas::nombreDe);
}
