// The built module against an independent model of the chain, sample by sample,
// with parameter changes between blocks (ramps restarting mid-way, switches flipped).
#include "AyudasModulo.h"
#include "Demo.h"
#include "ModeloCadena.h"

namespace
{
    struct Cambio
    {
        int bloque;
        modelo::Ajustes ajustes;
    };

    void aplicar (juce::AudioPluginInstance& instancia, const modelo::Ajustes& a)
    {
        auto fijar = [&] (const char* id, const juce::String& texto)
        {
            juce::String error;
            ASSERT_TRUE (anfitrion::fijarParametro (instancia, id, texto, error)) << error;
        };
        fijar (idDe (Parametro::drive), juce::String (a.driveDb, 1));
        fijar (idDe (Parametro::caracter), juce::String (juce::roundToInt (a.caracter)));
        fijar (idDe (Parametro::mezcla), juce::String (juce::roundToInt (a.mezcla)));
        fijar (idDe (Parametro::salida), juce::String (a.salidaDb, 1));
        fijar (idDe (Parametro::compensar), a.compensar ? "on" : "off");
        fijar (idDe (Parametro::techo), a.techo ? "on" : "off");
    }

    juce::AudioBuffer<float> material (int canales, int muestras)
    {
        // the demo's kick and sub-bass, then a loud stretch that drives the ceiling
        auto demo = anfitrion::crearDemo();
        juce::AudioBuffer<float> b (canales, muestras);
        for (int ch = 0; ch < canales; ++ch)
            for (int i = 0; i < muestras; ++i)
                b.setSample (ch, i, 1.6f * demo.getSample (ch % demo.getNumChannels(), i % demo.getNumSamples()));
        return b;
    }
}

class ContraElModelo : public ::testing::TestWithParam<std::tuple<ayudas::Formato, double, int, int>>
{
protected:
    void SetUp() override
    {
        juce::String error;
        instancia = anfitrion::cargarModulo (std::get<0> (GetParam()).ruta(), error);
        ASSERT_NE (instancia, nullptr) << error;
    }

    std::unique_ptr<juce::AudioPluginInstance> instancia;
};

TEST_P (ContraElModelo, MismaSalidaMuestraAMuestra)
{
    const auto [formato, frecuencia, bloque, canales] = GetParam();
    const std::vector<Cambio> cambios {
        { 0,  { 12.0f, 55.0f, 100.0f, 0.0f, true, true } },
        { 3,  { 24.0f, 20.0f, 70.0f, -3.0f, true, true } },     // mid fade-in: every ramp restarts
        { 20, { 6.0f, 90.0f, 35.0f, 6.0f, false, false } },     // compensation off, ceiling off
        { 40, { 30.0f, 50.0f, 100.0f, 12.0f, true, true } },    // back on, ceiling clipping
        { 60, { 0.0f, 0.0f, 0.0f, -24.0f, true, false } },      // dry only
    };

    juce::String error;
    ASSERT_TRUE (anfitrion::preparar (*instancia, frecuencia, bloque, canales, error)) << error;
    modelo::Cadena cadena;
    cadena.preparar (frecuencia, bloque, canales);

    const int bloques = 80;
    const auto entrada = material (canales, bloques * bloque);
    modelo::Ajustes ajustes;
    juce::MidiBuffer midi;
    float peor = 0.0f;

    for (int b = 0; b < bloques; ++b)
    {
        for (const auto& c : cambios)
            if (c.bloque == b)
            {
                ajustes = c.ajustes;
                aplicar (*instancia, ajustes);
            }

        juce::AudioBuffer<float> real (canales, bloque), esperado (canales, bloque);
        for (int ch = 0; ch < canales; ++ch)
        {
            real.copyFrom (ch, 0, entrada, ch, b * bloque, bloque);
            esperado.copyFrom (ch, 0, entrada, ch, b * bloque, bloque);
        }

        instancia->processBlock (real, midi);
        cadena.procesar (esperado, ajustes);

        for (int ch = 0; ch < canales; ++ch)
            for (int i = 0; i < bloque; ++i)
                peor = std::max (peor, std::abs (real.getSample (ch, i) - esperado.getSample (ch, i)));

        ASSERT_LT (peor, 2.0e-5f) << "block " << b;
    }

    std::printf ("[ model    ] %s, %.0f Hz, blocks of %d, %d channel(s): largest difference %.3g\n",
                 formato.nombre, frecuencia, bloque, canales, (double) peor);
}

