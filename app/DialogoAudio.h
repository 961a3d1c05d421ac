#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

// The standalone app's audio settings: the framework's device selector without its MIDI
// section (the plug-in is an effect and takes no MIDI), and the switch that keeps the
// input muted against feedback. The selector's texts are Spanish through the translation
// table, but for the buffer sizes, which it writes in English ("512 samples (10.7 ms)"):
// those are put in Spanish here each time it lists them.
class DialogoAudio : public juce::Component,
                     private juce::ChangeListener
{
public:
    DialogoAudio (juce::AudioDeviceManager& dispositivos, int maxEntradas, int maxSalidas,
                  juce::Value& entradaSilenciada);

    void paint (juce::Graphics&) override;
    void resized() override;
    void childBoundsChanged (juce::Component*) override;
    ~DialogoAudio() override;

    // "512 muestras (10,7 ms)" for the framework's "512 samples (10.7 ms)"; any other
    // text as it is.
    static juce::String tamanoEnEspanol (const juce::String& delMarco);

private:
    void ajustarAlto();
    void traducirTamanos();
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    juce::AudioDeviceManager& dispositivos;

    juce::AudioDeviceSelectorComponent selector;
    juce::Label etiquetaSilenciar;
    juce::ToggleButton botonSilenciar;
    bool ajustando = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogoAudio)
};
