#pragma once

// A host's parameter changes, as the VST3 client applies them on the audio thread: the
// value is set at once (an atomic store, which the engine reads from the next block on)
// and its listeners (the tree the state is saved from, the client's controller) are told
// later on the message thread. Telling them on the audio thread took their locks there,
// and the window's own change holds one of them while the controller calls into the host.
// The framework's VST3 client owns one per component (a build-time patch, see
// formats/vst3/parchear.cmake), compiled into the VST3 only.

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

class AvisosAnfitrion : private juce::Timer
{
public:
    // How a listener is told, on the message thread (the client's own way for a host's
    // change, so that it is not sent back to the host).
    using Avisar = void (*) (juce::AudioProcessorParameter&);

    explicit AvisosAnfitrion (Avisar comoAvisar);
    ~AvisosAnfitrion() override;

    // Audio thread: a host's value for the parameter.
    void fijar (juce::AudioProcessorParameter& parametro, float valor) noexcept;

    // Message thread: the listeners of every parameter a host set since the last call.
    void avisar();

    AvisosAnfitrion (const AvisosAnfitrion&) = delete;
    AvisosAnfitrion& operator= (const AvisosAnfitrion&) = delete;

private:
    void timerCallback() override;

    // A parameter's place is taken on its first change and kept; only the audio thread
    // takes places.
    struct Pendiente
    {
        std::atomic<juce::AudioProcessorParameter*> parametro { nullptr };
        std::atomic<bool> pendiente { false };
    };

    Pendiente* lugarDe (juce::AudioProcessorParameter& parametro) noexcept;

    const Avisar avisarUno;
    std::array<Pendiente, 64> pendientes;
};
