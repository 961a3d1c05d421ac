#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One part of the window (header, a panel, footer): a transparent component that owns
// the controls in its part and paints what lies behind them. It paints in window
// coordinates, as the layout table (editor/Disposicion.h) gives them, so every drawing
// lands on exactly the pixels it would if the window painted it itself.
class Zona : public juce::Component
{
public:
    Zona();

    void paint (juce::Graphics&) final;

protected:
    // Paints in window coordinates.
    virtual void pintar (juce::Graphics&) {}

    // Places a child at a rectangle of the window.
    void colocar (juce::Component& hijo, juce::Rectangle<int> areaEnVentana);

    // Repaints a rectangle of the window that lies in this part.
    void repintar (juce::Rectangle<float> areaEnVentana);
};

// A translucent panel with a soft drop shadow.
void dibujarPanel (juce::Graphics&, juce::Rectangle<float> area, float radio);

// One line of text with extra letter spacing, without ellipsis, in the current colour.
void dibujarTextoEspaciado (juce::Graphics&, const juce::String& texto, const juce::Font&,
                            juce::Rectangle<float> area, juce::Justification, float espaciado);
