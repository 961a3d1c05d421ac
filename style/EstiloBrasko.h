#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "style/Paleta.h"

// The plug-in's look and feel: knobs, pill buttons, switches and tooltips drawn in
// the palette with the embedded Plus Jakarta Sans. The three font files share one
// family and style name, so every font is built on the typeface object itself.
class EstiloBrasko : public juce::LookAndFeel_V4
{
public:
    EstiloBrasko();
    ~EstiloBrasko() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& colorFondo,
                               bool resaltado, bool pulsado) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool resaltado, bool pulsado) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool resaltado, bool pulsado) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int ancho, int alto, float posicion,
                           float anguloInicio, float anguloFin, juce::Slider&) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& texto, juce::Point<int> puntero,
                                           juce::Rectangle<int> areaPadre) override;
    void drawTooltip (juce::Graphics&, const juce::String& texto, int ancho, int alto) override;

    // Weight 0 is Medium, 1 Bold, anything else ExtraBold.
    juce::Font fuente (float altura, int peso) const;

    // What a knob tells the look and feel through its component properties: drawn as the
    // large knob (bool; its caption and unit text as the two strings), and the value its
    // small knob's arc grows from (a number; without it, the start of the track).
    static constexpr const char* propiedadPerillaGrande = "perillaGrande";
    static constexpr const char* propiedadTitulo = "titulo";
    static constexpr const char* propiedadUnidad = "unidad";
    static constexpr const char* propiedadOrigenArco = "origenArco";

    // The radius of a knob's dark body in a box of side lado (its width or height, the
    // smaller): the focus mark rings it.
    static float radioCuerpoPerilla (bool grande, float lado);

    void dibujarPerillaDrive (juce::Graphics&, juce::Rectangle<float> area, float posicion,
                              float anguloInicio, float anguloFin, juce::Slider&);

private:
    void dibujarPerillaPequena (juce::Graphics&, juce::Rectangle<float> area, float posicion,
                                float anguloInicio, float anguloFin, juce::Slider&);

    juce::Typeface::Ptr tipoMedium;
    juce::Typeface::Ptr tipoBold;
    juce::Typeface::Ptr tipoExtraBold;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EstiloBrasko)
};
