// How the look and feel draws the knobs and buttons it is told about.
#include "AyudasEditor.h"

#include <gtest/gtest.h>

using namespace pruebas_editor;

namespace
{
    juce::Image pintarComponente (juce::Component& c, EstiloBrasko& estilo)
    {
        c.setLookAndFeel (&estilo);
        juce::Image imagen (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (imagen);
        c.paintEntireComponent (g, true);
        c.setLookAndFeel (nullptr);
        return imagen;
    }
}

// The knob tells the look and feel its style through a component property; its ID (the
// parameter's) plays no part.
TEST (EstiloDibujo, PerillaGrandeSoloConSuPropiedad)
{
    // At 12 dB the large knob shows the value "12.0" in white over its dark body;
    // the small knob has nothing white at the centre.
    struct Caso { const char* id; juce::var grande; bool esperada; };
    const Caso casos[] = {
        { "drive", true, true }, { "", true, true }, { "mezcla", true, true },
        { "drive", juce::var(), false }, { "drive", false, false }, { "salida", juce::var(), false },
    };

    for (const auto& caso : casos)
    {
        SCOPED_TRACE (juce::String (caso.id) + " " + caso.grande.toString());
        EstiloBrasko estilo;
        juce::Slider s (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        s.setComponentID (caso.id);
        if (! caso.grande.isVoid())
            s.getProperties().set (EstiloBrasko::propiedadPerillaGrande, caso.grande);
        s.setRotaryParameters (1.25f * juce::MathConstants<float>::pi, 2.75f * juce::MathConstants<float>::pi, true);
        s.setRange (0.0, 30.0, 0.1);
        s.setValue (12.0);
        s.setBounds (0, 0, 256, 256);
        const auto imagen = pintarComponente (s, estilo);

        int blancos = 0;
        for (int y = 98; y < 154; ++y)
            for (int x = 28; x < 228; ++x)
                blancos += parecido (imagen.getPixelAt (x, y), colorBlanco, 8) ? 1 : 0;

        if (caso.esperada)
            EXPECT_GT (blancos, 100);
        else
            EXPECT_EQ (blancos, 0);
    }
}

// A small knob's value arc grows from the start of its track, or from the value its
// property names (the output level's 0 dB): at 0 dB no arc, at -24 dB the lower half.
TEST (EstiloDibujo, ArcoDesdeElOrigenDeSuPropiedad)
{
    // The arc of radius 32 around (36, 36): the point at 1.5 pi (9 o'clock) lies on the
    // arc from 1.25 pi to 2.25 pi, the point at 2.5 pi (3 o'clock) does not.
    const juce::Point<int> izquierda (36 - 32, 36), derecha (36 + 32, 36);

    struct Caso { juce::var origen; double valor; bool izquierdaOscura, derechaOscura; };
    const Caso casos[] = {
        { juce::var(), 0.0,   true,  false },   // from -24: the first two thirds
        { 0.0,         0.0,   false, false },   // at the origin: nothing
        { 0.0,         -24.0, true,  false },
        { 0.0,         12.0,  false, true },
    };

    for (const auto& caso : casos)
    {
        SCOPED_TRACE (caso.origen.toString() + " " + juce::String (caso.valor));
        EstiloBrasko estilo;
        juce::Slider s (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        if (! caso.origen.isVoid())
            s.getProperties().set (EstiloBrasko::propiedadOrigenArco, caso.origen);
        s.setRotaryParameters (1.25f * juce::MathConstants<float>::pi, 2.75f * juce::MathConstants<float>::pi, true);
        s.setRange (-24.0, 12.0, 0.1);
        s.setValue (caso.valor);
        s.setBounds (0, 0, 72, 72);
        const auto imagen = pintarComponente (s, estilo);

        EXPECT_EQ (parecido (imagen.getPixelAt (izquierda.x, izquierda.y), colorTinta, 8), caso.izquierdaOscura);
        EXPECT_EQ (parecido (imagen.getPixelAt (derecha.x, derecha.y), colorTinta, 8), caso.derechaOscura);
    }
}

TEST (EstiloDibujo, BotonEncendidoEsUnaPildoraOscuraAunqueElRatonEsteEncima)
{
    for (const auto resaltado : { false, true })
    {
        EstiloBrasko estilo;
        juce::TextButton boton ("Duro");
        boton.setBounds (0, 0, 47, 30);
        boton.setToggleState (true, juce::dontSendNotification);

        juce::Image imagen (juce::Image::ARGB, 47, 30, true);
        juce::Graphics g (imagen);
        estilo.drawButtonBackground (g, boton, juce::Colours::red, resaltado, false);
        EXPECT_EQ (imagen.getPixelAt (4, 15), colorTinta);
        EXPECT_EQ (imagen.getPixelAt (23, 3), colorTinta);
        EXPECT_EQ (imagen.getPixelAt (0, 15).getAlpha(), 0); // 1 px margin
    }
}
