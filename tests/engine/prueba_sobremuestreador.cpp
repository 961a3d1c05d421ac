// Our 4x sampler and vector shaper against the framework's chain: Oversampling (2
// stages, half-band equiripple FIR, maximum quality, integer latency) around the scalar
// saturar, g and c advanced once per host sample.
#include "engine/Saturacion.h"
#include "engine/SaturacionVectorial.h"
#include "engine/Sobremuestreador.h"

#include "AyudasRutas.h"
#include "CadenaReferencia.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace
{
    using Canales = std::vector<std::vector<float>>;

    constexpr double frecuencia = 48000.0;

    // Where the build can fuse products and sums in hardware, the framework's own loops
    // may be compiled with fused operations and round differently from ours.
   #if defined(__FP_FAST_FMAF)
    constexpr float toleranciaIdentidad = 2.0e-7f;
   #else
    constexpr float toleranciaIdentidad = 0.0f;
   #endif

    // With the shaper: its vector paths replicate GNU libc's tanhf operation for operation,
    // so with that library the whole wet signal is the framework chain's, sample for sample.
    // With another library, or where this file's saturar may be fused, the two curves
    // differ by a few units in the last place.
   #if defined(__GLIBC__) && ! defined(__FP_FAST_FMAF)
    constexpr float toleranciaCadena = 0.0f;
   #else
    constexpr float toleranciaCadena = 1.0e-6f;
   #endif

    // Kick-like decaying sine sweeps (some loud enough to clip), a partial near the top of
    // the band and noise, limited to full scale.
    Canales senalDePrueba (int canales, int n, unsigned semilla)
    {
        std::mt19937 azar (semilla);
        std::uniform_real_distribution<float> ruido (-1.0f, 1.0f);
        const float amplitudes[] = { 1.0f, 0.55f, 1.4f, 0.2f };
        Canales s ((size_t) canales, std::vector<float> ((size_t) n));

        for (int ch = 0; ch < canales; ++ch)
        {
            double fase = 0.0;

            for (int i = 0; i < n; ++i)
            {
                const int desplazado = i + 211 * ch;
                const int golpe = desplazado / 2750;
                const double t = desplazado % 2750;

                if (t == 0.0)
                    fase = 0.0;

                fase += 2.0 * juce::MathConstants<double>::pi * (45.0 + 110.0 * std::exp (-t / 300.0)) / frecuencia;
                const double bombo = amplitudes[golpe % 4] * std::exp (-t / 3000.0) * std::sin (fase);
                const double alto = 0.05 * std::sin (2.0 * juce::MathConstants<double>::pi * 17000.0 * i / frecuencia + ch);
                const double valor = bombo + alto + 0.08 * (1 + (i / 5000) % 3) * ruido (azar);

                s[(size_t) ch][(size_t) i] = (float) std::clamp (valor, -1.0, 1.0);
            }
        }

        return s;
    }

    // Block lengths for a run: one fixed size, or (0) a random mix that includes empty blocks.
    std::vector<int> bloquesPara (int esquema, int total, unsigned semilla)
    {
        const int mezcla[] = { 0, 1, 2, 3, 5, 7, 16, 31, 64, 100, 257, 512, 1000, 4096 };
        std::mt19937 azar (semilla);
        std::vector<int> bloques;

        for (int hecho = 0; hecho < total;)
        {
            const int n = std::min (total - hecho, esquema > 0 ? esquema : mezcla[azar() % std::size (mezcla)]);
            bloques.push_back (n);
            hecho += n;
        }

        return bloques;
    }

    int mayorBloque (const std::vector<int>& bloques)
    {
        return std::max (1, *std::max_element (bloques.begin(), bloques.end()));
    }

    // Drive gain and character for every host sample.
    struct Controles
    {
        std::vector<float> g, c;
    };

    float driveDeSegmento (int s, int segmentos)
    {
        return juce::Decibels::decibelsToGain (30.0f * (float) s / (float) (segmentos - 1));
    }

    float caracterDeSegmento (int s)
    {
        return (float) (5 * (s % 21)) / 100.0f;
    }

    // Linear ramps of the engine's kind (the framework's smoother, a new target every
    // segment): 0 to 100 % in steps of 5 over and over, drive swept from 0 to 30 dB.
    // Ramps are 53 samples long and start every 160, so they begin and end mid-block.
    Controles controlesEnRampa (int segmentos)
    {
        constexpr int largo = 160;
        juce::SmoothedValue<float> drive, caracter;
        drive.reset (53);
        caracter.reset (53);
        drive.setCurrentAndTargetValue (1.0f);
        caracter.setCurrentAndTargetValue (0.0f);

        Controles k;
        for (int s = 0; s < segmentos; ++s)
        {
            drive.setTargetValue (driveDeSegmento (s, segmentos));
            caracter.setTargetValue (caracterDeSegmento (s));

            for (int i = 0; i < largo; ++i)
            {
                k.g.push_back (drive.getNextValue());
                k.c.push_back (caracter.getNextValue());
            }
        }

        return k;
    }

    // The same sweep held steady, each value for `largo` samples.
    Controles controlesFijos (int segmentos, int largo)
    {
        Controles k;
        for (int s = 0; s < segmentos; ++s)
        {
            k.g.insert (k.g.end(), (size_t) largo, driveDeSegmento (s, segmentos));
            k.c.insert (k.c.end(), (size_t) largo, caracterDeSegmento (s));
        }

        return k;
    }

    std::vector<float*> punteros (Canales& s)
    {
        std::vector<float*> p;
        for (auto& canal : s)
            p.push_back (canal.data());
        return p;
    }

    // The framework's chain, in place.
    Canales procesarReferencia (Canales s, const std::vector<int>& bloques, const Controles* k)
    {
        CadenaReferencia referencia ((int) s.size(), mayorBloque (bloques));
        auto p = punteros (s);
        size_t inicio = 0;

        for (const int n : bloques)
        {
            std::vector<float*> desde;
            for (auto* canal : p)
                desde.push_back (canal + inicio);

            referencia.procesar (desde.data(), n, [&] (float* alto, int, int)
            {
                if (k != nullptr)
                    for (size_t j = 0; j < (size_t) n; ++j)
                        for (size_t q = 0; q < 4; ++q)
                            alto[4 * j + q] = saturar (k->g[inicio + j] * alto[4 * j + q], k->c[inicio + j]);
            });

            inicio += (size_t) n;
        }

        return s;
    }

    // Ours, in place: a block whose controls are all equal uses the steady-state shaper.
    Canales procesarNuestro (Canales s, const std::vector<int>& bloques, const Controles* k, RutaSimd ruta)
    {
        const int canales = (int) s.size();
        Sobremuestreador sobremuestreador;
        sobremuestreador.preparar (canales, mayorBloque (bloques), ruta);
        const SaturacionVectorial saturacion (ruta);
        auto p = punteros (s);
        size_t inicio = 0;

        for (const int n : bloques)
        {
            std::vector<float*> desde;
            for (auto* canal : p)
                desde.push_back (canal + inicio);

            auto* const* alto = sobremuestreador.subir (desde.data(), canales, n);

            if (k != nullptr && n > 0)
            {
                const float* g = k->g.data() + inicio;
                const float* c = k->c.data() + inicio;
                const bool fijo = std::all_of (g, g + n, [g] (float v) { return v == g[0]; })
                               && std::all_of (c, c + n, [c] (float v) { return v == c[0]; });

                for (int ch = 0; ch < canales; ++ch)
                {
                    if (fijo)
                        saturacion.saturarBloque (alto[ch], 4 * n, g[0], c[0]);
                    else
                        saturacion.saturarBloqueRampa (alto[ch], n, g, c);
                }
            }

            sobremuestreador.bajar (desde.data(), canales, n);
            inicio += (size_t) n;
        }

        return s;
    }

    // Largest |a - b|, and a failure naming the first sample beyond the tolerance.
    float compararMuestras (const Canales& nuestro, const Canales& referencia, float tolerancia)
    {
        float peor = 0.0f;

        for (size_t ch = 0; ch < referencia.size(); ++ch)
        {
            bool informado = false;

            for (size_t i = 0; i < referencia[ch].size(); ++i)
            {
                const float diferencia = std::abs (nuestro[ch][i] - referencia[ch][i]);
                peor = std::max (peor, diferencia);

                if (! (diferencia <= tolerancia) && ! informado)
                {
                    ADD_FAILURE() << "channel " << ch << ", sample " << i << ": ours " << nuestro[ch][i]
                                  << ", framework " << referencia[ch][i] << ", difference " << diferencia;
                    informado = true;
                }
            }
        }

        return peor;
    }

    // ------------------------------------------------------------------------------------
    using ParametrosCadena = std::tuple<RutaSimd, int, int>;   // path, channels, block scheme

    class EquivalenciaCadena : public ::testing::TestWithParam<ParametrosCadena>
    {
    protected:
        RutaSimd ruta() const  { return std::get<0> (GetParam()); }
        int canales() const    { return std::get<1> (GetParam()); }
        int esquema() const    { return std::get<2> (GetParam()); }

        void comparar (const Controles& k, const char* que)
        {
            const int total = (int) k.g.size();
            const auto entrada = senalDePrueba (canales(), total, 7u);
            const auto bloques = bloquesPara (esquema(), total, 11u);

            const auto referencia = procesarReferencia (entrada, bloques, &k);
            const auto nuestro = procesarNuestro (entrada, bloques, &k, ruta());
            const float peor = compararMuestras (nuestro, referencia, toleranciaCadena);

            const auto bloquesTexto = esquema() > 0 ? std::to_string (esquema()) : std::string ("mixed");
            std::printf ("  [%s] %s, %d ch, blocks %s: max |ours - framework| = %.3g\n",
                         nombreRuta (ruta()), que, canales(), bloquesTexto.c_str(), (double) peor);
        }
    };

    std::string nombreCadena (const ::testing::TestParamInfo<ParametrosCadena>& info)
    {
        const int esquema = std::get<2> (info.param);
        return nombreRuta (std::get<0> (info.param)) + std::string (std::get<1> (info.param) == 1 ? "_mono" : "_stereo")
             + (esquema > 0 ? "_block" + std::to_string (esquema) : std::string ("_mixed"));
    }

    class PorRuta : public ::testing::TestWithParam<RutaSimd>
    {
    };

    std::string nombrePorRuta (const ::testing::TestParamInfo<RutaSimd>& info)
    {
        return nombreDePrueba (info.param);
    }
}

