#pragma once

// What the README's charts share: a canvas in the window's palette and fonts, frames,
// axes and labels, and the PNG it ends as.

#include "style/EstiloBrasko.h"

#include <functional>

namespace graficos
{
    // A picture of ancho x alto on the window's dark ink, drawn by dibujar, written to destino.
    bool dibujarPng (const juce::File& destino, int ancho, int alto,
                     const std::function<void (juce::Graphics&, const EstiloBrasko&)>& dibujar,
                     juce::String& error);

    // A plot's frame: a rounded panel with its title above the area inside it, which it
    // returns (where the data go).
    juce::Rectangle<float> marco (juce::Graphics&, const EstiloBrasko&, juce::Rectangle<float> panel,
                                  const juce::String& titulo);

    // Maps a value range onto a pixel span (vertical spans grow upwards).
    struct Escala
    {
        double desde, hasta;
        float pixelDesde, pixelHasta;
        bool logaritmica = false;

        float operator() (double v) const;
    };
}
