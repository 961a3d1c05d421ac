// Where the look and feel puts a tooltip.
#include "AyudasEditor.h"

#include <gtest/gtest.h>

using namespace pruebas_editor;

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
