#pragma once

// Shared by the vector shaper's tests: saturar's bits, the inputs and characters they
// sweep, and how a difference is told.
#include "engine/Saturacion.h"
#include "engine/SaturacionVectorial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace pruebas_saturacion
{
    // The vector paths evaluate tanh with the operations of GNU libc's tanhf, so against a
    // scalar saturar built on that library they must give the same bits. Elsewhere std::tanh
    // is another library's, and where the tests' saturar may be compiled with fused
    // multiply-adds it rounds differently: a few units in the last place of values up to 1.25.
   #if defined(__GLIBC__) && ! defined(__FP_FAST_FMAF)
    constexpr bool mismosBits = true;
   #else
    constexpr bool mismosBits = false;
   #endif
    constexpr float toleranciaOtraBiblioteca = 4.0e-7f;

    inline float desdeBits (std::uint32_t bits)
    {
        float f;
        std::memcpy (&f, &bits, sizeof f);
        return f;
    }

    inline std::uint32_t bitsDe (float f)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &f, sizeof bits);
        return bits;
    }

    // The path's value against saturar's: the same bits (NaN with the same payload), or
    // close enough where the scalar tanh is not the one the vector paths replicate.
    inline bool coincide (float vectorial, float escalar)
    {
        if (bitsDe (vectorial) == bitsDe (escalar))
            return true;

        if (mismosBits)
            return false;

        return std::isfinite (vectorial) && std::abs (vectorial - escalar) <= toleranciaOtraBiblioteca;
    }

    inline std::string describir (float x)
    {
        char texto[64];
        std::snprintf (texto, sizeof texto, "%.9g (0x%08x)", (double) x, (unsigned) bitsDe (x));
        return texto;
    }

    // Every y[i] against saturar (x[i], caracterDe (i)); the largest finite difference is
    // kept in `peor`. Stops at the first mismatch and says where.
    inline ::testing::AssertionResult igualQueSaturar (const std::vector<float>& x, const std::vector<float>& y,
                                                const std::function<float (size_t)>& caracterDe, float& peor)
    {
        for (size_t i = 0; i < x.size(); ++i)
        {
            const float c = caracterDe (i);
            const float esperado = saturar (x[i], c);

            if (! coincide (y[i], esperado))
                return ::testing::AssertionFailure() << "x = " << describir (x[i]) << ", c = " << c << ": "
                                                     << describir (y[i]) << " instead of " << describir (esperado);

            if (std::isfinite (esperado))
                peor = std::max (peor, std::abs (y[i] - esperado));
        }

        return ::testing::AssertionSuccess();
    }

    // Distance in representable floats.
    inline std::int64_t ulps (float a, float b)
    {
        auto orden = [] (float f)
        {
            std::int32_t i;
            std::memcpy (&i, &f, sizeof i);
            return i < 0 ? (std::int64_t) std::numeric_limits<std::int32_t>::min() - i : (std::int64_t) i;
        };

        return std::llabs (orden (a) - orden (b));
    }

    // Every paso-th float from 0 up to 64 with both signs, and the values that must not
    // break anything: zeros, subnormals, the largest floats, infinities, NaN.
    inline std::vector<float> entradasDePrueba (std::uint32_t paso)
    {
        std::vector<float> x;
        const auto limite = (std::uint32_t) 0x42800000;   // 64.0f

        for (std::uint32_t bits = 0; bits <= limite; bits += paso)
        {
            x.push_back (desdeBits (bits));
            x.push_back (-desdeBits (bits));
        }

        const float inf = std::numeric_limits<float>::infinity();
        for (const float v : { 0.0f, 1.0e-40f, 1.0e-30f, 0.25f, 1.0f, 100.0f, 1.0e4f, 1.0e30f,
                               std::numeric_limits<float>::max(), inf, std::numeric_limits<float>::quiet_NaN() })
        {
            x.push_back (v);
            x.push_back (-v);
        }

        return x;
    }

    inline std::vector<float> caracteresDePrueba()
    {
        std::vector<float> c;
        for (int i = 0; i <= 100; ++i)
            c.push_back ((float) i / 100.0f);

        // The pivot and its neighbours: the half is chosen with c <= 0.5.
        c.push_back (std::nextafter (0.5f, 0.0f));
        c.push_back (std::nextafter (0.5f, 1.0f));
        return c;
    }
}
