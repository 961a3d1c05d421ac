#pragma once

#include <cmath>

// The waveshaper. x is the driven sample, c the character from 0 to 1:
// 0 is tanh, 0.5 the biased ("warm") tanh, 1 the hard clip; each half crossfades
// linearly between its two end curves.

inline float curvaCalida (float x) noexcept
{
    constexpr float tanhSesgo = 0.24491866f; // tanh (0.25f)
    return std::tanh (x + 0.25f) - tanhSesgo;
}

// First half of the control: k = 2c blends tanh into the warm curve.
inline float saturarMitadSuave (float x, float k) noexcept
{
    return (1.0f - k) * std::tanh (x) + curvaCalida (x) * k;
}

// Second half: b = (c - 0.5) * 2 blends the warm curve into the hard clip.
inline float saturarMitadDura (float x, float b) noexcept
{
    const float clip = x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
    return (1.0f - b) * curvaCalida (x) + clip * b;
}

inline float saturar (float x, float c) noexcept
{
    return c <= 0.5f ? saturarMitadSuave (x, 2.0f * c)
                     : saturarMitadDura (x, (c - 0.5f) * 2.0f);
}
