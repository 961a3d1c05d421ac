// The engine at rest: blocks of +0 input skipped once every state has settled, with the
// output and the readings the same, sample for sample, as with the skipping off.
#include "AyudasMotor.h"
#include "AyudasRutas.h"
#include "Estres.h"

#include "engine/SaturacionVectorial.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
    using pruebas::MotorPrueba;

    std::uint32_t bits (float x)
    {
        std::uint32_t b;
        std::memcpy (&b, &x, sizeof (b));
        return b;
    }

    // A loud hit, a long silence with parameter changes in it, a loud hit after it, and
    // another silence: everything the skipping must get right.
    struct Guion
    {
        const char* nombre;
        AjustesMotor ajustes;
        std::function<void (AjustesMotor&, int segundo)> cambiar;   // at each second of silence
        bool puenteadoAlFinal = false;
    };

    constexpr double frecuencia = 48000.0;
    constexpr int segundos = 9;

    juce::AudioBuffer<float> senalConSilencios (int canales)
    {
        const int total = segundos * (int) frecuencia;
        return pruebas::generar (canales, total, [] (int ch, int i)
        {
            const bool golpe = i < 4800 || (i >= 6 * 48000 && i < 6 * 48000 + 4800);
            return golpe ? (0.9f - 0.2f * (float) ch) * (float) std::sin (0.0131 * i) : 0.0f;
        });
    }

    struct Corrida
    {
        juce::AudioBuffer<float> salida;
        std::vector<LecturasMotor> lecturas;
        int bloquesEnReposo = 0;
    };

    // Blocks of the sizes given in turn (a host's varying blocks).
    Corrida correr (const Guion& guion, const std::vector<int>& bloques, bool saltar, int canales)
    {
        MotorPrueba m (frecuencia, 512, canales);
        m.motor.permitirSaltos (saltar);
        m.ajustes = guion.ajustes;

        Corrida c { senalConSilencios (canales), {}, 0 };
        const int total = c.salida.getNumSamples();
        int segundoVisto = 0;

        for (int inicio = 0, b = 0; inicio < total; ++b)
        {
            const int n = std::min (bloques[(size_t) b % bloques.size()], total - inicio);
            const int segundo = inicio / (int) frecuencia;

            if (segundo != segundoVisto && guion.cambiar)
                guion.cambiar (m.ajustes, segundo);
            segundoVisto = segundo;

            juce::AudioBuffer<float> tramo (c.salida.getArrayOfWritePointers(), canales, inicio, n);
            m.procesarBloque (tramo, guion.puenteadoAlFinal && segundo >= 8);
            c.lecturas.push_back (m.lecturas);
            c.bloquesEnReposo += m.motor.enReposo() ? 1 : 0;
            inicio += n;
        }

        return c;
    }

    AjustesMotor con (float drive, float caracter, float mezcla, float salida, bool compensar, bool techo)
    {
        AjustesMotor a;
        a.driveDb = drive;
        a.caracter = caracter;
        a.mezcla = mezcla;
        a.salidaDb = salida;
        a.compensar = compensar;
        a.techo = techo;
        return a;
    }

    std::vector<Guion> guiones()
    {
        return {
            { "defaults", AjustesMotor {}, nullptr },
            { "soft_dry_half", con (0.0f, 0.0f, 50.0f, 0.0f, true, true), nullptr },
            { "warm_no_ceiling", con (30.0f, 50.0f, 100.0f, 12.0f, false, false), nullptr },
            { "clip_dry_only", con (18.0f, 100.0f, 0.0f, -6.0f, true, true), nullptr },
            { "hard_quarter", con (24.0f, 75.0f, 100.0f, 0.0f, false, true), nullptr },
            { "muted_output", con (12.0f, 55.0f, 100.0f, -100.0f, true, true), nullptr },
            { "changes_in_silence", AjustesMotor {}, [] (AjustesMotor& a, int s)
              {
                  // Drive and character move nothing at rest; mix, output and the
                  // switches start ramps or not, each must end as computing would.
                  if (s == 3) { a.driveDb = 27.0f; a.caracter = 95.0f; }
                  if (s == 4) { a.mezcla = 35.0f; a.salidaDb = -9.0f; }
                  if (s == 5) { a.compensar = false; a.techo = false; }
                  if (s == 7) { a.compensar = true; a.caracter = 10.0f; }
              } },
            { "bypass_after", AjustesMotor {}, nullptr, true },
        };
    }

    void esperarIguales (const Corrida& con, const Corrida& sin, const std::string& que)
    {
        ASSERT_EQ (con.salida.getNumSamples(), sin.salida.getNumSamples());

        for (int ch = 0; ch < con.salida.getNumChannels(); ++ch)
            for (int i = 0; i < con.salida.getNumSamples(); ++i)
                ASSERT_EQ (bits (con.salida.getSample (ch, i)), bits (sin.salida.getSample (ch, i)))
                    << que << ": channel " << ch << ", sample " << i;

        ASSERT_EQ (con.lecturas.size(), sin.lecturas.size());
        for (size_t b = 0; b < con.lecturas.size(); ++b)
        {
            ASSERT_EQ (bits (con.lecturas[b].nivelEntrada), bits (sin.lecturas[b].nivelEntrada)) << que << ": block " << b;
            ASSERT_EQ (bits (con.lecturas[b].nivelSalida), bits (sin.lecturas[b].nivelSalida)) << que << ": block " << b;
            ASSERT_EQ (bits (con.lecturas[b].compensacionDb), bits (sin.lecturas[b].compensacionDb)) << que << ": block " << b;
        }
    }

    class ReposoPorRuta : public ::testing::TestWithParam<RutaSimd>
    {
    protected:
        void SetUp() override   { limitarRutas (GetParam()); }
        void TearDown() override { limitarRutas (RutaSimd::avx2); }
    };
}

