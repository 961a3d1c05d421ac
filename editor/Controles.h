#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/Disposicion.h"

class Procesador;

// A knob bound to its parameter: caption, tooltip and range come from the parameter
// table, its size, drag and style from the layout table. The look and feel reads the
// style from the component's properties (propiedadPerillaGrande, propiedadOrigenArco).
class Perilla : public juce::Slider
{
public:
    Perilla (Procesador&, const disposicion::Perilla&);

private:
    // Declared after the slider base: destroyed first, it never outlives the knob.
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> adjunto;
};

// An on/off switch bound to its parameter.
class Interruptor : public juce::ToggleButton
{
public:
    Interruptor (Procesador&, const disposicion::Interruptor&);

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> adjunto;
};
