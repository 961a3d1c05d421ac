#include "AyudasEditor.h"
#include "style/EstiloBrasko.h"
#include "style/MetricasFuente.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    struct ArchivoFuente
    {
        const char* nombre;
        const char* datos;
        int tamano;
    };

    const ArchivoFuente fuentes[] = {
        { "Medium", BinaryData::PlusJakartaSansMedium_ttf, BinaryData::PlusJakartaSansMedium_ttfSize },
        { "Bold", BinaryData::PlusJakartaSansBold_ttf, BinaryData::PlusJakartaSansBold_ttfSize },
        { "ExtraBold", BinaryData::PlusJakartaSansExtraBold_ttf, BinaryData::PlusJakartaSansExtraBold_ttfSize },
    };

    juce::uint32 sumaDelArchivo (const juce::MemoryBlock& archivo)
    {
        juce::uint32 suma = 0;
        for (size_t i = 0; i < archivo.getSize(); ++i)
            suma += (juce::uint32) (juce::uint8) archivo[i] << (24 - 8 * (i % 4));
        return suma;
    }
}

// The embedded files' own numbers, the ones the Windows correction starts from.
TEST (MetricasFuente, LasDeLasFuentesIncrustadas)
{
    for (const auto& f : fuentes)
    {
        const auto m = metricasFuente::leer (f.datos, (size_t) f.tamano);
        ASSERT_TRUE (m.has_value()) << f.nombre;
        EXPECT_EQ (m->ascenderHhea, 1038) << f.nombre;
        EXPECT_EQ (m->descenderHhea, -222) << f.nombre;
        EXPECT_EQ (m->ascenderWindows, 1296) << f.nombre;
        EXPECT_EQ (m->descenderWindows, 356) << f.nombre;
    }
}

// The copy differs only in the two Windows metrics and the checksums that cover them,
// and is a valid font file: its bytes sum to the format's constant.
TEST (MetricasFuente, LaCopiaTieneLasDeHheaYSumasCorrectas)
{
    for (const auto& f : fuentes)
    {
        const auto copia = metricasFuente::conMetricasWindowsDeHhea (f.datos, (size_t) f.tamano);
        ASSERT_EQ (copia.getSize(), (size_t) f.tamano) << f.nombre;

        const auto m = metricasFuente::leer (copia.getData(), copia.getSize());
        ASSERT_TRUE (m.has_value()) << f.nombre;
        EXPECT_EQ (m->ascenderWindows, 1038) << f.nombre;
        EXPECT_EQ (m->descenderWindows, 222) << f.nombre;
        EXPECT_EQ (m->ascenderHhea, 1038) << f.nombre;
        EXPECT_EQ (m->descenderHhea, -222) << f.nombre;

        EXPECT_EQ (sumaDelArchivo (copia), 0xb1b0afbau) << f.nombre;
        EXPECT_EQ (sumaDelArchivo (juce::MemoryBlock (f.datos, (size_t) f.tamano)), 0xb1b0afbau)
            << f.nombre << ": the original's checksums were right too";

        int distintos = 0;
        for (size_t i = 0; i < copia.getSize(); ++i)
            distintos += copia[i] != f.datos[i] ? 1 : 0;
        EXPECT_LE (distintos, 4 + 4 + 4) << f.nombre << ": two 16-bit metrics and two 32-bit checksums";
    }
}

TEST (MetricasFuente, LoQueNoEsUnaFuenteNoSeToca)
{
    const std::vector<char> basura (4096, 'x');
    const std::vector<char> cortada (BinaryData::PlusJakartaSansBold_ttf, BinaryData::PlusJakartaSansBold_ttf + 200);

    for (const auto& datos : { basura, cortada, std::vector<char>() })
    {
        EXPECT_FALSE (metricasFuente::leer (datos.data(), datos.size()).has_value()) << datos.size();
        EXPECT_TRUE (metricasFuente::conMetricasWindowsDeHhea (datos.data(), datos.size()).isEmpty()) << datos.size();
    }
}

// Whatever the platform's font engine, the window's fonts have the hhea proportions
// (ascent 1038 of 1260 units) and so the same size and baseline as on Linux.
TEST (MetricasFuente, LasFuentesDelEstiloTienenLasProporcionesDeHhea)
{
    EstiloBrasko estilo;

    for (const int peso : { 0, 1, 2 })
        for (const float altura : { 11.0f, 46.0f })
        {
            const auto f = estilo.fuente (altura, peso);
            EXPECT_NEAR (f.getAscent(), altura * 1038.0f / 1260.0f, 1.0e-3f) << "weight " << peso << ", height " << altura;
            EXPECT_NEAR (f.getDescent(), altura * 222.0f / 1260.0f, 1.0e-3f) << "weight " << peso << ", height " << altura;
        }
}