TEST_P (EquivalenciaCadena, RampasDeDriveYCaracter)
{
    BRASKO_SALTAR_SI_NO_DISPONIBLE (ruta());
    comparar (controlesEnRampa (126), "ramps");
}

TEST_P (EquivalenciaCadena, DriveYCaracterFijos)
{
    BRASKO_SALTAR_SI_NO_DISPONIBLE (ruta());
    comparar (controlesFijos (63, std::max (512, esquema())), "steady");
}

INSTANTIATE_TEST_SUITE_P (Sobremuestreador, EquivalenciaCadena,
                          ::testing::Combine (::testing::ValuesIn (todasLasRutas), ::testing::Values (1, 2),
                                              ::testing::Values (1, 7, 64, 512, 4096, 0)),
                          nombreCadena);

TEST_P (PorRuta, LatenciaIgualALaDelFramework)
{
    BRASKO_SALTAR_SI_NO_DISPONIBLE (GetParam());
    Sobremuestreador nuestro;
    nuestro.preparar (2, 512, GetParam());

    const CadenaReferencia framework (2, 512);

    EXPECT_EQ (nuestro.getLatencia(), 61.0);
    EXPECT_EQ (nuestro.getLatencia(), framework.getLatencia());
    EXPECT_EQ (nuestro.getRuta(), GetParam());
}

