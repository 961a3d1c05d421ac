#pragma once

// tanh of float in vector form that gives, lane by lane, exactly the bits of the scalar
// std::tanh the engine's definition uses (engine/Saturacion.h) with GNU libc up to at
// least 2.36 on x86-64: there tanhf is the SunPro algorithm (tanh through expm1, expm1 by
// reduction to |r| <= ln2 / 2 and a rational approximation, all in float), one plain
// function for every CPU, so one form serves every path. Later releases of the library
// that replace tanhf with a correctly rounded one differ from it by a unit in the last
// place here and there. The shaper's tests compare it with saturar over every float up
// to 40 in magnitude on each path.
//
// Each lane performs the library's float operations one by one, in its order; its
// branches become selections between lanes. The file that includes this must be built
// with -ffp-contract=off: a fused multiply-add rounds once where the library rounds twice.

#include <xsimd/xsimd.hpp>

#include <cstdint>
#include <type_traits>

// Forced inline: the shaper calls tanh twice per register, and only inlined can the two
// evaluations overlap and share the constants.
#if defined(__GNUC__)
 #define TANH_VECTORIAL_ATRIBUTO_EN_LINEA __attribute__ ((always_inline))
 #define TANH_VECTORIAL_EN_LINEA inline TANH_VECTORIAL_ATRIBUTO_EN_LINEA
#else
 #define TANH_VECTORIAL_ATRIBUTO_EN_LINEA
 #define TANH_VECTORIAL_EN_LINEA __forceinline
#endif

// Internal linkage, like the kernels that include this: each instruction set's file gets
// its own copy and no shared symbol another path's code could resolve to.
namespace
{
namespace tanhVectorialDetalle
{
    // The library's constants, bit for bit (its decimal spellings round to these).
    constexpr float ln2Alto = 0x1.62e3p-1f;          // 0x3f317180: t * ln2Alto is exact for the k used here
    constexpr float ln2Bajo = 0x1.2fefa2p-17f;       // 0x3717f7d1
    constexpr float inversoLn2 = 0x1.715476p+0f;     // 0x3fb8aa3b
    constexpr float q1 = -0x1.111112p-5f;            // 0xbd088889
    constexpr float q2 = 0x1.a01a02p-10f;            // 0x3ad00d01
    constexpr float q3 = -0x1.4ce19ap-14f;           // 0xb8a670cd
    constexpr float q4 = 0x1.0cfca8p-18f;            // 0x36867e54
    constexpr float q5 = -0x1.afdb76p-23f;           // 0xb457edbb

    // The library's thresholds on |x|, as floats. It compares the bit patterns as integers;
    // for anything but NaN that orders exactly like comparing the floats, also when
    // subnormals are read as zero (all of these are normal).
    constexpr float medioLn2 = 0x1.62e43p-2f;        // 0x3eb17218: no reduction at or below
    constexpr float unoYMedioLn2 = 0x1.0a2b24p+0f;   // 0x3f851592: k = +-1 below
    constexpr float expm1Diminuto = 0x1p-25f;        // 0x33000000: expm1 (x) = x below
    constexpr float kMenosTres = 0x1.bb9d3cp+0f;     // 0x3fddce9e: the least |a| with k = -3 (a < 0)
    constexpr float tanhDiminuto = 0x1p-55f;         // 0x24000000: tanh (x) = x (1 + x) below
    // The library switches to +-1 at 22; its formula already gives exactly 1 from the float
    // after 0x1.205966p+3 (about 9.011) on, so that is where this one stops computing.
    constexpr float tanhSaturado = 0x1.205968p+3f;

