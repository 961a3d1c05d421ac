#pragma once

#include <cmath>

// The waveshaper. x is the driven sample, c the character from 0 to 1:
// 0 is tanh, 0.5 the biased ("warm") tanh, 1 the hard clip; each half crossfades
// linearly between its two end curves.
inline float saturar (float x, float c) noexcept
{
    constexpr float tanhSesgo = 0.24491866f; // tanh (0.25f)
    const float calida = std::tanh (x + 0.25f) - tanhSesgo;

    if (c <= 0.5f)
    {
        const float k = 2.0f * c;
        return (1.0f - k) * std::tanh (x) + calida * k;
    }

    const float b = (c - 0.5f) * 2.0f;
    const float clip = x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
    return (1.0f - b) * calida + clip * b;
}
