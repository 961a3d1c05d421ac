#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <limits>

// The engine's linear ramps: every new target restarts a full ramp from the value
// reached, and a target approximately equal to the current one is ignored.
namespace rampas
{
    // Same test as the framework's newer approximatelyEqual (absolute: smallest normal,
    // relative: epsilon). Spelled out so that ramp behaviour does not depend on the
    // JUCE version: 7.0.5's SmoothedValue only ignores an exactly equal target.
    inline bool casiIgual (float a, float b) noexcept
    {
        if (! (std::isfinite (a) && std::isfinite (b)))
            return a == b;

        const float diferencia = std::abs (a - b);
        return diferencia <= std::numeric_limits<float>::min()
            || diferencia <= std::numeric_limits<float>::epsilon() * std::max (std::abs (a), std::abs (b));
    }

    inline void fijarObjetivo (juce::SmoothedValue<float>& valor, float objetivo) noexcept
    {
        if (! casiIgual (valor.getTargetValue(), objetivo))
            valor.setTargetValue (objetivo);
    }

    // New ramp length for the rate; a ramp under way jumps to its target.
    inline void preparar (juce::SmoothedValue<float>& valor, double frecuencia, double segundos)
    {
        valor.reset (frecuencia, segundos);
        valor.setCurrentAndTargetValue (valor.getTargetValue());
    }

    inline constexpr double segundosParametros = 0.03;
    inline constexpr double segundosCompensacion = 0.05;
}
