#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

// The standalone app's audio settings: the framework's device selector without its MIDI
// section (the plug-in is an effect and takes no MIDI), and the switch that keeps the
// input muted against feedback.
class DialogoAudio : public juce::Component
{
public:
    DialogoAudio (juce::AudioDeviceManager& dispositivos, int maxEntradas, int maxSalidas,
                  juce::Value& entradaSilenciada);

    void paint (juce::Graphics&) override;
    void resized() override;
    void childBoundsChanged (juce::Component*) override;

private:
    void ajustarAlto();

    juce::AudioDeviceSelectorComponent selector;
    juce::Label etiquetaSilenciar;
    juce::ToggleButton botonSilenciar;
    bool ajustando = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogoAudio)
};

// Spanish for the framework's own texts the app shows: the device selector, the state
// file dialogs and their errors. Global to the process: the standalone app only.
void traducirTextosDelMarco();
