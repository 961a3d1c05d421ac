#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class Procesador;

// Placeholder window until the real editor lands.
class Editor : public juce::AudioProcessorEditor
{
public:
    explicit Editor (Procesador& p);
    void paint (juce::Graphics& g) override;
};
