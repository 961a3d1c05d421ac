// The LV2 library's run: blocks longer than its slices, events at their frames, the
// output events and the state, and memory that does not grow with the host's maximum.
#include "AnfitrionLv2.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <limits>
#include <memory>

using namespace anfitrion_lv2;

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
