#pragma once

// The half-band filter loops, written once for any lane type. Included only by the
// Nucleos*.cpp files, each of which compiles it for its own instruction set: everything
// here has internal linkage, so no copy built for a wider set can be picked by the linker
// for a narrower path.
//
// A lane type C provides: V (one register of floats, or float itself), ancho (floats per
// V), cargar / guardar (unaligned load and store), repetir (broadcast), entrelazar
// (two registers of even and odd samples -> the same samples in order) and desentrelazar
// (the inverse); for the segment kernels at the end, also transponer (ancho registers
// of ancho floats, transposed in place) and conPrimero (a register with lane 0 replaced).
//
// Each lane computes one output sample with the same additions and products, in the same
// order, as a direct convolution would; vectors only run across consecutive outputs, or in
// the segment kernels across segments. So the results do not depend on the lane width or
// the layout, provided the compiler does not fuse the products and sums (these files are
// built with -ffp-contract=off).

#include "engine/NucleosSimd.h"

#include <cstddef>
#include <type_traits>

namespace
{
    // The symmetric taps of R registers of outputs, the pairs in order:
    //   suma[r] = sum_j pares[j] * (en (r, -j) + en (r, j - centro))
    // where en (r, d) loads the input d samples from register r's outputs; each kernel's
    // layout says where that is.
    template <class C, int R, class Cargar>
    inline void sumasSimetricas (const Cargar& en, const FiltroMedio& f, typename C::V (&suma)[(std::size_t) R]) noexcept
    {
        using V = typename C::V;

        {
            const V k = C::repetir (f.pares[0]);
            for (int r = 0; r < R; ++r)
                suma[r] = (en (r, 0) + en (r, -f.centro)) * k;
        }

        for (int j = 1; j < f.numPares; ++j)
        {
            const V k = C::repetir (f.pares[j]);
            for (int r = 0; r < R; ++r)
                suma[r] = suma[r] + (en (r, -j) + en (r, j - f.centro)) * k;
        }
    }

    template <class C, int R>
    inline void subirGrupo (const float* x, float* y, const FiltroMedio& f) noexcept
    {
        using V = typename C::V;
        constexpr int w = C::ancho;

        V suma[(std::size_t) R];
        sumasSimetricas<C, R> ([x] (int r, int d) { return C::cargar (x + r * w + d); }, f, suma);

        const V centro = C::repetir (f.coefCentro);
        const int retardoImpar = (f.centro - 1) / 2;

        for (int r = 0; r < R; ++r)
        {
            V primero, segundo;
            C::entrelazar (suma[r], C::cargar (x + r * w - retardoImpar) * centro, primero, segundo);
            C::guardar (y + 2 * r * w, primero);
            C::guardar (y + 2 * r * w + w, segundo);
        }
    }

    // grupo (R, i) over i = 0, R w, 2 R w, ... while R registers of outputs are left, then
    // the rest in groups of 4 and 2 registers (each tap's broadcast coefficient serves
    // several registers, which is what keeps short blocks cheap), then one at a time,
    // the last perhaps partly past n; the count arrives as an std::integral_constant.
    // minimo: the smallest group (2 where outputs go in pairs of registers).
    template <int R, int w, int minimo = 1, class Grupo>
    inline void porGruposMenguantes (int n, Grupo&& grupo) noexcept
    {
        int i = 0;

        for (; i + R * w <= n; i += R * w)
            grupo (std::integral_constant<int, R>{}, i);

        if constexpr (R > 4)
            for (; i + 4 * w <= n; i += 4 * w)
                grupo (std::integral_constant<int, 4>{}, i);

        if constexpr (R > 2 && minimo <= 2)
            for (; i + 2 * w <= n; i += 2 * w)
                grupo (std::integral_constant<int, 2>{}, i);

        for (; i < n; i += minimo * w)
            grupo (std::integral_constant<int, minimo>{}, i);
    }

