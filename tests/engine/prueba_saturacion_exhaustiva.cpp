#include "AyudasRutas.h"
#include "AyudasSaturacion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

using namespace pruebas_saturacion;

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