// Shaper bypassed: up and down alone are the framework's, sample for sample, including
// where an impulse lands.
TEST_P (PorRuta, ImpulsoSaleComoEnElFramework)
{
    BRASKO_SALTAR_SI_NO_DISPONIBLE (GetParam());
    constexpr int posicion = 100;
    Canales impulso (2, std::vector<float> (400, 0.0f));
    impulso[0][posicion] = 1.0f;
    impulso[1][posicion + 3] = -0.5f;

    for (const int esquema : { 1, 7, 64, 0 })
    {
        const auto bloques = bloquesPara (esquema, 400, 3u);
        const auto referencia = procesarReferencia (impulso, bloques, nullptr);
        const auto nuestro = procesarNuestro (impulso, bloques, nullptr, GetParam());
        compararMuestras (nuestro, referencia, toleranciaIdentidad);

        const auto& salida = nuestro[0];
        const auto pico = std::max_element (salida.begin(), salida.end(),
                                            [] (float a, float b) { return std::abs (a) < std::abs (b); });
        EXPECT_EQ (pico - salida.begin(), posicion + 61) << "block scheme " << esquema;
        EXPECT_TRUE (std::all_of (salida.begin(), salida.begin() + posicion, [] (float v) { return v == 0.0f; }))
            << "output before the impulse, block scheme " << esquema;
    }
}