    // What the formulas below need of a vector type, for one xsimd register...
    template <class A> inline auto seleccionar (xsimd::batch_bool<float, A> m, xsimd::batch<float, A> si, xsimd::batch<float, A> no) noexcept { return xsimd::select (m, si, no); }
    template <class A> inline bool todos (xsimd::batch_bool<float, A> m) noexcept    { return xsimd::all (m); }
    template <class A> inline bool alguno (xsimd::batch_bool<float, A> m) noexcept   { return xsimd::any (m); }
    template <class A> inline bool ninguno (xsimd::batch_bool<float, A> m) noexcept  { return xsimd::none (m); }
    template <class A> inline auto absoluto (xsimd::batch<float, A> v) noexcept      { return xsimd::abs (v); }
    template <class A> inline auto esNan (xsimd::batch<float, A> v) noexcept         { return xsimd::isnan (v); }
    // float -> int32 rounding toward zero, and back; the bits of a float as int32, and back.
    template <class A> inline auto truncarAEntero (xsimd::batch<float, A> v) noexcept     { return xsimd::to_int (v); }
    template <class A> inline auto aFlotante (xsimd::batch<std::int32_t, A> v) noexcept   { return xsimd::to_float (v); }
    template <class A> inline auto bitsDe (xsimd::batch<float, A> v) noexcept             { return xsimd::bitwise_cast<xsimd::batch<std::int32_t, A>> (v); }
    template <class A> inline auto flotanteDeBits (xsimd::batch<std::int32_t, A> v) noexcept { return xsimd::bitwise_cast<xsimd::batch<float, A>> (v); }

    // ...and for a pair of them (or a pair of pairs). The tanh's operations form one long
    // chain per register, longer than the processor looks ahead: run on a pair, each
    // operation is issued for both registers back to back, so two chains are in flight
    // where one would leave the units waiting. Every lane still performs its own
    // operations in the library's order.
    template <class T>
    struct Par
    {
        T a, b;

        Par() noexcept = default;
        Par (T primero, T segundo) noexcept : a (primero), b (segundo) {}
        template <class E, class = std::enable_if_t<std::is_arithmetic_v<E>>>
        Par (E x) noexcept : a (x), b (x) {}

        friend Par operator+ (Par x, Par y) noexcept { return { x.a + y.a, x.b + y.b }; }
        friend Par operator- (Par x, Par y) noexcept { return { x.a - y.a, x.b - y.b }; }
        friend Par operator* (Par x, Par y) noexcept { return { x.a * y.a, x.b * y.b }; }
        friend Par operator/ (Par x, Par y) noexcept { return { x.a / y.a, x.b / y.b }; }
        friend Par operator& (Par x, Par y) noexcept { return { x.a & y.a, x.b & y.b }; }
        friend Par operator^ (Par x, Par y) noexcept { return { x.a ^ y.a, x.b ^ y.b }; }
        friend Par operator- (Par x) noexcept        { return { -x.a, -x.b }; }
        friend Par operator<< (Par x, int n) noexcept { return { x.a << n, x.b << n }; }
        friend auto operator< (Par x, Par y) noexcept  { return Par<decltype (x.a < y.a)> { x.a < y.a, x.b < y.b }; }
        friend auto operator<= (Par x, Par y) noexcept { return Par<decltype (x.a <= y.a)> { x.a <= y.a, x.b <= y.b }; }
        friend auto operator>= (Par x, Par y) noexcept { return Par<decltype (x.a >= y.a)> { x.a >= y.a, x.b >= y.b }; }
    };