    template <class C, int R>
    void subirMitad (const float* entrada, int n, float* salida, const FiltroMedio& f) noexcept
    {
        porGruposMenguantes<R, C::ancho> (n, [&] (auto cuantos, int i)
        {
            subirGrupo<C, decltype (cuantos)::value> (entrada + i, salida + 2 * i, f);
        });
    }

    // R registers of consecutive decimator outputs starting at p and q.
    template <class C, int R>
    inline void bajarGrupo (const float* p, const float* q, const FiltroMedio& f, typename C::V (&suma)[(std::size_t) R]) noexcept
    {
        using V = typename C::V;
        constexpr int w = C::ancho;

        sumasSimetricas<C, R> ([p] (int r, int d) { return C::cargar (p + r * w + d); }, f, suma);

        const V centro = C::repetir (f.coefCentro);
        const int retardoImpar = (f.centro + 1) / 2;

        for (int r = 0; r < R; ++r)
            suma[r] = suma[r] + C::cargar (q + r * w - retardoImpar) * centro;
    }

    template <class C, int R>
    void bajarMitad (const float* p, const float* q, int n, float* salida, const FiltroMedio& f) noexcept
    {
        using V = typename C::V;
        constexpr int w = C::ancho;

        porGruposMenguantes<R, w> (n, [&] (auto cuantos, int i)
        {
            constexpr int G = decltype (cuantos)::value;
            V suma[(std::size_t) G];
            bajarGrupo<C, G> (p + i, q + i, f, suma);
            for (int r = 0; r < G; ++r)
                C::guardar (salida + i + r * w, suma[r]);
        });
    }

    // R is even here: registers are split in pairs.
    template <class C, int R>
    void bajarMitadSeparando (const float* p, const float* q, int n, float* pares, float* impares,
                              const FiltroMedio& f) noexcept
    {
        static_assert (R % 2 == 0, "outputs are split two registers at a time");
        using V = typename C::V;
        constexpr int w = C::ancho;

        auto guardarSeparados = [&] (const V* suma, int cuantos, int i)
        {
            for (int r = 0; r < cuantos; r += 2)
            {
                V par, impar;
                C::desentrelazar (suma[r], suma[r + 1], par, impar);
                C::guardar (pares + i / 2 + r * w / 2, par);
                C::guardar (impares + i / 2 + r * w / 2, impar);
            }
        };

        porGruposMenguantes<R, w, 2> (n, [&] (auto cuantos, int i)
        {
            constexpr int G = decltype (cuantos)::value;
            V suma[(std::size_t) G];
            bajarGrupo<C, G> (p + i, q + i, f, suma);
            guardarSeparados (suma, G, i);
        });
    }

    template <class C>
    void separarFases (const float* entrada, int n, float* pares, float* impares) noexcept
    {
        using V = typename C::V;
        constexpr int w = C::ancho;

        for (int i = 0; i < n; i += 2 * w)
        {
            V par, impar;
            C::desentrelazar (C::cargar (entrada + i), C::cargar (entrada + i + w), par, impar);
            C::guardar (pares + i / 2, par);
            C::guardar (impares + i / 2, impar);
        }
    }

    // --- The segment layout (NucleosSimd.h): vector t is sample t of every segment ---

    // w x w blocks of floats transposed, w rows of block b read from x + b avanceX, one
    // every saltoX floats, and written as w rows to y + b avanceY, one every saltoY.
    template <class C>
    void transponerBloques (const float* x, int saltoX, int avanceX, float* y, int saltoY, int avanceY,
                            int bloques) noexcept
    {
        using V = typename C::V;
        constexpr int w = C::ancho;

        for (int b = 0; b < bloques; ++b)
        {
            V filas[(std::size_t) w];
            for (int l = 0; l < w; ++l)
                filas[l] = C::cargar (x + b * avanceX + l * saltoX);

            C::transponer (filas);

            for (int u = 0; u < w; ++u)
                C::guardar (y + b * avanceY + u * saltoY, filas[u]);
        }
    }

    // Segment l is samples l s .. l s + s - 1 (s = n / w): lane l of vector t is sample
    // l s + t.
    template <class C>
    void aSegmentos (const float* lineal, int n, float* segmentos) noexcept
    {
        constexpr int w = C::ancho;
        transponerBloques<C> (lineal, n / w, w, segmentos, w, w * w, n / (w * w));
    }

