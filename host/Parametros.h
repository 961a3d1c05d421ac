#pragma once

// The plug-in's parameters as the host tool reaches them: by the string IDs of the
// plug-in's table, whatever number or URI the format gives them.

#include <juce_audio_processors/juce_audio_processors.h>

namespace anfitrion
{
    // The hosted parameter with the given string ID.
    juce::AudioProcessorParameter* buscarParametro (juce::AudioPluginInstance& instancia, const juce::String& idTexto);

    // A two-step parameter: an on/off switch.
    bool esInterruptor (const juce::AudioProcessorParameter& parametro);

    // Sets a parameter from plain text ("18", "-3.5 dB", "off") through the plug-in's own
    // text-to-value conversion. Refuses text that is not a number for a continuous
    // parameter, a word other than on/off/yes/no/true/false/1/0 for a switch, and numbers
    // outside the parameter's range. Numbers are read the same in every process locale.
    bool fijarParametro (juce::AudioPluginInstance& instancia, const juce::String& idTexto,
                         const juce::String& texto, juce::String& error);
}