// Every script, stereo and mono, in blocks of 512, of 64, of 1 and of varying sizes: the
// same samples and readings with the skipping on and off, and the skipping did happen.
TEST_P (ReposoPorRuta, SaltarElSilencioNoCambiaNiUnaMuestra)
{
    BRASKO_SALTAR_SI_NO_DISPONIBLE (GetParam());

    const std::vector<std::vector<int>> tamanos { { 512 }, { 64 }, { 441, 17, 512, 3, 200 } };
    const auto todos = guiones();

    // A shortened run (the sanitizer stages) takes each script once, in turn stereo or
    // mono and each of the block sizes, so every script, channel count and size is still
    // met; a full run takes every combination.
    const bool corta = estres::escala() < 1.0;

    for (size_t g = 0; g < todos.size(); ++g)
        for (int canales : { 2, 1 })
            for (size_t t = 0; t < tamanos.size(); ++t)
            {
                if (corta && (canales != (g % 2 == 0 ? 2 : 1) || t != g % tamanos.size()))
                    continue;

                const auto& bloques = tamanos[t];
                const std::string que = std::string (todos[g].nombre) + ", " + std::to_string (canales)
                                      + " channel(s), blocks from " + std::to_string (bloques[0]);
                const auto con = correr (todos[g], bloques, true, canales);
                const auto sin = correr (todos[g], bloques, false, canales);
                esperarIguales (con, sin, que);
                EXPECT_GT (con.bloquesEnReposo, 0) << que << ": the engine never came to rest";
            }
}

// One-sample blocks: every sample a block of its own, the rest entered and left at any
// sample.
TEST_P (ReposoPorRuta, BloquesDeUnaMuestra)
{
    BRASKO_SALTAR_SI_NO_DISPONIBLE (GetParam());

    // The rest is entered and left by the engine's own bookkeeping, the same on every
    // path: a shortened run (the sanitizer stages) checks it on the plain one alone.
    if (estres::escala() < 1.0 && GetParam() != RutaSimd::escalar)
        GTEST_SKIP() << "shortened run: the scalar path only";

    const Guion guion = guiones()[6];
    esperarIguales (correr (guion, { 1 }, true, 2), correr (guion, { 1 }, false, 2), "blocks of 1");
}

INSTANTIATE_TEST_SUITE_P (Rutas, ReposoPorRuta, ::testing::ValuesIn (todasLasRutas),
                          [] (const auto& info) { return nombreDePrueba (info.param); });

// The curve leaves no constant behind: an input of +0 gives +0 (not -0, not an offset) at
// every character the smoothed value can hold, on every path, whatever the drive.
TEST (Reposo, LaCurvaDaCeroParaCeroEnCadaCaracter)
{
    for (auto ruta : todasLasRutas)
    {
        if (! rutaDisponible (ruta))
            continue;

        const SaturacionVectorial saturacion (ruta);
        std::vector<float> ceros (64);

        for (int paso = 0; paso <= 20000; ++paso)
            for (float g : { 1.0f, 3.98f, 31.62f })
            {
                const float c = (float) paso / 20000.0f;
                std::fill (ceros.begin(), ceros.end(), 0.0f);
                saturacion.saturarBloque (ceros.data(), (int) ceros.size(), g, c);

                for (float y : ceros)
                    ASSERT_EQ (bits (y), 0u) << nombreRuta (ruta) << ", character " << c << ", drive " << g;
            }
    }
}

// Rest comes once the DC blocker's tail has been flushed, and not before: from a
// full-scale hit that takes under two seconds; the output is +0 from then on, and one
// sample of input (a subnormal counts: it is not +0) brings the computation back.
TEST (Reposo, LlegaTrasAsentarseYSaleConLaPrimeraMuestra)
{
    MotorPrueba m (frecuencia, 512);
    auto golpe = pruebas::seno (2, 4800, 220.0, frecuencia, 1.0f);
    m.procesarBloque (golpe);
    EXPECT_FALSE (m.motor.enReposo());

    int bloques = 0;
    for (; bloques < 400 && ! m.motor.enReposo(); ++bloques)
    {
        auto b = pruebas::silencio (2, 512);
        m.procesarBloque (b);
    }

    ASSERT_TRUE (m.motor.enReposo());
    EXPECT_LT (bloques * 512, 2 * (int) frecuencia) << "settling took " << bloques << " blocks";
    EXPECT_GT (bloques * 512, (int) frecuencia) << "at rest while the DC blocker's tail still ran";

    auto b = pruebas::silencio (2, 512);
    b.setSample (1, 300, std::numeric_limits<float>::denorm_min());
    m.procesarBloque (b);
    EXPECT_FALSE (m.motor.enReposo());
}
