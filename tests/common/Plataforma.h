#pragma once

// What the tests need from the operating system, the same on Linux and on Windows.

#include <cstddef>
#include <cstdlib>

#include <malloc.h>

namespace plataforma
{
    inline void fijarVariable (const char* nombre, const char* valor)
    {
       #if defined(_WIN32)
        _putenv_s (nombre, valor);      // an empty value removes the variable there
       #else
        setenv (nombre, valor, 1);
       #endif
    }

    inline void quitarVariable (const char* nombre)
    {
       #if defined(_WIN32)
        _putenv_s (nombre, "");
       #else
        unsetenv (nombre);
       #endif
    }

    // Bytes handed out by malloc and not yet freed.
    inline long long memoriaEnUsoDelMonton()
    {
       #if defined(_WIN32)
        // The C runtime's own heap, walked block by block.
        long long enUso = 0;
        _HEAPINFO bloque {};
        bloque._pentry = nullptr;

        while (_heapwalk (&bloque) == _HEAPOK)
            if (bloque._useflag == _USEDENTRY)
                enUso += (long long) bloque._size;

        return enUso;
       #else
        return (long long) mallinfo2().uordblks;
       #endif
    }
}
