#pragma once

// The built-in demo: a few seconds of 808 kick and sub-bass, synthesised, so the
// plug-in can be heard without any audio file at hand.

#include <juce_audio_basics/juce_audio_basics.h>

namespace anfitrion
{
    constexpr double frecuenciaDemo = 48000.0;

    // Stereo (both channels alike), 6 seconds at frecuenciaDemo, peaks near -3 dBFS; it
    // fades out over 20 ms and its last 15 ms are silent.
    juce::AudioBuffer<float> crearDemo();

    // The demo's ending: the last kick rings past the last bar, so the audio fades out over
    // 20 ms (half a cosine) into 15 ms of silence, and ends without a click. A render of the
    // demo ends the same way: the plug-in's own tail (its DC filter) would otherwise take
    // some 150 ms to fall silent.
    void terminarEnSilencio (juce::AudioBuffer<float>& audio);
}