    template <class C>
    void deSegmentos (const float* segmentos, int n, float* lineal) noexcept
    {
        constexpr int w = C::ancho;
        transponerBloques<C> (segmentos, w, w * w, lineal, n / w, w, n / (w * w));
    }

    // Each vector whole: one load one float early (its lane 0 is then replaced) and one
    // store, which the filter's load of that vector can take straight from the store queue.
    template <class C>
    void ponerPrefijo (float* x, int paso, int largo, int h, const float* historia) noexcept
    {
        constexpr int w = C::ancho;

        for (int t = -h; t < 0; ++t)
        {
            const auto desplazado = C::cargar (x + (std::ptrdiff_t) paso * (largo + t) * w - 1);
            C::guardar (x + (std::ptrdiff_t) paso * t * w, C::conPrimero (desplazado, historia[h + t]));
        }
    }

    // R consecutive output vectors from t = 0 of x; each lane does subirGrupo's sums.
    template <class C, int R>
    inline void subirSegmentosGrupo (const float* x, float* y, const FiltroMedio& f) noexcept
    {
        using V = typename C::V;
        constexpr int w = C::ancho;
        auto en = [x] (int t) { return C::cargar (x + t * w); };

        V suma[(std::size_t) R];
        sumasSimetricas<C, R> ([en] (int r, int d) { return en (r + d); }, f, suma);

        const V centro = C::repetir (f.coefCentro);
        const int retardoImpar = (f.centro - 1) / 2;

        for (int r = 0; r < R; ++r)
        {
            C::guardar (y + 2 * r * w, suma[r]);
            C::guardar (y + (2 * r + 1) * w, en (r - retardoImpar) * centro);
        }
    }

    // grupo (R, t) over t = 0, R, 2R, ... while R vectors are left, then grupo (1, t) for
    // the rest; the count arrives as an std::integral_constant.
    template <int R, class Grupo>
    inline void porGrupos (int largo, Grupo&& grupo) noexcept
    {
        int t = 0;

        for (; t + R <= largo; t += R)
            grupo (std::integral_constant<int, R>{}, t);

        for (; t < largo; ++t)
            grupo (std::integral_constant<int, 1>{}, t);
    }

    template <class C, int R>
    void subirSegmentos (const float* entrada, int largo, float* salida, const FiltroMedio& f) noexcept
    {
        constexpr int w = C::ancho;
        porGrupos<R> (largo, [&] (auto cuantos, int t)
        {
            subirSegmentosGrupo<C, decltype (cuantos)::value> (entrada + t * w, salida + 2 * t * w, f);
        });
    }

    // R consecutive output vectors from u = 0 of the phases in x; each lane does
    // bajarGrupo's sums.
    template <class C, int R>
    inline void bajarSegmentosGrupo (const float* x, float* y, const FiltroMedio& f) noexcept
    {
        using V = typename C::V;
        constexpr int w = C::ancho;
        auto par = [x] (int u) { return C::cargar (x + 2 * u * w); };
        auto impar = [x] (int u) { return C::cargar (x + (2 * u + 1) * w); };

        V suma[(std::size_t) R];
        sumasSimetricas<C, R> ([par] (int r, int d) { return par (r + d); }, f, suma);

        const V centro = C::repetir (f.coefCentro);
        const int retardoImpar = (f.centro + 1) / 2;

        for (int r = 0; r < R; ++r)
            C::guardar (y + r * w, suma[r] + impar (r - retardoImpar) * centro);
    }

    template <class C, int R>
    void bajarSegmentos (const float* entrada, int largo, float* salida, const FiltroMedio& f) noexcept
    {
        constexpr int w = C::ancho;
        porGrupos<R> (largo, [&] (auto cuantos, int t)
        {
            bajarSegmentosGrupo<C, decltype (cuantos)::value> (entrada + 2 * t * w, salida + t * w, f);
        });
    }
}
