#pragma once

// Audio files in and out (WAV or AIFF in, 32-bit float WAV out), and files written
// whole or not at all.

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <optional>

namespace comandos
{
    struct AudioLeido
    {
        juce::AudioBuffer<float> muestras;
        double frecuencia = 0.0;
    };

    // A mono or stereo WAV or AIFF file; none, with the reason in error, for anything else.
    std::optional<AudioLeido> leerAudio (const juce::File& archivo, juce::String& error);

    // The same from a stream (named nombre in the error), which the reader takes over.
    std::optional<AudioLeido> leerAudio (std::unique_ptr<juce::InputStream> flujo, const juce::String& nombre,
                                         juce::String& error);

    // A 32-bit float WAV, written atomically.
    bool escribirWav (const juce::File& destino, const juce::AudioBuffer<float>& audio,
                      double frecuencia, juce::String& error);

    // Checks, before any work, that a file can be written at destino.
    bool comprobarDestino (const juce::File& destino, juce::String& error);

    // Replaces destino only once the whole content has been written next to it.
    bool escribirAtomico (const juce::File& destino, juce::String& error,
                          const std::function<bool (juce::OutputStream&)>& escribir);
}
