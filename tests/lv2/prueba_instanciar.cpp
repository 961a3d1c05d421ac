// The built LV2 library loaded as a host loads it (dlopen) and driven through its own
// descriptor with the option arrays real hosts pass: a well-formed one, Audacity's
// (block lengths as 8-byte atom:Int, a maximum of 1048576) and broken ones. No framework
// here, only Debian's LV2 headers: the plug-in as a host written in C sees it.
#include "AnfitrionLv2.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <iostream>
#include <limits>
#include <memory>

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

// Audacity's huge maximum: one long block gives exactly what a host sending the same
// audio in blocks of the plug-in's own slice length gets, parameter change included.
TEST (Lv2Tramos, UnBloqueLargoSuenaComoEnBloquesCortos)
{
    const uint32_t n = 3 * tramoDelPlugin + 1000;
    Instancia largo (deAudacity());
    Instancia corto (bienFormadas ((int32_t) tramoDelPlugin));
    ASSERT_TRUE (largo.valida() && corto.valida());

    auto izquierdaLarga = seno (n, 80.0, 0.7f), derechaLarga = seno (n, 120.0, 0.4f);
    auto izquierdaCorta = izquierdaLarga, derechaCorta = derechaLarga;

    largo.fijar ("drive", 24.0f);
    largo.correr (izquierdaLarga, derechaLarga, n);

    corto.fijar ("drive", 24.0f);
    for (uint32_t inicio = 0; inicio < n; inicio += tramoDelPlugin)
    {
        const auto m = std::min (tramoDelPlugin, n - inicio);
        std::vector<float> izq (izquierdaCorta.begin() + inicio, izquierdaCorta.begin() + inicio + m);
        std::vector<float> der (derechaCorta.begin() + inicio, derechaCorta.begin() + inicio + m);
        corto.correr (izq, der, m);
        std::copy (izq.begin(), izq.end(), izquierdaCorta.begin() + inicio);
        std::copy (der.begin(), der.end(), derechaCorta.begin() + inicio);
    }

    EXPECT_EQ (izquierdaLarga, izquierdaCorta);
    EXPECT_EQ (derechaLarga, derechaCorta);
    EXPECT_GT (rms (izquierdaLarga), 0.1f);
}

// Each parameter event applies at its own frame: one long block with events at frames 0,
// 9000 and 17000 sounds exactly as the same audio in three blocks split there, each event
// at its block's start (compensation off: it measures per block).
TEST (Lv2Tramos, CadaEventoSeAplicaEnSuFrame)
{
    const uint32_t n = 20000;
    const uint32_t cortes[] { 0, 9000, 17000, n };
    const std::pair<const char*, float> cambios[] { { "drive", 24.0f }, { "caracter", 90.0f }, { "salida", -6.0f } };

    Instancia largo (deAudacity()), partido (deAudacity());
    ASSERT_TRUE (largo.valida() && partido.valida());
    auto izquierdaLarga = seno (n, 60.0, 0.7f), derechaLarga = seno (n, 95.0, 0.5f);
    auto izquierdaPartida = izquierdaLarga, derechaPartida = derechaLarga;

    largo.fijar ("compensar", 0.0f);
    for (size_t k = 0; k < std::size (cambios); ++k)
        largo.fijar (cambios[k].first, cambios[k].second, cortes[k]);
    largo.correr (izquierdaLarga, derechaLarga, n);

    partido.fijar ("compensar", 0.0f);
    for (size_t k = 0; k < std::size (cambios); ++k)
    {
        const auto inicio = cortes[k], m = cortes[k + 1] - cortes[k];
        std::vector<float> izq (izquierdaPartida.begin() + inicio, izquierdaPartida.begin() + inicio + m);
        std::vector<float> der (derechaPartida.begin() + inicio, derechaPartida.begin() + inicio + m);
        partido.fijar (cambios[k].first, cambios[k].second);
        partido.correr (izq, der, m);
        std::copy (izq.begin(), izq.end(), izquierdaPartida.begin() + inicio);
        std::copy (der.begin(), der.end(), derechaPartida.begin() + inicio);
    }

    EXPECT_EQ (izquierdaLarga, izquierdaPartida);
    EXPECT_EQ (derechaLarga, derechaPartida);
    EXPECT_GT (rms (izquierdaLarga), 0.05f);
}

