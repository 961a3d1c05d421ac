#pragma once

// The built-in demo: a few seconds of 808 kick and sub-bass, synthesised, so the
// plug-in can be heard without any audio file at hand.

#include <juce_audio_basics/juce_audio_basics.h>

namespace anfitrion
{
    constexpr double frecuenciaDemo = 48000.0;

    // Stereo (both channels alike), 6 seconds at frecuenciaDemo, peaks near -3 dBFS.
    juce::AudioBuffer<float> crearDemo();
}
