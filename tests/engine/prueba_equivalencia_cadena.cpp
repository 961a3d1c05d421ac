// The whole wet path, ours against the framework chain's, per path, channel count and
// way of cutting blocks, with the shaper's drive and character ramped and held.
#include "AyudasSobremuestreador.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>

using namespace pruebas_sobremuestreo;

namespace
{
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