// Values for the host that do not fit its output buffer in one run are sent in the next
// runs, none lost.
TEST (Lv2Tramos, NingunEventoDeSalidaSePierde)
{
    Almacen almacen;
    {
        Instancia origen (bienFormadas (512));
        ASSERT_TRUE (origen.valida());
        const std::pair<const char*, float> valores[] { { "drive", 24.0f }, { "caracter", 80.0f }, { "mezcla", 40.0f },
                                                        { "salida", -3.0f }, { "compensar", 0.0f }, { "techo", 0.0f } };
        for (const auto& [id, valor] : valores)
            origen.fijar (id, valor);
        auto izq = seno (512, 100.0, 0.5f), der = izq;
        origen.correr (izq, der, 512);

        const auto* estado = static_cast<const LV2_State_Interface*> (descriptor().extension_data (LV2_STATE__interface));
        ASSERT_EQ (estado->save (origen.get(), Almacen::guardar, &almacen, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr),
                   LV2_STATE_SUCCESS);
    }

    Instancia destino (bienFormadas (512));
    ASSERT_TRUE (destino.valida());
    const auto* estado = static_cast<const LV2_State_Interface*> (descriptor().extension_data (LV2_STATE__interface));
    ASSERT_EQ (estado->restore (destino.get(), Almacen::leer, &almacen, 0, nullptr), LV2_STATE_SUCCESS);

    // Room for the sequence's header and about two patch:Set events per run.
    destino.capacidadSalida = (uint32_t) sizeof (LV2_Atom_Sequence_Body) + 2 * 72;
    std::map<std::string, float> recibidos;
    int corridas = 0;

    for (; corridas < 10 && recibidos.size() < 6; ++corridas)
    {
        auto izq = seno (256, 100.0, 0.5f), der = izq;
        destino.correr (izq, der, 256);
        bool dentro = false;
        for (const auto& [id, valor] : destino.parametrosEnviados (256, dentro))
            recibidos[id] = valor;
    }

    EXPECT_EQ (recibidos.size(), 6u) << "values were lost";
    EXPECT_GT (corridas, 1) << "the small buffer took them all at once: the check proves nothing";
    EXPECT_FLOAT_EQ (recibidos["drive"], 24.0f);
    EXPECT_FLOAT_EQ (recibidos["salida"], -3.0f);
    EXPECT_FLOAT_EQ (recibidos["techo"], 0.0f);
}

// A state string whose length field is more than its digits carry (negative, larger than
// an int, or merely too long) is not one of ours: restoring it changes nothing and the
// instance carries on. The framework's reader trusts that field, and a negative one aborted
// the host's process (found by fuzzing).
TEST (Lv2Estado, UnTextoDeEstadoConLongitudImposibleNoCambiaNada)
{
    Instancia instancia (bienFormadas (512));
    ASSERT_TRUE (instancia.valida());
    instancia.fijar ("drive", 24.0f);
    instancia.fijar ("caracter", 80.0f);
    auto izq = seno (512, 100.0, 0.5f), der = izq;
    instancia.correr (izq, der, 512);

    const auto* estado = static_cast<const LV2_State_Interface*> (descriptor().extension_data (LV2_STATE__interface));
    ASSERT_NE (estado, nullptr);
    auto guardar = [&]
    {
        Almacen almacen;
        EXPECT_EQ (estado->save (instancia.get(), Almacen::guardar, &almacen, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE,
                                 nullptr), LV2_STATE_SUCCESS);
        return almacen.valores;
    };
    const auto antes = guardar();
    ASSERT_EQ (antes.size(), 1u);
    const auto& bueno = antes.begin()->second.bytes;
    const std::string digitos (std::find (bueno.begin(), bueno.end(), '.') + 1, std::find (bueno.begin(), bueno.end(), '\0'));

    for (const std::string longitud : { "-9", "-1", "4294967287", "99999999999999999999", "100000" })
    {
        const auto texto = longitud + "." + digitos;
        Almacen malo;
        malo.valores[mapa() (uriPlugin + ":StateString")] = { mapa() (LV2_ATOM__String),
                                                              std::vector<uint8_t> (texto.begin(), texto.end() + 1) };
        EXPECT_EQ (estado->restore (instancia.get(), Almacen::leer, &malo, 0, nullptr), LV2_STATE_SUCCESS) << longitud;

        instancia.correr (izq, der, 512);
        const auto despues = guardar();
        ASSERT_EQ (despues.size(), 1u);
        EXPECT_EQ (despues.begin()->second.bytes, bueno) << longitud;
    }
}

