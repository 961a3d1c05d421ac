#pragma once

// Audio through a loaded plug-in, offline, as a host renders it: prepared, fed block by
// block, with its latency trimmed or kept.

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace anfitrion
{
    // Accepts the channel layout, prepares the instance and lets the message loop
    // deliver the latency the plug-in reports while preparing.
    bool preparar (juce::AudioPluginInstance& instancia, double frecuencia, int tamanoBloque,
                   int canales, juce::String& error);

    // Lets the message loop run so asynchronous notifications from the plug-in
    // (latency, parameter changes) reach the host side.
    void atenderMensajes (int milisegundos);

    // Serves every message posted until now (the plug-in's too), however long a busy
    // machine takes; false only if the loop never got there (two minutes).
    bool atenderPendientes();

    // Runs a whole buffer through a prepared instance in blocks of tamanoBloque.
    // Without conservarLatencia the reported latency is trimmed (the input is
    // followed by that many samples of silence), so the result lines up with the
    // input and has its length; with it the result is latency samples longer.
    // silencioPrevio samples of silence go through first and are dropped, so ramps
    // that start when the plug-in is prepared are over before the input arrives.
    // progreso receives the fraction done after every block.
    juce::AudioBuffer<float> procesar (juce::AudioPluginInstance& instancia,
                                       const juce::AudioBuffer<float>& entrada,
                                       int tamanoBloque, bool conservarLatencia,
                                       const std::function<void (double)>& progreso = {},
                                       int silencioPrevio = 0);
}
