#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The engine at rest: every state of the chain exactly +0, so that a block of +0 input
// gives +0 output and leaves every state as it was. Tested on the bits, not as floats:
// a -0 or a subnormal left in a state is not a rest the next block would keep.
namespace reposo
{
    inline bool enCero (const float* x, std::size_t n) noexcept
    {
        std::uint32_t unidos = 0;

        for (std::size_t i = 0; i < n; ++i)
        {
            std::uint32_t bits;
            std::memcpy (&bits, x + i, sizeof (bits));
            unidos |= bits;
        }

        return unidos == 0;
    }

    // The first canales channels hold +0 throughout their n samples.
    inline bool canalesEnCero (const float* const* canales, int cuantos, int n) noexcept
    {
        for (int ch = 0; ch < cuantos; ++ch)
            if (! enCero (canales[ch], (std::size_t) n))
                return false;

        return true;
    }
}