    template <class M, class T> inline Par<T> seleccionar (Par<M> m, Par<T> si, Par<T> no) noexcept
    {
        return { seleccionar (m.a, si.a, no.a), seleccionar (m.b, si.b, no.b) };
    }
    template <class M> inline bool todos (Par<M> m) noexcept   { return todos (m.a) && todos (m.b); }
    template <class M> inline bool alguno (Par<M> m) noexcept  { return alguno (m.a) || alguno (m.b); }
    template <class M> inline bool ninguno (Par<M> m) noexcept { return ninguno (m.a) && ninguno (m.b); }
    template <class T> inline auto absoluto (Par<T> v) noexcept        { return Par<T> { absoluto (v.a), absoluto (v.b) }; }
    template <class T> inline auto esNan (Par<T> v) noexcept           { return Par<decltype (esNan (v.a))> { esNan (v.a), esNan (v.b) }; }
    template <class T> inline auto truncarAEntero (Par<T> v) noexcept  { return Par<decltype (truncarAEntero (v.a))> { truncarAEntero (v.a), truncarAEntero (v.b) }; }
    template <class T> inline auto aFlotante (Par<T> v) noexcept       { return Par<decltype (aFlotante (v.a))> { aFlotante (v.a), aFlotante (v.b) }; }
    template <class T> inline auto bitsDe (Par<T> v) noexcept          { return Par<decltype (bitsDe (v.a))> { bitsDe (v.a), bitsDe (v.b) }; }
    template <class T> inline auto flotanteDeBits (Par<T> v) noexcept  { return Par<decltype (flotanteDeBits (v.a))> { flotanteDeBits (v.a), flotanteDeBits (v.b) }; }

    // What the two ranges of expm1 below share: the reduced argument r = a - k ln2 (with
    // its rounding error c), the rational approximation's e corrected for c, and d = r - e,
    // from which the library forms most results: its "x - e" is d, its "t - (e - x)" is
    // t + d, the same float. (Written to references: a returned aggregate of register
    // pairs is copied through the general registers by GCC.)
    template <class V>
    TANH_VECTORIAL_EN_LINEA void reducirExpm1 (V a, V kf, V& r, V& e, V& d) noexcept
    {
        // For k = 0 this leaves r = a and c = 0, the unreduced case, where the library's
        // result r - (r e - r2Medios) is this d.
        const V alto = a - kf * V (ln2Alto);
        const V bajo = kf * V (ln2Bajo);
        r = alto - bajo;
        const V c = (alto - r) - bajo;

        const V mitadR = V (0.5f) * r;
        const V r2Medios = r * mitadR;
        const V r1 = V (1.0f) + r2Medios * (V (q1) + r2Medios * (V (q2) + r2Medios * (V (q3) + r2Medios * (V (q4) + r2Medios * V (q5)))));
        const V t = V (3.0f) - r1 * mitadR;
        const V eSinCorregir = r2Medios * ((r1 - t) / (V (6.0f) - r * t));
        e = (r * (eSinCorregir - c) - c) - r2Medios;
        d = r - e;
    }

    template <class V, class I>
    TANH_VECTORIAL_EN_LINEA V conExponente (V y, I k) noexcept
    {
        return flotanteDeBits (bitsDe (y) + (k << 23));
    }

    // expm1 (a) for -2 < a < 0, the arguments of tanh below 1 (a = -2|x|, |a| given).
    template <class V>
    TANH_VECTORIAL_EN_LINEA V expm1Negativo (V a, V absA) noexcept
    {
        // The library's k: 0 up to ln2 / 2, -1 below 1.5 ln2, then a / ln2 - 0.5 truncated
        // in float, which is -2 below kMenosTres and -3 from there to 2. Counted from the
        // thresholds it is off the path to the result.
        const auto sinReducir = absA <= V (medioLn2);
        const auto kMenosUno = absA < V (unoYMedioLn2);
        const V kf = (seleccionar (sinReducir, V (0.0f), V (-1.0f)) + seleccionar (kMenosUno, V (0.0f), V (-1.0f)))
                   + seleccionar (absA < V (kMenosTres), V (0.0f), V (-1.0f));
        const auto k = truncarAEntero (kf);

        V r, e, d;
        reducirExpm1<V> (a, kf, r, e, d);

        // Neighbouring samples nearly always share a range: each result is formed only
        // where some lane needs it, and a selection only where the lanes differ.
        V z;
        if (todos (kMenosUno))
            z = seleccionar (sinReducir, d, V (0.5f) * d - V (0.5f));
        else if (ninguno (kMenosUno))
            z = conExponente (V (1.0f) + d, k) - V (1.0f);
        else
            z = seleccionar (kMenosUno, seleccionar (sinReducir, d, V (0.5f) * d - V (0.5f)),
                             conExponente (V (1.0f) + d, k) - V (1.0f));

        const auto diminuto = absA < V (expm1Diminuto);
        return alguno (diminuto) ? seleccionar (diminuto, a, z) : z;
    }