std::string nombreDelCaso (const ::testing::TestParamInfo<ContraElModelo::ParamType>& caso)
{
    const auto& [formato, frecuencia, bloque, canales] = caso.param;
    return std::string (formato.nombre) + "_" + std::to_string ((int) frecuencia) + "Hz_"
         + std::to_string (bloque) + "_" + std::to_string (canales) + "ch";
}

INSTANTIATE_TEST_SUITE_P (Tasas, ContraElModelo,
                          ::testing::Values (std::make_tuple (ayudas::vst3, 48000.0, 512, 2),
                                             std::make_tuple (ayudas::vst3, 44100.0, 256, 2),
                                             std::make_tuple (ayudas::vst3, 96000.0, 1024, 1),
                                             std::make_tuple (ayudas::vst3, 48000.0, 64, 1),
                                             std::make_tuple (ayudas::lv2, 48000.0, 512, 2),
                                             std::make_tuple (ayudas::lv2, 44100.0, 100, 2),
                                             std::make_tuple (ayudas::clap, 48000.0, 512, 2),
                                             std::make_tuple (ayudas::clap, 96000.0, 77, 2)),
                          nombreDelCaso);

// The host prepares again at another rate and block size in the middle of the music: the
// dry delay, the DC blocker's coefficient and state, the ramps' lengths and the
// compensation must all start over exactly as on a first preparation.
using Repreparado = ayudas::ConModulo;

TEST_F (Repreparado, ContraElModeloMuestraAMuestra)
{
    struct Tramo { double frecuencia; int bloque; int canales; modelo::Ajustes ajustes; };
    const Tramo tramos[] {
        { 48000.0, 512, 2, { 18.0f, 70.0f, 60.0f, -2.0f, true, true } },
        { 96000.0, 256, 2, { 24.0f, 35.0f, 80.0f, 3.0f, true, false } },
        { 44100.0, 100, 1, { 6.0f, 90.0f, 40.0f, 0.0f, false, true } },
    };

    modelo::Cadena cadena;
    juce::MidiBuffer midi;

    for (const auto& tramo : tramos)
    {
        SCOPED_TRACE (juce::String (tramo.frecuencia) + " Hz, blocks of " + juce::String (tramo.bloque));
        juce::String error;
        instancia->releaseResources();   // as a host does before it changes the layout
        ASSERT_TRUE (anfitrion::preparar (*instancia, tramo.frecuencia, tramo.bloque, tramo.canales, error)) << error;
        cadena.preparar (tramo.frecuencia, tramo.bloque, tramo.canales);
        aplicar (*instancia, tramo.ajustes);

        const int bloques = 60;
        const auto entrada = material (tramo.canales, bloques * tramo.bloque);
        float peor = 0.0f;

        for (int b = 0; b < bloques; ++b)
        {
            juce::AudioBuffer<float> real (tramo.canales, tramo.bloque), esperado (tramo.canales, tramo.bloque);
            for (int ch = 0; ch < tramo.canales; ++ch)
            {
                real.copyFrom (ch, 0, entrada, ch, b * tramo.bloque, tramo.bloque);
                esperado.copyFrom (ch, 0, entrada, ch, b * tramo.bloque, tramo.bloque);
            }

            instancia->processBlock (real, midi);
            cadena.procesar (esperado, tramo.ajustes);

            for (int ch = 0; ch < tramo.canales; ++ch)
                for (int i = 0; i < tramo.bloque; ++i)
                    peor = std::max (peor, std::abs (real.getSample (ch, i) - esperado.getSample (ch, i)));

            ASSERT_LT (peor, 2.0e-5f) << "block " << b;
        }
    }
}
