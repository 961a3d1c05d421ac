// The vector shaper against the scalar definition saturar, bit for bit, over the whole
// float range.
#include "engine/Saturacion.h"
#include "engine/SaturacionVectorial.h"

#include "AyudasRutas.h"
#include "Estres.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <thread>
#include <vector>

namespace
{
    // The vector paths evaluate tanh with the operations of GNU libc's tanhf, so against a
    // scalar saturar built on that library they must give the same bits. Elsewhere std::tanh
    // is another library's, and where this file's saturar may be compiled with fused
    // multiply-adds it rounds differently: a few units in the last place of values up to 1.25.
   #if defined(__GLIBC__) && ! defined(__FP_FAST_FMAF)
    constexpr bool mismosBits = true;
   #else
    constexpr bool mismosBits = false;
   #endif
    constexpr float toleranciaOtraBiblioteca = 4.0e-7f;

    float desdeBits (std::uint32_t bits)
    {
        float f;
        std::memcpy (&f, &bits, sizeof f);
        return f;
    }

    std::uint32_t bitsDe (float f)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &f, sizeof bits);
        return bits;
    }

    // The path's value against saturar's: the same bits (NaN with the same payload), or
    // close enough where the scalar tanh is not the one the vector paths replicate.
    bool coincide (float vectorial, float escalar)
    {
        if (bitsDe (vectorial) == bitsDe (escalar))
            return true;

        if (mismosBits)
            return false;

        return std::isfinite (vectorial) && std::abs (vectorial - escalar) <= toleranciaOtraBiblioteca;
    }

    std::string describir (float x)
    {
        char texto[64];
        std::snprintf (texto, sizeof texto, "%.9g (0x%08x)", (double) x, (unsigned) bitsDe (x));
        return texto;
    }

    // Every y[i] against saturar (x[i], caracterDe (i)); the largest finite difference is
    // kept in `peor`. Stops at the first mismatch and says where.
    ::testing::AssertionResult igualQueSaturar (const std::vector<float>& x, const std::vector<float>& y,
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
    std::int64_t ulps (float a, float b)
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
    std::vector<float> entradasDePrueba (std::uint32_t paso)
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

    std::vector<float> caracteresDePrueba()
    {
        std::vector<float> c;
        for (int i = 0; i <= 100; ++i)
            c.push_back ((float) i / 100.0f);

        // The pivot and its neighbours: the half is chosen with c <= 0.5.
        c.push_back (std::nextafter (0.5f, 0.0f));
        c.push_back (std::nextafter (0.5f, 1.0f));
        return c;
    }

    class SaturacionVectorialPorRuta : public ::testing::TestWithParam<RutaSimd>
    {
    };

    std::string nombrePorRuta (const ::testing::TestParamInfo<RutaSimd>& info)
    {
        return nombreDePrueba (info.param);
    }
}

TEST_P (SaturacionVectorialPorRuta, IgualQueSaturarEnTodoElRango)
{
    BRASKO_SALTAR_SI_NO_DISPONIBLE (GetParam());
    const SaturacionVectorial saturacion (GetParam());
    const auto x = entradasDePrueba (estres::paso (4099));
    float peor = 0.0f;

    for (const float c : caracteresDePrueba())
    {
        auto y = x;
        saturacion.saturarBloque (y.data(), (int) y.size(), 1.0f, c);
        ASSERT_TRUE (igualQueSaturar (x, y, [c] (size_t) { return c; }, peor));
    }

    std::printf ("  [%s] steady shaper: max |vector - saturar| = %.3g\n", nombreRuta (GetParam()), (double) peor);
}

namespace
{
   #if defined(__OPTIMIZE__)
    constexpr std::uint32_t pasoExhaustivo = 1;
   #else
    constexpr std::uint32_t pasoExhaustivo = 1021;
   #endif
    constexpr std::uint32_t limiteExhaustivo = 0x42200000;   // 40.0f
    constexpr std::uint32_t tramoExhaustivo = 1u << 16;      // x per stretch, per sign

    struct ResultadoBarrido
    {
        std::uint64_t comparados = 0;
        std::vector<std::uint64_t> distintos;
        std::vector<std::string> primeros;
    };

    // The stretch of floats from the bits inicio on, each with both signs.
    void llenarTramo (std::uint64_t inicio, std::vector<float>& x)
    {
        x.clear();
        for (std::uint64_t bits = inicio; bits <= limiteExhaustivo && bits < inicio + (std::uint64_t) tramoExhaustivo * pasoExhaustivo;
             bits += pasoExhaustivo)
        {
            x.push_back (desdeBits ((std::uint32_t) bits));
            x.push_back (-desdeBits ((std::uint32_t) bits));
        }
    }

