// The vector shaper against the scalar definition saturar, bit for bit, over the whole
// float range.
#include "AyudasSaturacion.h"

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

using namespace pruebas_saturacion;

namespace
{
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
