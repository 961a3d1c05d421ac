#pragma once

// The README's charts, each drawn to a PNG by brasko-charts.

#include <juce_core/juce_core.h>

namespace graficos
{
    // The waveshaper's transfer curves at the named characters and across the knob.
    bool curvas (const juce::File& destino, juce::String& error);

    // The spectrum of a 100 Hz sine after the plug-in at the four named characters.
    bool espectro (const juce::File& destino, juce::String& error);

    // The cost of the engine and its alternatives per block, from the figures of the
    // benchmarks document (docs/benchmarks.md).
    bool costes (const juce::File& documento, const juce::File& destino, juce::String& error);
}