    // One stretch through every path against saturar's values; the first three that
    // differ on each path are kept for the report.
    void compararTramo (const std::vector<RutaSimd>& rutas, const std::vector<float>& x, const std::vector<float>& esperado,
                        float c, std::vector<float>& y, ResultadoBarrido& r)
    {
        for (size_t k = 0; k < rutas.size(); ++k)
        {
            y = x;
            SaturacionVectorial (rutas[k]).saturarBloque (y.data(), (int) y.size(), 1.0f, c);

            for (size_t i = 0; i < x.size(); ++i)
                if (! coincide (y[i], esperado[i]) && r.distintos[k]++ < 3)
                    r.primeros.push_back (std::string (nombreRuta (rutas[k])) + ": x = " + describir (x[i])
                                          + ", c = " + std::to_string (c) + ": " + describir (y[i])
                                          + " instead of " + describir (esperado[i]));
        }
    }

    // Every saltoTramos-th stretch from primerTramo on.
    void barrer (const std::vector<RutaSimd>& rutas, const std::vector<float>& caracteres, std::uint32_t primerTramo,
                 std::uint32_t saltoTramos, ResultadoBarrido& r)
    {
        constexpr std::uint64_t largo = (std::uint64_t) tramoExhaustivo * pasoExhaustivo;
        r.distintos.assign (rutas.size(), 0);
        std::vector<float> x, esperado, y;

        for (std::uint64_t inicio = primerTramo * largo; inicio <= limiteExhaustivo; inicio += saltoTramos * largo)
        {
            llenarTramo (inicio, x);

            const auto numeroTramo = (size_t) (inicio / largo);
            const float c = numeroTramo % 2 == 0 ? 0.0f : caracteres[(numeroTramo / 2) % caracteres.size()];

            esperado.resize (x.size());
            for (size_t i = 0; i < x.size(); ++i)
                esperado[i] = saturar (x[i], c);

            compararTramo (rutas, x, esperado, c, y, r);
            r.comparados += x.size();
        }
    }
}

// Every float with |x| <= 40 (beyond that every tanh is +-1), on every path this CPU runs,
// against saturar bit for bit. The character changes from one stretch of 2^16 floats to the
// next: every other stretch at 0, where the curve is tanh (x) itself and all of its bits
// show, the others through the list of both halves. In builds without optimisation (the
// sanitizer stage) a stride keeps the run short.
TEST (SaturacionVectorialExhaustiva, CadaFloatHasta40IgualBitABitQueSaturar)
{
    std::vector<RutaSimd> rutas;
    for (const auto ruta : todasLasRutas)
        if (ruta != RutaSimd::escalar && rutaDisponible (ruta))
            rutas.push_back (ruta);

    if (rutas.empty())
        GTEST_SKIP() << "no vector path is compiled in or supported here";

    const auto caracteres = caracteresDePrueba();

    // Every other stretch each, on two threads: saturar costs about 20 ns a call.
    ResultadoBarrido resultados[2];
    std::thread otro ([&] { barrer (rutas, caracteres, 1u, 2u, resultados[1]); });
    barrer (rutas, caracteres, 0u, 2u, resultados[0]);
    otro.join();

    const auto comparados = resultados[0].comparados + resultados[1].comparados;
    for (size_t k = 0; k < rutas.size(); ++k)
    {
        const auto distintos = resultados[0].distintos[k] + resultados[1].distintos[k];
        EXPECT_EQ (distintos, 0u) << nombreRuta (rutas[k]) << ": " << distintos << " of " << comparados << " values differ";
        std::printf ("  [%s] %s float with |x| <= 40: %llu of %llu differ from saturar\n",
                     nombreRuta (rutas[k]), pasoExhaustivo == 1 ? "every" : "a stride of every 1021st",
                     (unsigned long long) distintos, (unsigned long long) comparados);
    }

    for (const auto& r : resultados)
        for (const auto& texto : r.primeros)
            ADD_FAILURE() << texto;
}

// With flush-to-zero and denormals-are-zero on, as the engine runs: subnormal and tiny
// inputs, and tiny products, must still give saturar's bits.
TEST_P (SaturacionVectorialPorRuta, IgualQueSaturarSinSubnormales)
{
    BRASKO_SALTAR_SI_NO_DISPONIBLE (GetParam());
    const juce::ScopedNoDenormals sinSubnormales;
    const SaturacionVectorial saturacion (GetParam());

    // Every 7th subnormal and float of the lowest normal binade (where products with the
    // crossfade weights fall below it), then every 4099th up to 1.
    const auto pasoBajo = estres::paso (7), pasoAlto = estres::paso (4099);
    std::vector<float> x;
    for (std::uint32_t bits = 0; bits <= 0x3f800000; bits += bits < 0x01000000 ? pasoBajo : pasoAlto)
    {
        x.push_back (desdeBits (bits));
        x.push_back (-desdeBits (bits));
    }

    for (const float c : { 0.0f, 0.05f, 0.5f, 0.75f, 1.0f })
    {
        auto y = x;
        saturacion.saturarBloque (y.data(), (int) y.size(), 1.0f, c);
        float peor = 0.0f;
        ASSERT_TRUE (igualQueSaturar (x, y, [c] (size_t) { return c; }, peor));
    }
}