TEST_P (PorRuta, SinSaturarIgualAlFrameworkConSenalLarga)
{
    BRASKO_SALTAR_SI_NO_DISPONIBLE (GetParam());
    const auto entrada = senalDePrueba (2, 30000, 5u);
    const auto bloques = bloquesPara (0, 30000, 9u);
    compararMuestras (procesarNuestro (entrada, bloques, nullptr, GetParam()),
                      procesarReferencia (entrada, bloques, nullptr), toleranciaIdentidad);
}

// The state carried between blocks is complete: how the signal is cut does not matter.
TEST_P (PorRuta, ElCorteEnBloquesNoCambiaNada)
{
    BRASKO_SALTAR_SI_NO_DISPONIBLE (GetParam());
    const auto entrada = senalDePrueba (2, 20000, 17u);
    const auto k = controlesFijos (1, 20000);
    const auto entero = procesarNuestro (entrada, bloquesPara (20000, 20000, 1u), &k, GetParam());

    for (const int esquema : { 1, 7, 64, 4096, 0 })
        compararMuestras (procesarNuestro (entrada, bloquesPara (esquema, 20000, 23u), &k, GetParam()), entero, 0.0f);
}

// Long blocks run their filters cut into one segment per lane, the rest in the plain
// layout (on AVX2: a multiple of 64 from 512 on). Either way round, on the shared
// histories, the output is the framework's, with and without the shaper.
TEST_P (PorRuta, BloquesLargosYCortosSeAlternanSinCosturas)
{
    BRASKO_SALTAR_SI_NO_DISPONIBLE (GetParam());
    const std::vector<int> ronda { 512, 448, 576, 520, 1024, 64, 512, 512, 1, 4096, 513, 640 };
    std::vector<int> bloques;
    for (int r = 0; r < 3; ++r)
        bloques.insert (bloques.end(), ronda.begin(), ronda.end());

    int total = 0;
    for (const int n : bloques)
        total += n;

    const auto entrada = senalDePrueba (2, total, 41u);
    compararMuestras (procesarNuestro (entrada, bloques, nullptr, GetParam()),
                      procesarReferencia (entrada, bloques, nullptr), toleranciaIdentidad);

    const auto k = controlesFijos (9, (total + 8) / 9);
    compararMuestras (procesarNuestro (entrada, bloques, &k, GetParam()),
                      procesarReferencia (entrada, bloques, &k), toleranciaCadena);
}

TEST_P (PorRuta, ReiniciarEsComoEmpezarDeNuevo)
{
    BRASKO_SALTAR_SI_NO_DISPONIBLE (GetParam());
    auto antes = senalDePrueba (2, 3000, 1u);
    auto despues = senalDePrueba (2, 3000, 2u);
    auto deNuevo = despues;

    Sobremuestreador usado, nuevo;
    usado.preparar (2, 3000, GetParam());
    nuevo.preparar (2, 3000, GetParam());

    auto pasar = [] (Sobremuestreador& s, Canales& senal)
    {
        auto p = punteros (senal);
        s.subir (p.data(), 2, 3000);
        s.bajar (p.data(), 2, 3000);
    };

    pasar (usado, antes);
    usado.reiniciar();
    pasar (usado, despues);
    pasar (nuevo, deNuevo);

    compararMuestras (despues, deNuevo, 0.0f);
}

TEST_P (PorRuta, CadaCanalVaPorSuCuenta)
{
    BRASKO_SALTAR_SI_NO_DISPONIBLE (GetParam());
    const auto estereo = senalDePrueba (2, 5000, 31u);
    const auto bloques = bloquesPara (0, 5000, 4u);
    const auto k = controlesEnRampa (30);

    const auto juntos = procesarNuestro (estereo, bloques, &k, GetParam());
    const auto soloDerecho = procesarNuestro (Canales { estereo[1] }, bloques, &k, GetParam());

    compararMuestras (Canales { juntos[1] }, soloDerecho, 0.0f);
}

// A path that is not available falls back to the scalar one instead of crashing.
TEST (Sobremuestreador, RutaNoDisponibleUsaLaEscalar)
{
    for (const auto ruta : todasLasRutas)
    {
        Sobremuestreador s;
        s.preparar (1, 16, ruta);
        EXPECT_EQ (s.getRuta(), rutaDisponible (ruta) ? ruta : RutaSimd::escalar) << nombreRuta (ruta);
    }

    EXPECT_TRUE (rutaDisponible (RutaSimd::escalar));
    EXPECT_TRUE (rutaDisponible (rutaPreferida()));
}

INSTANTIATE_TEST_SUITE_P (Sobremuestreador, PorRuta, ::testing::ValuesIn (todasLasRutas), nombrePorRuta);
