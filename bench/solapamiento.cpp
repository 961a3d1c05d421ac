// How the chain's operation mixes overlap on this CPU: small loops of the kinds of work the
// engine does, alone and together, so that the least time per frame can be stated from
// what the core actually runs at once (docs/benchmarks.md, "The limit"). AVX2 registers;
// every loop's work is independent from one iteration to the next unless it says so.
//   brasko_bench_solapamiento [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <immintrin.h>

#include <cstdio>
#include <vector>

#define BRASKO_AVX2 __attribute__ ((target ("avx2,fma"), noinline))

namespace
{
    constexpr int vectores = 256;   // 8 KB of data: in the first-level cache

    std::vector<float> datos (8 * vectores + 64, 0.37f);

    // The compiler may not see through it: no loop here folds into a constant.
    template <class T>
    __attribute__ ((target ("avx2,fma"), always_inline)) inline T opaco (T v)
    {
        asm volatile ("" : "+x" (v));
        return v;
    }

    // A dependent chain of additions: the clock (its latency is a known number of cycles).
    BRASKO_AVX2 float cadenaDeSumas (int n)
    {
        __m256 a = opaco (_mm256_set1_ps (1.0f));
        const __m256 b = opaco (_mm256_set1_ps (1e-9f));
        for (int i = 0; i < n; ++i)
            a = _mm256_add_ps (a, b);
        return _mm256_cvtss_f32 (a);
    }

    // 12 float operations per register (6 products, 6 sums, a filter's mix), in four
    // independent chains; with divisions, 2 more per register.
    template <bool conDivisiones>
    BRASKO_AVX2 void mezcla (float* x)
    {
        const __m256 k = _mm256_set1_ps (0.999f), c = _mm256_set1_ps (1.0001f);

        for (int v = 0; v < vectores; v += 4)
        {
            __m256 r[4];
            for (int j = 0; j < 4; ++j)
                r[j] = _mm256_loadu_ps (x + 8 * (v + j));

            for (int paso = 0; paso < 6; ++paso)
                for (int j = 0; j < 4; ++j)
                    r[j] = _mm256_add_ps (_mm256_mul_ps (r[j], k), c);

            if constexpr (conDivisiones)
                for (int d = 0; d < 2; ++d)
                    for (int j = 0; j < 4; ++j)
                        r[j] = _mm256_div_ps (c, r[j]);

            for (int j = 0; j < 4; ++j)
                _mm256_storeu_ps (x + 8 * (v + j), r[j]);
        }
    }

    // The mixer's two recursions for a channel pair, per host sample: the all-pass
    // (y = x1 + a (x - y1)) and the DC blocker (z = R z1 + (y - y1)), fused as the engine
    // runs them; with conFiltro, 20 vector operations of independent work per frame beside
    // them (ten chains of a product and a sum: bound by how many the core issues per
    // cycle, not by their latency). The filters and the curve issue far more per frame.
    template <bool conRecursion, bool conFiltro>
    BRASKO_AVX2 float recursiones (float* x)
    {
        __m128 previa = _mm_setzero_ps(), anterior = _mm_setzero_ps(), dcEntrada = _mm_setzero_ps(), dcSalida = _mm_setzero_ps();
        const __m128 alfa = _mm_set1_ps (-0.2f), r = _mm_set1_ps (0.9989f);
        const __m256 k = _mm256_set1_ps (0.999f), c = _mm256_set1_ps (1.0001f);
        constexpr int cadenas = 10;
        __m256 f[cadenas];
        for (int j = 0; j < cadenas; ++j)
            f[j] = opaco (_mm256_set1_ps (1.0f + (float) j));

        for (int i = 0; i < 8 * vectores; i += 2)
        {
            if constexpr (conRecursion)
            {
                const __m128 v = _mm_castpd_ps (_mm_load_sd ((const double*) (x + i)));
                previa = _mm_add_ps (anterior, _mm_mul_ps (alfa, _mm_sub_ps (v, previa)));
                anterior = v;
                const __m128 z = _mm_add_ps (_mm_mul_ps (r, dcSalida), _mm_sub_ps (previa, dcEntrada));
                dcEntrada = previa;
                dcSalida = z;
            }

            if constexpr (conFiltro)
                for (int j = 0; j < cadenas; ++j)
                    f[j] = _mm256_add_ps (_mm256_mul_ps (f[j], k), c);
        }

        __m256 suma = f[0];
        for (int j = 1; j < cadenas; ++j)
            suma = _mm256_add_ps (suma, f[j]);
        return _mm_cvtss_f32 (dcSalida) + _mm256_cvtss_f32 (suma);
    }

    void CadenaDeSumas (benchmark::State& estado)
    {
        for (auto _ : estado)
            benchmark::DoNotOptimize (cadenaDeSumas (1 << 16));
        estado.counters["ns_por_suma"] = benchmark::Counter ((double) estado.iterations() * (1 << 16),
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    template <bool conDivisiones>
    void Mezcla (benchmark::State& estado)
    {
        for (auto _ : estado)
        {
            mezcla<conDivisiones> (datos.data());
            benchmark::ClobberMemory();
        }
        estado.counters["ns_por_registro"] = benchmark::Counter ((double) estado.iterations() * vectores,
                                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    template <bool conRecursion, bool conFiltro>
    void Recursiones (benchmark::State& estado)
    {
        for (auto _ : estado)
            benchmark::DoNotOptimize (recursiones<conRecursion, conFiltro> (datos.data()));
        estado.counters["ns_por_muestra"] = benchmark::Counter ((double) estado.iterations() * 4 * vectores,
                                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
}

BENCHMARK (CadenaDeSumas);
BENCHMARK (Mezcla<false>)->Name ("Mezcla12");
BENCHMARK (Mezcla<true>)->Name ("Mezcla12MasDosDivisiones");
BENCHMARK (Recursiones<true, false>)->Name ("PasaTodoYDc");
BENCHMARK (Recursiones<false, true>)->Name ("TrabajoDeFiltro20");
BENCHMARK (Recursiones<true, true>)->Name ("PasaTodoYDcConFiltro20");

BENCHMARK_MAIN();
