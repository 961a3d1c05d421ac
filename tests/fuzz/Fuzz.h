#pragma once

// What the fuzz targets share: a check that stops the run with a message (libFuzzer keeps
// the input that made it fail), and the framework started once per process.

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace fuzz
{
    // A failed framework assertion in a Debug build "breaks into the debugger" by sending
    // SIGTRAP to the whole process group whenever the process looks traced, and it does
    // while LeakSanitizer stops the world to look for leaks: an assertion on another
    // thread (the loaded plug-in's message thread) then killed the run without a report.
    // There is no debugger here: SIGTRAP is ignored (run.sh tells libFuzzer to leave it
    // alone, -handle_trap=0), and the assertion's line is still printed.
    [[maybe_unused]] static const bool sinTrampaDeDepurador = []
    {
        std::signal (SIGTRAP, SIG_IGN);
        return true;
    }();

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
