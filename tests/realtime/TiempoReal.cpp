#include "TiempoReal.h"

#include <cstdarg>
#include <cstdio>
#include <random>

// The sanitizer's runtime, when linked: reporting a call it does not intercept itself.
extern "C" void __rtsan_notify_blocking_call (const char*) __attribute__ ((weak));

namespace
{
    void avisar (const char* funcion)
    {
        if (__rtsan_notify_blocking_call != nullptr)
            __rtsan_notify_blocking_call (funcion);
    }
}

// The C library's formatted prints write through calls the sanitizer cannot see: these
// stand in for them (this program exports its symbols, so a loaded plug-in calls these)
// and report the call when it is made in a real-time context.
extern "C" int printf (const char* formato, ...)
{
    avisar ("printf");
    va_list argumentos;
    va_start (argumentos, formato);
    const int escritos = std::vfprintf (stdout, formato, argumentos);
    va_end (argumentos);
    return escritos;
}

extern "C" int fprintf (FILE* flujo, const char* formato, ...)
{
    avisar ("fprintf");
    va_list argumentos;
    va_start (argumentos, formato);
    const int escritos = std::vfprintf (flujo, formato, argumentos);
    va_end (argumentos);
    return escritos;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wredundant-decls"   // the C library declares it twice over
extern "C" int vprintf (const char* formato, va_list argumentos)
{
    avisar ("vprintf");
    return std::vfprintf (stdout, formato, argumentos);
}
#pragma GCC diagnostic pop

namespace tiempo_real
{
    std::vector<uint32_t> bloques (uint32_t maximo)
    {
        std::vector<uint32_t> lista;

        for (uint32_t n = 1; n <= maximo; n += 1 + n / 16)
            lista.push_back (n);

        for (uint32_t n = maximo; n >= 1; n -= 1 + n / 16)
            lista.push_back (n);

        std::mt19937 azar (808);
        std::uniform_int_distribution<uint32_t> tamano (1, maximo);

        for (int i = 0; i < 600; ++i)
            lista.push_back (i % 7 == 0 ? maximo : tamano (azar));

        return lista;
    }
}
