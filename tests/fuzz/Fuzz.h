#pragma once

// What the fuzz targets share: a check that stops the run with a message (libFuzzer keeps
// the input that made it fail), and the framework started once per process.

#include <cstdio>
#include <cstdlib>

namespace fuzz
{
    // A property that must hold for any input: when it does not, the input is a fault.
    inline void exigir (bool cumple, const char* que)
    {
        if (! cumple)
        {
            std::fprintf (stderr, "fuzz check failed: %s\n", que);
            std::abort();
        }
    }
}
