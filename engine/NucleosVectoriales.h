#pragma once

// The kernels for one xsimd architecture A: the filter loops of NucleosFiltro.h on
// xsimd registers, and the vector form of the waveshaper. Included by exactly one
// Nucleos*.cpp per architecture, compiled with that architecture's flags.

#include "engine/NucleosFiltro.h"
#include "engine/TanhVectorial.h"

#include <xsimd/xsimd.hpp>

#include <immintrin.h>

namespace
{
    template <class A>
    struct CarrilXsimd
    {
        using V = xsimd::batch<float, A>;
        static constexpr int ancho = (int) V::size;

        static V cargar (const float* p) noexcept        { return V::load_unaligned (p); }
        static void guardar (float* p, V v) noexcept     { v.store_unaligned (p); }
        static V repetir (float x) noexcept              { return V (x); }

        // v with lane 0 replaced by x.
        static V conPrimero (V v, float x) noexcept
        {
            static_assert (ancho == 8, "the segment layout is built for 256-bit registers only");
            return V (_mm256_blend_ps (v, _mm256_set1_ps (x), 1));
        }

        static void entrelazar (V pares, V impares, V& primero, V& segundo) noexcept
        {
            if constexpr (ancho == 4)
            {
                primero = V (_mm_unpacklo_ps (pares, impares));
                segundo = V (_mm_unpackhi_ps (pares, impares));
            }
            else if constexpr (ancho == 8)
            {
                // unpack works inside each 128-bit half; the permute puts the halves in order.
                const __m256 bajo = _mm256_unpacklo_ps (pares, impares);
                const __m256 alto = _mm256_unpackhi_ps (pares, impares);
                primero = V (_mm256_permute2f128_ps (bajo, alto, 0x20));
                segundo = V (_mm256_permute2f128_ps (bajo, alto, 0x31));
            }
            else
            {
                static_assert (ancho == 16, "no interleave for this register width");
                const __m512i indicesPrimero = _mm512_setr_epi32 (0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
                const __m512i indicesSegundo = _mm512_setr_epi32 (8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
                primero = V (_mm512_permutex2var_ps (pares, indicesPrimero, impares));
                segundo = V (_mm512_permutex2var_ps (pares, indicesSegundo, impares));
            }
        }

        // Eight registers of eight floats, transposed in place: pairs of rows interleaved,
        // then pairs of pairs, then the 128-bit halves put together.
        static void transponer (V (&f)[(std::size_t) ancho]) noexcept
        {
            static_assert (ancho == 8, "the segment layout is built for 256-bit registers only");
            __m256 p[8], q[8];

            for (int i = 0; i < 8; i += 2)
            {
                p[i] = _mm256_unpacklo_ps (f[i], f[i + 1]);
                p[i + 1] = _mm256_unpackhi_ps (f[i], f[i + 1]);
            }

            for (int i = 0; i < 8; i += 4)
            {
                q[i] = _mm256_shuffle_ps (p[i], p[i + 2], _MM_SHUFFLE (1, 0, 1, 0));
                q[i + 1] = _mm256_shuffle_ps (p[i], p[i + 2], _MM_SHUFFLE (3, 2, 3, 2));
                q[i + 2] = _mm256_shuffle_ps (p[i + 1], p[i + 3], _MM_SHUFFLE (1, 0, 1, 0));
                q[i + 3] = _mm256_shuffle_ps (p[i + 1], p[i + 3], _MM_SHUFFLE (3, 2, 3, 2));
            }

            for (int i = 0; i < 4; ++i)
            {
                f[i] = V (_mm256_permute2f128_ps (q[i], q[i + 4], 0x20));
                f[i + 4] = V (_mm256_permute2f128_ps (q[i], q[i + 4], 0x31));
            }
        }

        static void desentrelazar (V a, V b, V& pares, V& impares) noexcept
        {
            if constexpr (ancho == 4)
            {
                pares = V (_mm_shuffle_ps (a, b, _MM_SHUFFLE (2, 0, 2, 0)));
                impares = V (_mm_shuffle_ps (a, b, _MM_SHUFFLE (3, 1, 3, 1)));
            }
            else if constexpr (ancho == 8)
            {
                // shuffle picks within each 128-bit half; the 64-bit permute restores the order.
                const __m256 p = _mm256_shuffle_ps (a, b, _MM_SHUFFLE (2, 0, 2, 0));
                const __m256 q = _mm256_shuffle_ps (a, b, _MM_SHUFFLE (3, 1, 3, 1));
                pares = V (_mm256_castpd_ps (_mm256_permute4x64_pd (_mm256_castps_pd (p), _MM_SHUFFLE (3, 1, 2, 0))));
                impares = V (_mm256_castpd_ps (_mm256_permute4x64_pd (_mm256_castps_pd (q), _MM_SHUFFLE (3, 1, 2, 0))));
            }
            else
            {
                static_assert (ancho == 16, "no deinterleave for this register width");
                const __m512i indicesPares = _mm512_setr_epi32 (0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
                const __m512i indicesImpares = _mm512_setr_epi32 (1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
                pares = V (_mm512_permutex2var_ps (a, indicesPares, b));
                impares = V (_mm512_permutex2var_ps (a, indicesImpares, b));
            }
        }
    };

    // The shaper's constant, as float like the scalar definition's.
    constexpr float tanhSesgoVectorial = 0.24491866f;                  // tanh (0.25)

    // The scalar definition's clip, NaN passed through as it does: the processor's max
    // and min return their second operand when the comparison fails, so x itself for NaN
    // (and -0 stays -0).
    template <class V>
    inline V limitar (V x) noexcept
    {
        return xsimd::min (V (1.0f), xsimd::max (V (-1.0f), x));
    }

    template <class V>
    inline tanhVectorialDetalle::Par<V> limitar (tanhVectorialDetalle::Par<V> x) noexcept
    {
        return { limitar (x.a), limitar (x.b) };
    }

    // The curves of engine/Saturacion.h with the same float operations in the same order
    // and tanhVectorial for std::tanh, so every lane gives saturar's bits.
    template <class V>
    TANH_VECTORIAL_EN_LINEA V curvaCalidaVectorial (V x) noexcept
    {
        return tanhVectorial (x + V (0.25f)) - V (tanhSesgoVectorial);
    }

    // First half of the control, k = 2c: (1 - k) tanh (x) + curvaCalida (x) k.
    template <class V>
    TANH_VECTORIAL_EN_LINEA V mitadSuave (V x, V k, V unoMenosK) noexcept
    {
        return unoMenosK * tanhVectorial (x) + curvaCalidaVectorial (x) * k;
    }

    // Second half, b = (c - 0.5) * 2: (1 - b) curvaCalida (x) + clip (x) b.
    template <class V>
    TANH_VECTORIAL_EN_LINEA V mitadDura (V x, V b, V unoMenosB) noexcept
    {
        return unoMenosB * curvaCalidaVectorial (x) + limitar (x) * b;
    }

    // Per lane, the half saturar picks for that lane's c. tanh (x) only serves the first
    // half: it is skipped when no lane is in it.
    template <class V>
    TANH_VECTORIAL_EN_LINEA V mitadSegunCaracter (V x, V c) noexcept
    {
        const V calida = curvaCalidaVectorial (x);
        const auto enMitadSuave = c <= V (0.5f);
        const V b = (c - V (0.5f)) * V (2.0f);
        const V dura = (V (1.0f) - b) * calida + limitar (x) * b;

        if (! xsimd::any (enMitadSuave))
            return dura;

        const V k = V (2.0f) * c;
        const V suave = (V (1.0f) - k) * tanhVectorial (x) + calida * k;
        return xsimd::select (enMitadSuave, suave, dura);
    }

    template <class A>
    void saturarConstanteVectorial (float* m, int total, float g, float c) noexcept
    {
        using V = xsimd::batch<float, A>;
        constexpr int w = (int) V::size;

        // Four registers at a time (a pair of pairs, see Par): measured, four chains in
        // flight run the curve about a quarter faster than one, and eight no faster than
        // four once the filters run beside it. What is left goes one register at a time.
        using Par = tanhVectorialDetalle::Par<V>;
        using Cuatro = tanhVectorialDetalle::Par<Par>;

        auto recorrer = [&] (auto&& curva)
        {
            const V gv (g);
            int i = 0;

            auto cargarPar = [&] (int j) { return Par (gv * V::load_unaligned (m + j), gv * V::load_unaligned (m + j + w)); };
            auto guardarPar = [&] (int j, Par y)
            {
                y.a.store_unaligned (m + j);
                y.b.store_unaligned (m + j + w);
            };

            for (; i + 4 * w <= total; i += 4 * w)
            {
                const Cuatro y = curva (Cuatro (cargarPar (i), cargarPar (i + 2 * w)));
                guardarPar (i, y.a);
                guardarPar (i + 2 * w, y.b);
            }

            for (; i + w <= total; i += w)
                curva (gv * V::load_unaligned (m + i)).store_unaligned (m + i);

            if (i < total)
            {
                alignas (64) float resto[(std::size_t) w] = {};
                for (int k = i; k < total; ++k)
                    resto[k - i] = m[k];

                curva (gv * V::load_aligned (resto)).store_aligned (resto);

                for (int k = i; k < total; ++k)
                    m[k] = resto[k - i];
            }
        };

        if (c <= 0.5f)
        {
            const float k = 2.0f * c, unoMenosK = 1.0f - 2.0f * c;
            recorrer ([&] (auto x) TANH_VECTORIAL_ATRIBUTO_EN_LINEA { using T = decltype (x); return mitadSuave (x, T (k), T (unoMenosK)); });
        }
        else
        {
            const float b = (c - 0.5f) * 2.0f, unoMenosB = 1.0f - b;
            recorrer ([&] (auto x) TANH_VECTORIAL_ATRIBUTO_EN_LINEA { using T = decltype (x); return mitadDura (x, T (b), T (unoMenosB)); });
        }
    }

    template <class A>
    void saturarRampaVectorial (float* m, int muestrasHost, const float* g, const float* c) noexcept
    {
        using V = xsimd::batch<float, A>;
        constexpr int w = (int) V::size;
        constexpr int hostPorVector = w / 4;
        static_assert (w % 4 == 0, "a register holds whole host samples");

        const int total = 4 * muestrasHost;
        alignas (64) float gv[(std::size_t) w], cv[(std::size_t) w];

        auto expandir = [&] (int primerHost, int hosts)
        {
            for (int h = 0; h < hostPorVector; ++h)
            {
                const int fuente = primerHost + (h < hosts ? h : hosts - 1);
                for (int k = 0; k < 4; ++k)
                {
                    gv[4 * h + k] = g[fuente];
                    cv[4 * h + k] = c[fuente];
                }
            }
        };

        int i = 0;

        for (; i + w <= total; i += w)
        {
            expandir (i / 4, hostPorVector);
            const V x = V::load_aligned (gv) * V::load_unaligned (m + i);
            mitadSegunCaracter (x, V::load_aligned (cv)).store_unaligned (m + i);
        }

        if (i < total)
        {
            alignas (64) float resto[(std::size_t) w] = {};
            for (int k = i; k < total; ++k)
                resto[k - i] = m[k];

            expandir (i / 4, (total - i) / 4);
            const V x = V::load_aligned (gv) * V::load_aligned (resto);
            mitadSegunCaracter (x, V::load_aligned (cv)).store_aligned (resto);

            for (int k = i; k < total; ++k)
                m[k] = resto[k - i];
        }
    }

    // Registers of outputs the filter loops keep in flight: enough independent sums to
    // hide the adder's latency without running out of registers. conSegmentos: whether the
    // path gets the segment layout's kernels too.
    template <class A, int R, bool conSegmentos>
    constexpr NucleosSimd tablaNucleos() noexcept
    {
        using C = CarrilXsimd<A>;
        NucleosSimd tabla { &subirMitad<C, R>, &separarFases<C>, &bajarMitad<C, R>, &bajarMitadSeparando<C, R>,
                            &saturarConstanteVectorial<A>, &saturarRampaVectorial<A>,
                            0, nullptr, nullptr, nullptr, nullptr, nullptr };

        if constexpr (conSegmentos)
        {
            tabla.anchoSegmentos = C::ancho;
            tabla.aSegmentos = &aSegmentos<C>;
            tabla.deSegmentos = &deSegmentos<C>;
            tabla.ponerPrefijo = &ponerPrefijo<C>;
            tabla.subirSegmentos = &subirSegmentos<C, R>;
            tabla.bajarSegmentos = &bajarSegmentos<C, R>;
        }

        return tabla;
    }
}
