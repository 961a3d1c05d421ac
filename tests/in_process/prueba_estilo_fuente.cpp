// The look and feel's fonts: which weight each asks for, and that they look apart.
#include "AyudasEditor.h"

#include <gtest/gtest.h>

using namespace pruebas_editor;

namespace
{
    // Ink of a text drawn in black on white: a heavier weight covers more.
    long tintaDe (const juce::Font& fuente, const juce::String& texto)
    {
        juce::Image imagen (juce::Image::RGB, 400, 80, true);
        juce::Graphics g (imagen);
        g.fillAll (juce::Colours::white);
        g.setColour (juce::Colours::black);
        g.setFont (fuente);
        g.drawText (texto, juce::Rectangle<float> (0.0f, 0.0f, 400.0f, 80.0f), juce::Justification::centred, false);

        long tinta = 0;
        for (int y = 0; y < imagen.getHeight(); ++y)
            for (int x = 0; x < imagen.getWidth(); ++x)
                tinta += 255 - imagen.getPixelAt (x, y).getRed();
        return tinta;
    }
}

TEST (EstiloFuente, CeroMediumUnoBoldCualquierOtroExtraBold)
{
    EstiloBrasko estilo;
    const auto medium = estilo.fuente (17.0f, 0);
    const auto bold = estilo.fuente (17.0f, 1);
    const auto extraBold = estilo.fuente (17.0f, 2);

    for (const auto& f : { medium, bold, extraBold })
    {
        ASSERT_NE (f.getTypefacePtr(), nullptr);
       #if JUCE_WINDOWS
        // GDI names a font loaded from memory by its full name, which carries the weight.
        EXPECT_TRUE (f.getTypefaceName().startsWith ("Plus Jakarta Sans")) << f.getTypefaceName();
       #else
        EXPECT_EQ (f.getTypefaceName(), "Plus Jakarta Sans");
       #endif
        EXPECT_FLOAT_EQ (f.getHeight(), 17.0f);
    }

    EXPECT_NE (medium.getTypefacePtr(), bold.getTypefacePtr());
    EXPECT_NE (bold.getTypefacePtr(), extraBold.getTypefacePtr());
    EXPECT_NE (medium.getTypefacePtr(), extraBold.getTypefacePtr());

    for (const auto peso : { 5, -1, 2 })
        EXPECT_EQ (estilo.fuente (17.0f, peso).getTypefacePtr(), extraBold.getTypefacePtr()) << peso;

    EXPECT_EQ (estilo.fuente (17.0f, 0).getTypefacePtr(), medium.getTypefacePtr());
    EXPECT_EQ (estilo.fuente (17.0f, 1).getTypefacePtr(), bold.getTypefacePtr());
}

TEST (EstiloFuente, LosTresPesosSeVenDistintos)
{
    EstiloBrasko estilo;
    const auto texto = utf8 ("BRASKO 808 saturaci\xc3\xb3n");
    const auto medium = tintaDe (estilo.fuente (30.0f, 0), texto);
    const auto bold = tintaDe (estilo.fuente (30.0f, 1), texto);
    const auto extraBold = tintaDe (estilo.fuente (30.0f, 2), texto);

    EXPECT_GT (medium, 0);
    EXPECT_GT (bold, medium * 105 / 100);
    EXPECT_GT (extraBold, bold * 103 / 100);
}

TEST (EstiloFuente, CadaEstiloCreaSusPropiosTipos)
{
    EstiloBrasko uno, otro;
    for (const auto peso : { 0, 1, 2 })
        EXPECT_NE (uno.fuente (12.0f, peso).getTypefacePtr(), otro.fuente (12.0f, peso).getTypefacePtr());
}
