// The oversampler, and the kernel tables under it, on paths this CPU or build may lack.
#include "engine/NucleosSimd.h"
#include "engine/Sobremuestreador.h"

#include <gtest/gtest.h>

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

// What the path check says is available runs on that path's own kernels (the check and
// the kernel files each test what the build compiled in), and the rest on the scalar ones.
TEST (Sobremuestreador, CadaRutaDisponibleCorreConSusNucleos)
{
    const std::pair<RutaSimd, const NucleosSimd*> tablas[] = {
        { RutaSimd::escalar, nucleosEscalar() }, { RutaSimd::sse2, nucleosSse2() }, { RutaSimd::avx2, nucleosAvx2() },
    };

    for (const auto& [ruta, propia] : tablas)
    {
        if (rutaDisponible (ruta))
        {
            ASSERT_NE (propia, nullptr) << nombreRuta (ruta);
            EXPECT_EQ (&nucleosDe (ruta), propia) << nombreRuta (ruta);
        }
        else
        {
            EXPECT_EQ (&nucleosDe (ruta), nucleosEscalar()) << nombreRuta (ruta);
        }
    }
}
