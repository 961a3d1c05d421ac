#pragma once

// What the tests need from the operating system, the same on Linux and on Windows.

#include <clocale>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

    // Sets the process locale for one scope, as a host might have it (Qt hosts set the
    // user's at start-up).
    struct LocaleDelProceso
    {
        explicit LocaleDelProceso (const char* nombre) : anterior (std::setlocale (LC_ALL, nullptr))
        {
            aplicado = std::setlocale (LC_ALL, nombre) != nullptr;
        }

        ~LocaleDelProceso() { std::setlocale (LC_ALL, anterior.c_str()); }

        LocaleDelProceso (const LocaleDelProceso&) = delete;
        LocaleDelProceso& operator= (const LocaleDelProceso&) = delete;

        // The C library then writes numbers with a decimal comma.
        static bool conComaDecimal() { return std::strcmp (std::localeconv()->decimal_point, ",") == 0; }

        std::string anterior;
        bool aplicado = false;
    };

    // Locales that write decimal commas, as much of the world's users have them
    // (scripts/common.sh generates them on Linux).
    inline std::vector<const char*> localesConComaDecimal()
    {
       #if defined(_WIN32)
        return { "Spanish_Spain.1252", "German_Germany.1252" };
       #else
        return { "es_ES.UTF-8", "de_DE.UTF-8" };
       #endif
    }
}