// The state interface takes the host's instance handle, and a long block's output events
// (the parameter values a restored state sends back) reach the host's sequence.
TEST (Lv2Tramos, ElEstadoYLosEventosDeSalidaLlegan)
{
    Almacen almacen;
    {
        Instancia origen (bienFormadas (512));
        ASSERT_TRUE (origen.valida());
        origen.fijar ("drive", 24.0f);
        origen.fijar ("caracter", 80.0f);
        auto izq = seno (512, 100.0, 0.5f), der = izq;
        origen.correr (izq, der, 512);

        const auto* estado = static_cast<const LV2_State_Interface*> (descriptor().extension_data (LV2_STATE__interface));
        ASSERT_NE (estado, nullptr);
        ASSERT_EQ (estado->save (origen.get(), Almacen::guardar, &almacen, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr),
                   LV2_STATE_SUCCESS);
        ASSERT_FALSE (almacen.valores.empty());
    }

    Instancia destino (deAudacity());
    ASSERT_TRUE (destino.valida());
    const auto* estado = static_cast<const LV2_State_Interface*> (descriptor().extension_data (LV2_STATE__interface));
    ASSERT_EQ (estado->restore (destino.get(), Almacen::leer, &almacen, 0, nullptr), LV2_STATE_SUCCESS);

    const uint32_t n = 2 * tramoDelPlugin + 100;
    auto izq = seno (n, 100.0, 0.5f), der = izq;
    destino.correr (izq, der, n);

    bool dentro = false;
    const auto enviados = destino.parametrosEnviados (n, dentro);
    ASSERT_EQ (enviados.count ("drive"), 1u) << "the restored drive was not sent back to the host";
    ASSERT_EQ (enviados.count ("caracter"), 1u);
    EXPECT_FLOAT_EQ (enviados.at ("drive"), 24.0f);
    EXPECT_FLOAT_EQ (enviados.at ("caracter"), 80.0f);
    EXPECT_TRUE (dentro) << "an output event lies outside the block";
}

namespace
{
    // Heap in use by the process, small blocks and large mapped ones alike.
    size_t memoriaEnUso()
    {
        const auto info = mallinfo2();
        return info.uordblks + info.hblkhd;
    }

    size_t memoriaDeUnaInstancia (const std::vector<Opcion>& opciones)
    {
        const auto antes = memoriaEnUso();
        Instancia instancia (opciones);
        EXPECT_TRUE (instancia.valida());
        const auto despues = memoriaEnUso();
        return despues > antes ? despues - antes : 0;
    }
}

// A host's maximum block length of a million samples or more costs no more memory than
// the plug-in's own slice length: the buffers never grow with it.
TEST (Lv2Tramos, LaMemoriaNoCreceConElMaximoDelAnfitrion)
{
    Instancia calentamiento (bienFormadas (512));  // the framework's one-time set-up
    ASSERT_TRUE (calentamiento.valida());

    const auto base = memoriaDeUnaInstancia (bienFormadas ((int32_t) tramoDelPlugin));

    if (base == 0)
        GTEST_SKIP() << "the C library's heap counters see nothing here (a sanitizer's allocator)";

    const auto audacity = memoriaDeUnaInstancia (deAudacity());
    const auto cuatroMillones = memoriaDeUnaInstancia ({ maximoLong (int64_t { 1 } << 22) });
    std::cout << "heap per instance: " << base << " bytes for a maximum of " << tramoDelPlugin << ", "
              << audacity << " for Audacity's 1048576, " << cuatroMillones << " for 4194304\n";

    // A buffer sized from Audacity's maximum alone is 8 MiB (two channels of a million
    // floats); the tolerance is far below that.
    constexpr size_t tolerancia = 512 * 1024;
    EXPECT_LT (audacity, base + tolerancia);
    EXPECT_LT (cuatroMillones, base + tolerancia);
}
