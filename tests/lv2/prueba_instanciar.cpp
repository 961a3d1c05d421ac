// The built LV2 library loaded as a host loads it (dlopen) and driven through its own
// descriptor with the option arrays real hosts pass: a well-formed one, Audacity's
// (block lengths as 8-byte atom:Int, a maximum of 1048576) and broken ones. No framework
// here, only Debian's LV2 headers: the plug-in as a host written in C sees it.
#include "AnfitrionLv2.h"

#include <gtest/gtest.h>

#include <iostream>
#include <limits>

using namespace anfitrion_lv2;

namespace
{
    struct Caso
    {
        const char* nombre;
        std::vector<Opcion> opciones;
        bool seInstancia;
        std::vector<std::string> sinFunciones {};
    };

    const std::vector<Caso>& casos()
    {
        static const std::vector<Caso> lista {
            { "BienFormadas",            bienFormadas (4096),                         true },
            { "Audacity",                deAudacity(),                                true },
            { "LongDe8Bytes",            { maximoLong (2048) },                       true },
            { "IntDe8BytesPequeno",      { maximoInt64 (256) },                       true },
            { "IntDe8BytesEnorme",       { maximoInt64 (int64_t { 1 } << 40) },       true },
            { "IntMaximoDe4Bytes",       { maximoInt32 (std::numeric_limits<int32_t>::max()) }, true },
            { "SinLongitudDeBloque",     { bienFormadas (4096)[0], bienFormadas (4096)[2] }, false },
            { "Cero",                    { maximoInt32 (0) },                         false },
            { "CeroDe8Bytes",            { maximoInt64 (0) },                         false },
            { "Negativo",                { maximoInt32 (-1) },                        false },
            { "NegativoLong",            { maximoLong (-4096) },                      false },
            { "NegativoEnorme",          { maximoInt64 (std::numeric_limits<int64_t>::min()) }, false },
            { "TipoFloat",               { opcion (LV2_BUF_SIZE__maxBlockLength, LV2_ATOM__Float, 4096.0f) }, false },
            { "TipoString",              { { LV2_BUF_SIZE__maxBlockLength, LV2_ATOM__String, { '4', '0', '9', '6', 0 } } }, false },
            { "TamanoDe2Bytes",          { opcion (LV2_BUF_SIZE__maxBlockLength, LV2_ATOM__Int, int16_t { 4096 }) }, false },
            { "SinOpciones",             bienFormadas (4096), false, { LV2_OPTIONS__options } },
            { "SinMapaDeUrid",           bienFormadas (4096), false, { LV2_URID__map } },
            { "SinBloqueAcotado",        bienFormadas (4096), false, { LV2_BUF_SIZE__boundedBlockLength } },
        };
        return lista;
    }

    void PrintTo (const Caso& caso, std::ostream* salida) { *salida << caso.nombre; }

    class Opciones : public ::testing::TestWithParam<Caso> {};
}

// Well-formed options and Audacity's instantiate and run audio, short blocks and one far
// longer than any prepared size; broken ones are refused with NULL, and nothing crashes.
TEST_P (Opciones, SeInstanciaYSuenaORechazaSinFallar)
{
    const auto& caso = GetParam();
    Instancia instancia (caso.opciones, caso.sinFunciones);
    ASSERT_EQ (instancia.valida(), caso.seInstancia)
        << (caso.seInstancia ? "refused options a host may pass" : "accepted broken options");

    if (! caso.seInstancia)
        return;

    for (uint32_t n : { 1u, 256u, 3 * tramoDelPlugin + 1000 })
    {
        SCOPED_TRACE ("block of " + std::to_string (n));
        auto izquierda = seno (n, 110.0, 0.5f), derecha = seno (n, 55.0, 0.5f);
        instancia.correr (izquierda, derecha, n);

        EXPECT_TRUE (todoFinito (izquierda) && todoFinito (derecha));
        EXPECT_EQ (instancia.latenciaLeida, 61.0f);

        if (n > 1000)
        {
            EXPECT_GT (rms (izquierda), 0.05f);
            EXPECT_GT (rms (derecha), 0.05f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Lv2, Opciones, ::testing::ValuesIn (casos()),
                          [] (const auto& info) { return std::string (info.param.nombre); });
