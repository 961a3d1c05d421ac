#pragma once

#include "engine/RutaSimd.h"

// Internal to the engine: the hot loops of one instruction-set path, behind function
// pointers so that only the files built with wider instruction sets contain them.

// A half-band FIR as the kernels see it: a linear-phase filter of order 2 * centro
// (centro odd) whose taps are zero at every odd distance from the centre, so only the
// even taps h[2j] (one per symmetric pair, j = 0 .. numPares - 1) and the centre tap
// are used.
struct FiltroMedio
{
    const float* pares = nullptr;
    int numPares = 0;
    int centro = 0;
    float coefCentro = 0.0f;
};

// Arrays marked "with history" are read before their first element: the last samples
// of the previous blocks, as far back as the filter reaches (centro samples for the
// signal or its even phase, (centro + 1) / 2 for the odd phase).
//
// The filter kernels compute whole vectors, so they may read and write up to
// margenNucleos floats past the end of the block; every such buffer is allocated with
// that margin. The shapers touch exactly the samples they are given.
inline constexpr int margenNucleos = 64;

struct NucleosSimd
{
    // Interpolation by two: entrada (n samples, with history) -> salida (2n samples).
    //   salida[2i]     = sum_j pares[j] * (entrada[i - j] + entrada[i - centro + j])
    //   salida[2i + 1] = coefCentro * entrada[i - (centro - 1) / 2]
    void (*subirMitad) (const float* entrada, int n, float* salida, const FiltroMedio& filtro) noexcept;

    // Splits n (even) samples into their even and odd phases, n / 2 each.
    void (*separarFases) (const float* entrada, int n, float* pares, float* impares) noexcept;

    // Decimation by two from the two phases (n samples each, with history) -> n samples:
    //   salida[i] = sum_j pares[j] * (p[i - j] + p[i - centro + j]) + coefCentro * q[i - (centro + 1) / 2]
    // The plain form writes them in order; the split form (n even) writes their even and
    // odd phases, ready for the next decimator.
    void (*bajarMitad) (const float* p, const float* q, int n, float* salida, const FiltroMedio& filtro) noexcept;
    void (*bajarMitadSeparando) (const float* p, const float* q, int n, float* pares, float* impares,
                                 const FiltroMedio& filtro) noexcept;

    // The waveshaper saturar (g * s, c) in place, with one g and c for the block, or with
    // g[j] and c[j] serving the four oversampled samples 4j .. 4j + 3.
    void (*saturarConstante) (float* muestras, int total, float g, float c) noexcept;
    void (*saturarRampa) (float* muestras, int muestrasHost, const float* g, const float* c) noexcept;
};

// The kernels of a path, or the scalar ones when the path is unavailable here.
const NucleosSimd& nucleosDe (RutaSimd ruta) noexcept;

// One per file; nullptr when that path is not compiled for this architecture.
const NucleosSimd* nucleosEscalar() noexcept;
const NucleosSimd* nucleosSse2() noexcept;
const NucleosSimd* nucleosAvx2() noexcept;