// At character 0 the curve is tanh itself: its error against the correctly rounded value
// over every 61st float up to 40, where float tanh reaches 1.
TEST_P (SaturacionVectorialPorRuta, TanhAUnosPocosUlp)
{
    BRASKO_SALTAR_SI_NO_DISPONIBLE (GetParam());
    const SaturacionVectorial saturacion (GetParam());
    const auto limite = (std::uint32_t) 0x42200000;   // 40.0f

    std::vector<float> x;
    const auto paso = estres::paso (61);
    for (std::uint32_t bits = 0; bits <= limite; bits += paso)
        x.push_back (desdeBits (bits));

    auto y = x;
    saturacion.saturarBloque (y.data(), (int) y.size(), 1.0f, 0.0f);

    std::int64_t peor = 0;
    for (size_t i = 0; i < x.size(); ++i)
    {
        const float exacto = (float) std::tanh ((double) x[i]);
        const auto error = ulps (y[i], exacto);
        if (error > 2)
            FAIL() << "tanh (" << x[i] << "): " << y[i] << " instead of " << exacto;

        peor = std::max (peor, error);
    }

    std::printf ("  [%s] tanh: max error %lld ulp\n", nombreRuta (GetParam()), (long long) peor);
}

// g[j] and c[j] serve samples 4j .. 4j + 3 and nothing else; the sample after the block
// is left alone. Random controls, both halves, every length from 1 to 40 host samples.
TEST_P (SaturacionVectorialPorRuta, RampaUsaCadaValorParaCuatroMuestras)
{
    BRASKO_SALTAR_SI_NO_DISPONIBLE (GetParam());
    const SaturacionVectorial saturacion (GetParam());
    std::mt19937 azar (42);
    std::uniform_real_distribution<float> muestra (-1.0f, 1.0f), drive (1.0f, 31.62f), caracter (0.0f, 1.0f);

    for (int hosts = 1; hosts <= 40; ++hosts)
    {
        std::vector<float> g ((size_t) hosts), c ((size_t) hosts), m (4 * (size_t) hosts + 1);
        for (auto& v : g) v = drive (azar);
        for (auto& v : c) v = caracter (azar);
        for (auto& v : m) v = muestra (azar);

        const float centinela = m.back();
        auto y = m;
        saturacion.saturarBloqueRampa (y.data(), hosts, g.data(), c.data());

        for (int i = 0; i < 4 * hosts; ++i)
        {
            const float esperado = saturar (g[(size_t) i / 4] * m[(size_t) i], c[(size_t) i / 4]);
            ASSERT_TRUE (coincide (y[(size_t) i], esperado))
                << "sample " << i << " of " << 4 * hosts << ": " << describir (y[(size_t) i]) << " instead of "
                << describir (esperado);
        }

        EXPECT_EQ (y.back(), centinela) << "the sample after " << hosts << " host samples was written";
    }
}

// The ramp shaper over the whole range too, both halves within one register.
TEST_P (SaturacionVectorialPorRuta, RampaIgualQueSaturarEnTodoElRango)
{
    BRASKO_SALTAR_SI_NO_DISPONIBLE (GetParam());
    const SaturacionVectorial saturacion (GetParam());
    auto x = entradasDePrueba (estres::paso (97));
    x.resize (x.size() / 4 * 4);
    const int hosts = (int) x.size() / 4;
    const auto lista = caracteresDePrueba();

    std::vector<float> g ((size_t) hosts, 1.0f), c ((size_t) hosts);
    for (int j = 0; j < hosts; ++j)
        c[(size_t) j] = lista[(size_t) j % lista.size()];

    auto y = x;
    saturacion.saturarBloqueRampa (y.data(), hosts, g.data(), c.data());

    float peor = 0.0f;
    ASSERT_TRUE (igualQueSaturar (x, y, [&c] (size_t i) { return c[i / 4]; }, peor));

    std::printf ("  [%s] ramp shaper: max |vector - saturar| = %.3g\n", nombreRuta (GetParam()), (double) peor);
}

// Every length, so each register width meets a partial last register; nothing past the
// end is touched.
TEST_P (SaturacionVectorialPorRuta, BloquesDeCualquierLargo)
{
    BRASKO_SALTAR_SI_NO_DISPONIBLE (GetParam());
    const SaturacionVectorial saturacion (GetParam());

    for (int total = 0; total <= 70; ++total)
        for (const float c : { 0.3f, 0.8f })
        {
            std::vector<float> m ((size_t) total + 1);
            for (int i = 0; i <= total; ++i)
                m[(size_t) i] = 0.9f * std::sin (0.37f * (float) i);

            auto y = m;
            saturacion.saturarBloque (y.data(), total, 3.98f, c);

            for (int i = 0; i < total; ++i)
                ASSERT_TRUE (coincide (y[(size_t) i], saturar (3.98f * m[(size_t) i], c)))
                    << "length " << total << ", sample " << i;

            EXPECT_EQ (y.back(), m.back()) << "length " << total << " wrote past its end";
        }
}

INSTANTIATE_TEST_SUITE_P (SaturacionVectorial, SaturacionVectorialPorRuta, ::testing::ValuesIn (todasLasRutas), nombrePorRuta);
