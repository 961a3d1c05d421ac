// The oversampler alone, per instruction-set path, against the framework's.
#include "AyudasSobremuestreador.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pruebas_sobremuestreo;

namespace
{
    class PorRuta : public ::testing::TestWithParam<RutaSimd>
    {
    };

    std::string nombrePorRuta (const ::testing::TestParamInfo<RutaSimd>& info)
    {
        return nombreDePrueba (info.param);
    }
}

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

INSTANTIATE_TEST_SUITE_P (Sobremuestreador, PorRuta, ::testing::ValuesIn (todasLasRutas), nombrePorRuta);
