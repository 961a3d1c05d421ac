#pragma once

// The real-time checks: blocks of audio run inside a real-time context of clang's
// RealtimeSanitizer, whose runtime is linked into this program (tests/CMakeLists.txt). In
// such a context any allocation, lock, blocking system call or formatted print aborts the
// program with a report naming the call. The plug-ins themselves are the ones built for
// users, loaded by path: nothing is compiled differently for the check.

#include <cstdint>
#include <vector>

// The sanitizer's runtime, when linked.
extern "C" void __rtsan_realtime_enter() __attribute__ ((weak));
extern "C" void __rtsan_realtime_exit() __attribute__ ((weak));

namespace tiempo_real
{
    // Whether this program carries the sanitizer's runtime (not in the sanitizer builds of
    // the tests, nor on Windows).
    inline bool disponible() noexcept
    {
        return __rtsan_realtime_enter != nullptr && __rtsan_realtime_exit != nullptr;
    }

    // Runs f as the audio thread's real-time work.
    template <typename Funcion>
    void enTiempoReal (Funcion&& f)
    {
        __rtsan_realtime_enter();
        f();
        __rtsan_realtime_exit();
    }

    // How long the UI thread goes on (its steps of about 16 ms) while audio runs: long
    // enough for the window to paint again and again and the state to be restored many times.
    inline constexpr int pasosDeVentana = 150;

    // The block sizes a demanding host sends: 1 up to the maximum, back down, then a fixed
    // pseudo-random mix of them. Computed before any audio runs.
    std::vector<uint32_t> bloques (uint32_t maximo);
}
