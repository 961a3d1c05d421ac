#include "engine/RutaSimd.h"

#include <atomic>
#include <initializer_list>

// The kernel files build their SSE2 and AVX2 tables under this same test.
#if defined(__x86_64__) || defined(_M_X64)
 #define BRASKO_X86 1
 #if defined(_MSC_VER)
  #include <intrin.h>
 #else
  #include <cpuid.h>
 #endif
#else
 #define BRASKO_X86 0
#endif

namespace
{
#if BRASKO_X86
    struct Registros
    {
        unsigned a = 0, b = 0, c = 0, d = 0;
    };

    Registros cpuid (unsigned hoja, unsigned subhoja) noexcept
    {
        Registros r;
       #if defined(_MSC_VER)
        int valores[4] = {};
        __cpuidex (valores, (int) hoja, (int) subhoja);
        r = { (unsigned) valores[0], (unsigned) valores[1], (unsigned) valores[2], (unsigned) valores[3] };
       #else
        if ((unsigned) __get_cpuid_max (0, nullptr) < hoja)
            return r;
        __cpuid_count (hoja, subhoja, r.a, r.b, r.c, r.d);
       #endif
        return r;
    }

    // The register state the operating system saves (XCR0). Only valid with OSXSAVE.
    unsigned long long estadoGuardadoPorElSistema() noexcept
    {
       #if defined(_MSC_VER)
        return _xgetbv (0);
       #else
        unsigned bajo = 0, alto = 0;
        __asm__ volatile ("xgetbv" : "=a" (bajo), "=d" (alto) : "c" (0));
        return ((unsigned long long) alto << 32) | bajo;
       #endif
    }

    struct Capacidades
    {
        bool avx2 = false;
    };

    Capacidades detectar() noexcept
    {
        Capacidades capacidades;
        const auto hoja1 = cpuid (1, 0);
        const bool osxsave = (hoja1.c >> 27) & 1u;
        const bool avx = (hoja1.c >> 28) & 1u;
        const bool fma = (hoja1.c >> 12) & 1u;

        if (! (osxsave && avx))
            return capacidades;

        const auto xcr0 = estadoGuardadoPorElSistema();
        const bool estadoAvx = (xcr0 & 0x6u) == 0x6u;          // SSE and AVX registers

        const auto hoja7 = cpuid (7, 0);
        capacidades.avx2 = estadoAvx && fma && ((hoja7.b >> 5) & 1u);
        return capacidades;
    }

    const Capacidades& capacidadesDeEstaCpu() noexcept
    {
        static const Capacidades capacidades = detectar();
        return capacidades;
    }
#endif
}

bool rutaDisponible (RutaSimd ruta) noexcept
{
   #if BRASKO_X86
    switch (ruta)
    {
        case RutaSimd::escalar:
        case RutaSimd::sse2:    return true;
        case RutaSimd::avx2:    return capacidadesDeEstaCpu().avx2;
    }

    return false;
   #else
    return ruta == RutaSimd::escalar;
   #endif
}

// No AVX-512 path: on CPUs that lower the core's clock for 512-bit arithmetic it would
// slow down everything else the host runs on that core, for a gain of a few ns per frame.
namespace
{
    std::atomic<RutaSimd> rutaMaxima { RutaSimd::avx2 };
}

void limitarRutas (RutaSimd maxima) noexcept
{
    rutaMaxima = maxima;
}

RutaSimd rutaPreferida() noexcept
{
    for (auto ruta : { RutaSimd::avx2, RutaSimd::sse2 })
        if (rutaDisponible (ruta) && (int) ruta <= (int) rutaMaxima.load())
            return ruta;

    return RutaSimd::escalar;
}

const char* nombreRuta (RutaSimd ruta) noexcept
{
    switch (ruta)
    {
        case RutaSimd::escalar: return "scalar";
        case RutaSimd::sse2:    return "sse2";
        case RutaSimd::avx2:    return "avx2";
    }

    return "unknown";
}
