// Each built format skips the work of silence without changing a sample: renders with long
// silent stretches, parameter changes in them and loud hits after them give the same bytes
// with the skipping on and off (BRASKO_SKIP_SILENCE=0, which the engine reads when it is
// prepared), through the VST3, the LV2 and the CLAP (our own CLAP host).
#include "AyudasModulo.h"
#include "Estres.h"
#include "Demo.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
    using Ajustes = std::vector<std::pair<const char*, const char*>>;

    constexpr int segundo = (int) anfitrion::frecuenciaDemo;

    // A second of the demo, four of silence, the demo's first second again, three of silence.
    juce::AudioBuffer<float> conSilencios()
    {
        const auto demo = anfitrion::crearDemo();
        juce::AudioBuffer<float> senal (2, 9 * segundo);
        senal.clear();

        for (int ch = 0; ch < 2; ++ch)
        {
            senal.copyFrom (ch, 0, demo, ch, 0, segundo);
            senal.copyFrom (ch, 5 * segundo, demo, ch, 0, segundo);
        }

        return senal;
    }

    struct Caso
    {
        int bloque;
        Ajustes antes;                  // set before preparing
        Ajustes enSilencio;             // set 3.5 s in, in the first silence, after the rest
    };

    juce::AudioBuffer<float> renderizar (const ayudas::Formato& formato, const Caso& caso, bool saltar)
    {
        if (saltar)
            unsetenv ("BRASKO_SKIP_SILENCE");
        else
            setenv ("BRASKO_SKIP_SILENCE", "0", 1);

        juce::String error;
        auto instancia = anfitrion::cargarModulo (formato.ruta(), error);
        EXPECT_NE (instancia, nullptr) << error;
        if (instancia == nullptr)
            return {};

        for (const auto& [id, valor] : caso.antes)
            EXPECT_TRUE (anfitrion::fijarParametro (*instancia, id, valor, error)) << error;

        EXPECT_TRUE (anfitrion::preparar (*instancia, anfitrion::frecuenciaDemo, caso.bloque, 2, error)) << error;
        unsetenv ("BRASKO_SKIP_SILENCE");

        auto salida = conSilencios();
        juce::MidiBuffer midi;
        bool cambiado = false;

        for (int inicio = 0; inicio < salida.getNumSamples(); inicio += caso.bloque)
        {
            if (! cambiado && inicio >= 7 * segundo / 2)
            {
                for (const auto& [id, valor] : caso.enSilencio)
                    EXPECT_TRUE (anfitrion::fijarParametro (*instancia, id, valor, error)) << error;
                cambiado = true;
            }

            juce::AudioBuffer<float> bloque (salida.getArrayOfWritePointers(), 2, inicio,
                                             std::min (caso.bloque, salida.getNumSamples() - inicio));
            instancia->processBlock (bloque, midi);
        }

        return salida;
    }

    bool mismosBytes (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        if (a.getNumSamples() != b.getNumSamples() || a.getNumChannels() != b.getNumChannels() || a.getNumSamples() == 0)
            return false;

        for (int ch = 0; ch < a.getNumChannels(); ++ch)
            if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
                return false;

        return true;
    }

    const auto drive = idDe (Parametro::drive);
    const auto caracter = idDe (Parametro::caracter);
    const auto mezcla = idDe (Parametro::mezcla);
    const auto salida = idDe (Parametro::salida);
    const auto compensar = idDe (Parametro::compensar);
    const auto techo = idDe (Parametro::techo);

    const Caso casos[] {
        { 512, {}, {} },
        { 64, {}, { { mezcla, "40" }, { salida, "-6" } } },
        { 1000, { { drive, "30" }, { caracter, "100" }, { techo, "off" } }, { { caracter, "20" }, { drive, "3" } } },
        { 333, { { compensar, "on" }, { mezcla, "0" } }, { { compensar, "off" }, { salida, "9" } } },
    };

    class SilencioEnCadaFormato : public ::testing::TestWithParam<ayudas::Formato> {};

    TEST_P (SilencioEnCadaFormato, SaltarloNoCambiaNiUnByte)
    {
        // A shortened run (the sanitizer stages) takes the two cases with changes during
        // the silence and blocks that are not a power of two or are small.
        const bool corta = estres::escala() < 1.0;

        for (size_t c = 0; c < std::size (casos); ++c)
        {
            if (corta && c % 2 == 0)
                continue;

            const auto& caso = casos[c];
            SCOPED_TRACE ("blocks of " + juce::String (caso.bloque));
            const auto conSaltos = renderizar (GetParam(), caso, true);
            const auto sinSaltos = renderizar (GetParam(), caso, false);
            EXPECT_TRUE (mismosBytes (conSaltos, sinSaltos));
            EXPECT_GT (conSaltos.getMagnitude (5 * segundo, segundo), 0.1f) << "the hit after the silence is missing";
        }
    }

    INSTANTIATE_TEST_SUITE_P (Formatos, SilencioEnCadaFormato, ::testing::Values (ayudas::vst3, ayudas::lv2, ayudas::clap),
                              ayudas::nombreDe);
}