    // expm1 (a) for 2 <= a < 2 tanhSaturado, the arguments of tanh from 1 on (a = 2|x|):
    // k from 3 to 26, so the library's k > 56 branch is never reached.
    template <class V>
    TANH_VECTORIAL_EN_LINEA V expm1Positivo (V a) noexcept
    {
        const auto k = truncarAEntero (V (inversoLn2) * a + V (0.5f));
        using I = std::remove_const_t<decltype (k)>;
        const V kf = aFlotante (k);
        V r, e, d;
        reducirExpm1<V> (a, kf, r, e, d);

        // k <= 22: (1 - 2^-k) + d; above: (r - (e + 2^-k)) + 1.
        const V dosALaMenosK = flotanteDeBits ((I (0x7f) - k) << 23);
        const V cerca = (V (1.0f) - dosALaMenosK) + d;
        const auto hastaVeintidos = kf <= V (22.0f);
        if (todos (hastaVeintidos))
            return conExponente (cerca, k);

        const V lejos = (r - (e + dosALaMenosK)) + V (1.0f);
        return conExponente (seleccionar (hastaVeintidos, cerca, lejos), k);
    }

    // tanh (|x|) for |x| < 1: -t / (t + 2), t = expm1 (-2|x|).
    template <class V>
    TANH_VECTORIAL_EN_LINEA V tanhBajoUno (V absX) noexcept
    {
        const V t = expm1Negativo<V> (V (-2.0f) * absX, absX + absX);
        return -t / (t + V (2.0f));
    }

    // tanh (|x|) for |x| >= 1: 1 - 2 / (t + 2), t = expm1 (2|x|); 1 from tanhSaturado on.
    template <class V>
    TANH_VECTORIAL_EN_LINEA V tanhDesdeUno (V absX) noexcept
    {
        const V t = expm1Positivo<V> (absX + absX);
        const V z = V (1.0f) - V (2.0f) / (t + V (2.0f));
        const auto saturado = absX >= V (tanhSaturado);
        return alguno (saturado) ? seleccionar (saturado, V (1.0f), z) : z;
    }
}

// V: one xsimd register of floats, or a tanhVectorialDetalle::Par of them.
template <class V>
TANH_VECTORIAL_EN_LINEA V tanhVectorial (V x) noexcept
{
    using namespace tanhVectorialDetalle;

    const V absX = absoluto (x);

    // The library's two formulas, each only where a lane needs it: neighbouring samples
    // are nearly always on the same side of 1. Heavily driven registers are all +-1.
    const auto bajoUno = absX < V (1.0f);
    V z;
    if (todos (bajoUno))
        z = tanhBajoUno<V> (absX);
    else if (todos (absX >= V (tanhSaturado)))
        z = V (1.0f);
    else if (ninguno (bajoUno))
        z = tanhDesdeUno<V> (absX);
    else
        z = seleccionar (bajoUno, tanhBajoUno<V> (absX), tanhDesdeUno<V> (absX));

    // The sign of x back on; tiny x (zeros and subnormals included) is returned as
    // x (1 + x) like the library, NaN as a quiet NaN with its payload. Both are rare:
    // one comparison (false for NaN) rules them out for the whole register.
    const V conSigno = z ^ (x & V (-0.0f));
    if (todos (absX >= V (tanhDiminuto)))
        return conSigno;

    const V resultado = seleccionar (absX < V (tanhDiminuto), x * (V (1.0f) + x), conSigno);
    return seleccionar (esNan (x), x + x, resultado);
}
}
