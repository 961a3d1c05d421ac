#pragma once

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

    inline constexpr double segundosParametros = 0.03;
    inline constexpr double segundosCompensacion = 0.05;
}

// One ramped value, stepped once per host-rate sample. Its steps are the framework's
// linear SmoothedValue's, operation for operation (a step of (target - value) / steps
// added each sample, the target itself on the last), so the engine's output does not
// depend on which of the two it runs on.
class Rampa
{
public:
    // New ramp length for the rate; a ramp under way jumps to its target.
    void preparar (double frecuencia, double segundos) noexcept
    {
        pasosPorRampa = (int) std::floor (segundos * frecuencia);
        fijar (objetivo);
    }

    // Value and target at once, no ramp.
    void fijar (float valor) noexcept
    {
        objetivo = actual = valor;
        pendientes = 0;
    }

    void fijarObjetivo (float nuevo) noexcept
    {
        if (rampas::casiIgual (objetivo, nuevo))
            return;

        if (pasosPorRampa <= 0)
        {
            fijar (nuevo);
            return;
        }

        objetivo = nuevo;
        pendientes = pasosPorRampa;
        paso = (objetivo - actual) / (float) pendientes;
    }

    float siguiente() noexcept
    {
        if (! enMarcha())
            return objetivo;

        --pendientes;
        actual = enMarcha() ? actual + paso : objetivo;
        return actual;
    }

    bool enMarcha() const noexcept     { return pendientes > 0; }
    float getActual() const noexcept   { return actual; }
    float getObjetivo() const noexcept { return objetivo; }

private:
    float actual = 0.0f;
    float objetivo = 0.0f;
    float paso = 0.0f;
    int pendientes = 0;
    int pasosPorRampa = 0;
};
