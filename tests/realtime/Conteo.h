#pragma once

// Counts of what a thread asks of the C library while it is counting: allocations (malloc,
// calloc, realloc, posix_memalign, aligned_alloc, memalign, operator new), frees (free,
// realloc, operator delete) and mutex locks; and, of the mutexes it locked, how many times
// any other thread locked one of them meanwhile. Conteo.cpp stands in for those functions
// in this program, which exports them, so a module it loads calls them too.

#include <cstdint>

namespace conteo
{
    struct Cuentas
    {
        long asignaciones = 0, liberaciones = 0, bloqueos = 0;
        int mutexDistintos = 0;   // of this thread, since empezar
        long ajenos = 0;          // locks by other threads of this thread's mutexes
    };

    // The calling thread counts from here (its counts and its set of mutexes emptied)...
    void empezar() noexcept;

    // ...and counts between these two calls only.
    void reanudar() noexcept;
    void pausar() noexcept;

    Cuentas leer() noexcept;
}
