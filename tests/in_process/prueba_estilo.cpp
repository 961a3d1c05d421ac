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

//==============================================================================
TEST (EstiloAyuda, CajaDebajoALaDerechaDelPuntero)
{
    EstiloBrasko estilo;
    const juce::Rectangle<int> pantalla (0, 0, 4000, 3000);
    const juce::Point<int> puntero (500, 400);

    // Empty text: one line of box around nothing.
    EXPECT_EQ (estilo.getTooltipBounds ({}, puntero, pantalla), juce::Rectangle<int> (512, 416, 24, 30));

    // A short text: its own width plus 24, one line.
    const juce::String corta ("Volumen final.");
    const auto anchoCorta = estilo.fuente (12.0f, 0).getStringWidthFloat (corta);
    ASSERT_LT (anchoCorta, 276.0f);
    EXPECT_EQ (estilo.getTooltipBounds (corta, puntero, pantalla),
               juce::Rectangle<int> (512, 416, (int) anchoCorta + 24, 30));

    // Wider texts wrap at 300 px: about 600 px take three lines, about 1000 px four.
    struct Caso { float minimo, maximo; int alto; };
    for (const auto& caso : { Caso { 561.0f, 840.0f, 62 }, Caso { 841.0f, 1120.0f, 78 } })
    {
        juce::String texto;
        while (estilo.fuente (12.0f, 0).getStringWidthFloat (texto) < caso.minimo)
            texto << "saturar ";
        texto = texto.trimEnd();
        const auto ancho = estilo.fuente (12.0f, 0).getStringWidthFloat (texto);
        ASSERT_GT (ancho, 560.0f);
        ASSERT_LE (ancho, caso.maximo);

        EXPECT_EQ (estilo.getTooltipBounds (texto, puntero, pantalla), juce::Rectangle<int> (512, 416, 300, caso.alto)) << ancho;
    }
}

TEST (EstiloAyuda, CercaDelBordeSeDesplazaSinDarLaVuelta)
{
    EstiloBrasko estilo;
    const juce::Rectangle<int> ventana (100, 50, 860, 450);
    juce::String texto;
    while (estilo.fuente (12.0f, 0).getStringWidthFloat (texto) < 600.0f)
        texto << "clip ";

    struct Caso { juce::Point<int> puntero; juce::Rectangle<int> caja; };
    const Caso casos[] = {
        { { 300, 100 },  { 312, 116, 300, 62 } },  // room enough: untouched
        { { 900, 100 },  { 660, 116, 300, 62 } },  // right edge: pushed left
        { { 300, 480 },  { 312, 438, 300, 62 } },  // bottom edge: pushed up
        { { 955, 495 },  { 660, 438, 300, 62 } },  // corner: both
        { { 60, 20 },    { 100, 50, 300, 62 } },   // left of and above the area
    };

    for (const auto& caso : casos)
        EXPECT_EQ (estilo.getTooltipBounds (texto, caso.puntero, ventana), caso.caja) << caso.puntero.toString();

    // Larger than the area: shrunk to fit.
    EXPECT_EQ (estilo.getTooltipBounds (texto, { 10, 10 }, { 0, 0, 200, 40 }), juce::Rectangle<int> (0, 0, 200, 40));
}

//==============================================================================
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
