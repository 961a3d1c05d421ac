#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

// The framework's ALSA backend names its channels "channel 1", "channel 2"; the settings list
// shows them. A device type of ours wraps the framework's: its devices are the framework's,
// and only their channel names read in Spanish ("canal 1"). Type and device names stay as
// they are, since the saved audio settings name them. The audio callback goes straight to
// the framework's device: nothing of ours is on the audio thread.

// "channel N" becomes "canal N"; any other name (JACK's port names) is left as it is.
juce::StringArray canalesEnEspanol (const juce::StringArray& nombres);

class TipoConCanalesEnEspanol : public juce::AudioIODeviceType,
                                private juce::AudioIODeviceType::Listener
{
public:
    explicit TipoConCanalesEnEspanol (std::unique_ptr<juce::AudioIODeviceType> delMarco);
    ~TipoConCanalesEnEspanol() override;

    void scanForDevices() override;
    juce::StringArray getDeviceNames (bool deEntrada) const override;
    int getDefaultDeviceIndex (bool deEntrada) const override;
    int getIndexOfDevice (juce::AudioIODevice* dispositivo, bool deEntrada) const override;
    bool hasSeparateInputsAndOutputs() const override;
    juce::AudioIODevice* createDevice (const juce::String& salida, const juce::String& entrada) override;

private:
    void audioDeviceListChanged() override { callDeviceChangeListeners(); }

    std::unique_ptr<juce::AudioIODeviceType> interno;
};

// The manager's ALSA types replaced by ours, in their places, and the device that was open
// opened again with the same setup (not as a new choice: the saved settings stay the
// user's). For a manager whose types the framework already made.
void ponerCanalesEnEspanol (juce::AudioDeviceManager& dispositivos);
