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

    // The same filters on a block cut into anchoSegmentos equal segments, lane l of every
    // vector carrying segment l: vector t holds sample t of each segment. Each lane then
    // runs the plain convolution along its own segment with the sums above, so the results
    // are the same, and every load is one whole vector (in the plain layout a third of the
    // loads straddle two cache lines, and the loads bound those loops). 0 and null where a
    // path has no such kernels.
    int anchoSegmentos;

    // n samples (n a multiple of anchoSegmentos squared) to their n / anchoSegmentos
    // vectors, and back.
    void (*aSegmentos) (const float* lineal, int n, float* segmentos) noexcept;
    void (*deSegmentos) (const float* segmentos, int n, float* lineal) noexcept;

    // The h vectors in front of a segmented signal (vector t at x + paso t anchoSegmentos,
    // largo >= h samples per lane), as its filter reads them: lane l > 0 of vector t < 0 is
    // sample largo + t of lane l - 1, where segment l - 1 ends; lane 0 is historia[h + t],
    // the stage's history (h samples, oldest first), where the earlier blocks end.
    void (*ponerPrefijo) (float* x, int paso, int largo, int h, const float* historia) noexcept;

    // Interpolation by two on largo vectors (with history: vector t < 0 is sample t of
    // each segment, the previous segment's end or, for segment 0, the earlier blocks):
    //   salida[2t]     = sum_j pares[j] * (entrada[t - j] + entrada[t - centro + j])
    //   salida[2t + 1] = coefCentro * entrada[t - (centro - 1) / 2]
    void (*subirSegmentos) (const float* entrada, int largo, float* salida, const FiltroMedio& filtro) noexcept;

    // Decimation by two from 2 largo vectors (with history) to largo: vector 2u of the
    // input is the even phase p[u], vector 2u + 1 the odd phase q[u], and
    //   salida[t] = sum_j pares[j] * (p[t - j] + p[t - centro + j]) + coefCentro * q[t - (centro + 1) / 2]
    void (*bajarSegmentos) (const float* entrada, int largo, float* salida, const FiltroMedio& filtro) noexcept;
};

// The kernels of a path, or the scalar ones when the path is unavailable here.
const NucleosSimd& nucleosDe (RutaSimd ruta) noexcept;

// One per file; nullptr when that path is not compiled for this architecture.
const NucleosSimd* nucleosEscalar() noexcept;
const NucleosSimd* nucleosSse2() noexcept;
const NucleosSimd* nucleosAvx2() noexcept;
