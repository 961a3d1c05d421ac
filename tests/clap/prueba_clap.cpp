// The built CLAP driven through its own interface by a host of the tests' own, with no
// framework (tests/clap/ClapDirecto.h): what hosts stored from the CLAP built before our
// own CLAP entry (tests/clap/hoy/) still holds, events land at their frames, states that
// are not ours are refused, silence lets the host put the plug-in to sleep, and the
// plug-in calls the host's main-thread functions on the main thread only.
#include "DescripcionClap.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace
{
    using namespace clap_directo;

    std::string leerArchivo (const std::string& nombre)
    {
        std::ifstream archivo (std::string (BRASKO_CLAP_HOY) + "/" + nombre, std::ios::binary);
        return { std::istreambuf_iterator<char> (archivo), {} };
    }

    std::vector<uint8_t> estadoDeHoy()
    {
        const auto bytes = leerArchivo ("estado.bin");
        return { bytes.begin(), bytes.end() };
    }

    // The CLAP parameter IDs of today's build, in its order, read from its description.
    std::vector<clap_id> idsDeHoy()
    {
        std::vector<clap_id> ids;
        std::istringstream lineas (leerArchivo ("descripcion.txt"));

        for (std::string linea; std::getline (lineas, linea);)
            if (linea.rfind ("  id ", 0) == 0 && linea.size() > 5 && std::isdigit ((unsigned char) linea[5]))
                ids.push_back ((clap_id) std::stoul (linea.substr (5)));

        return ids;
    }

    struct Clap : ::testing::Test
    {
        Biblioteca biblioteca { BRASKO_CLAP_RUTA };

        void SetUp() override
        {
            ASSERT_NE (biblioteca.fabrica, nullptr) << "no CLAP factory in " << biblioteca.ruta;
        }
    };

    // A stereo signal that exercises the shaper: a low sine with a little deterministic noise.
    std::vector<float> senal (uint32_t n, int canal)
    {
        std::vector<float> s (n);
        uint32_t estado = 12345u + (uint32_t) canal;

        for (uint32_t i = 0; i < n; ++i)
        {
            estado = estado * 1664525u + 1013904223u;
            const auto ruido = (float) (estado >> 8) / 16777216.0f - 0.5f;
            s[i] = 0.6f * (float) std::sin (2.0 * 3.14159265358979 * 55.0 * i / 48000.0 + canal) + 0.05f * ruido;
        }

        return s;
    }

    uint32_t primeraDiferencia (const std::string& a, const std::string& b)
    {
        uint32_t linea = 1;
        for (size_t i = 0; i < std::min (a.size(), b.size()) && a[i] == b[i]; ++i)
            linea += a[i] == '\n' ? 1u : 0u;
        return linea;
    }
}

// Every ID, flag, range, default, value text and text reading a host sees, as today's
// build showed them: hosts keep sessions and automation under them.
TEST_F (Clap, LoQueVeUnAnfitrionEsLoDeHoy)
{
    Plugin plugin (biblioteca);
    ASSERT_NE (plugin.plugin, nullptr);
    ASSERT_TRUE (plugin.activar (48000.0, 512));

    const auto hoy = leerArchivo ("descripcion.txt");
    const auto ahora = describir (biblioteca, plugin);
    ASSERT_FALSE (hoy.empty());
    EXPECT_EQ (ahora, hoy) << "the description differs from tests/clap/hoy/descripcion.txt from line "
                           << primeraDiferencia (ahora, hoy);
    EXPECT_EQ (plugin.llamadasFueraDeHilo, 0);
}

// A state saved by today's build restores the six values, and saves again to the same bytes.
TEST_F (Clap, UnEstadoDeHoyRestauraLosSeisValoresYSeGuardaIgual)
{
    Plugin plugin (biblioteca);
    ASSERT_NE (plugin.plugin, nullptr);
    const auto ids = idsDeHoy();
    ASSERT_EQ (ids.size(), 7u);

    for (const size_t trozo : { (size_t) 4096, (size_t) 7 })
    {
        ASSERT_TRUE (plugin.cargar (estadoDeHoy(), trozo));
        const double esperados[] = { 12.5, 33.0, 67.0, (double) -3.7f, 0.0, 0.0, 0.0 };

        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_NEAR (plugin.valor (ids[i]), esperados[i], 1.0e-5) << "parameter " << i << ", read in pieces of " << trozo;

        EXPECT_EQ (plugin.guardar(), estadoDeHoy());
    }
}

// Automation sent to today's IDs moves the same parameters, and only those.
TEST_F (Clap, LaAutomatizacionALosIdsDeHoyMueveLosMismosParametros)
{
    Plugin plugin (biblioteca);
    ASSERT_NE (plugin.plugin, nullptr);
    ASSERT_TRUE (plugin.activar (48000.0, 64));
    const auto ids = idsDeHoy();
    ASSERT_EQ (ids.size(), 7u);
    std::vector<float> izquierda (64), derecha (64);

    for (size_t i = 0; i < ids.size(); ++i)
    {
        clap_param_info info {};
        ASSERT_TRUE (plugin.params->get_info (plugin.plugin, (uint32_t) i, &info));
        std::vector<double> antes;
        for (const auto id : ids)
            antes.push_back (plugin.valor (id));

        const auto nuevo = antes[i] == info.max_value ? info.min_value : info.max_value;
        Eventos eventos;
        eventos.anadir (ids[i], nuevo, 10);
        plugin.procesar (izquierda.data(), derecha.data(), 64, eventos);

        for (size_t k = 0; k < ids.size(); ++k)
            EXPECT_EQ (plugin.valor (ids[k]), k == i ? nuevo : antes[k]) << "after automating parameter " << i;
    }
}

// One 20,000-frame block with events at frames 0, 9,000 and 17,000 sounds exactly as three
// blocks cut at those frames with each event at its block's start (compensation off, so
// no block-long measurement is in the way).
TEST_F (Clap, UnBloqueConEventosSuenaComoTresBloquesCortadosEnSusMarcos)
{
    const auto ids = idsDeHoy();
    ASSERT_EQ (ids.size(), 7u);
    const clap_id drive = ids[0], caracter = ids[1], mezcla = ids[2], salida = ids[3], compensar = ids[4];
    constexpr uint32_t n = 20000;
    const uint32_t cortes[] = { 0, 9000, 17000, n };

    std::vector<Eventos> porTramo (3);
    porTramo[0].anadir (compensar, 0.0);
    porTramo[0].anadir (drive, 24.0);
    porTramo[1].anadir (drive, 6.0);
    porTramo[1].anadir (caracter, 90.0);
    porTramo[2].anadir (salida, -6.0);
    porTramo[2].anadir (mezcla, 40.0);

    std::vector<std::vector<float>> salidas;

    for (const bool cortado : { false, true })
    {
        Plugin plugin (biblioteca);
        ASSERT_NE (plugin.plugin, nullptr);
        ASSERT_TRUE (plugin.activar (48000.0, n));
        auto izquierda = senal (n, 0), derecha = senal (n, 1);

        if (cortado)
        {
            for (size_t t = 0; t < 3; ++t)
                plugin.procesar (izquierda.data() + cortes[t], derecha.data() + cortes[t], cortes[t + 1] - cortes[t], porTramo[t]);
        }
        else
        {
            Eventos todos;
            for (size_t t = 0; t < 3; ++t)
                for (const auto& e : porTramo[t].eventos)
                    todos.anadir (e.param_id, e.value, cortes[t]);
            plugin.procesar (izquierda.data(), derecha.data(), n, todos);
        }

        izquierda.insert (izquierda.end(), derecha.begin(), derecha.end());
        salidas.push_back (izquierda);
    }

    ASSERT_EQ (salidas[0].size(), salidas[1].size());
    size_t distintas = 0, primera = 0;
    for (size_t i = salidas[0].size(); i-- > 0;)
        if (salidas[0][i] != salidas[1][i])
            ++distintas, primera = i;

    EXPECT_EQ (distintas, 0u) << "first different sample " << primera % n << " of channel " << primera / n;
}

// Events out of order or past the block are applied, at the current frame or at the block's
// end: the value is the last one sent either way.
TEST_F (Clap, LosEventosFueraDeOrdenOFueraDelBloqueSeAcotan)
{
    Plugin plugin (biblioteca);
    ASSERT_NE (plugin.plugin, nullptr);
    ASSERT_TRUE (plugin.activar (48000.0, 256));
    const auto drive = idsDeHoy().at (0);
    std::vector<float> izquierda (256, 0.1f), derecha (256, 0.1f);

    Eventos eventos;
    eventos.anadir (drive, 20.0, 200);
    eventos.anadir (drive, 5.0, 100);
    eventos.anadir (drive, 7.0, 90000);
    EXPECT_EQ (plugin.procesar (izquierda.data(), derecha.data(), 256, eventos), CLAP_PROCESS_CONTINUE);
    EXPECT_EQ (plugin.valor (drive), 7.0);
    EXPECT_TRUE (std::all_of (izquierda.begin(), izquierda.end(), [] (float x) { return std::isfinite (x); }));
}

// A stream cut short, garbage or nothing at all is refused, and the values stay.
TEST_F (Clap, UnEstadoQueNoEsNuestroSeRechazaSinCambiarNada)
{
    Plugin plugin (biblioteca);
    ASSERT_NE (plugin.plugin, nullptr);
    const auto ids = idsDeHoy();
    const auto bueno = estadoDeHoy();
    ASSERT_GT (bueno.size(), 40u);

    const std::vector<uint8_t> truncado (bueno.begin(), bueno.begin() + (long) bueno.size() / 2);
    std::vector<uint8_t> basura (300);
    for (size_t i = 0; i < basura.size(); ++i)
        basura[i] = (uint8_t) (i * 37 + 11);

    const std::vector<std::pair<const char*, std::vector<uint8_t>>> casos {
        { "truncated", truncado }, { "garbage", basura }, { "empty", {} }, { "magic only", { 'V', 'C', '2', '!' } },
    };

    const auto antes = plugin.guardar();
    for (const auto& [nombre, bytes] : casos)
    {
        EXPECT_FALSE (plugin.cargar (bytes)) << nombre;
        EXPECT_EQ (plugin.guardar(), antes) << nombre;
        EXPECT_EQ (plugin.valor (ids.at (0)), 12.0) << nombre;
    }
}

// Silence in, and once the delayed input has run out, silence out: the output says so in
// its constant mask and the plug-in asks to sleep. Sound wakes it.
TEST_F (Clap, ElSilencioSeMarcaYDuerme)
{
    Plugin plugin (biblioteca);
    ASSERT_NE (plugin.plugin, nullptr);
    ASSERT_TRUE (plugin.activar (48000.0, 512));
    const Eventos ninguno;

    auto izquierda = senal (512, 0), derecha = senal (512, 1);
    EXPECT_EQ (plugin.procesar (izquierda.data(), derecha.data(), 512, ninguno), CLAP_PROCESS_CONTINUE);
    EXPECT_EQ (plugin.mascaraDeSalida, 0u);

    clap_process_status estado = CLAP_PROCESS_CONTINUE;
    for (int bloque = 0; bloque < 400 && estado != CLAP_PROCESS_SLEEP; ++bloque)
    {
        std::fill (izquierda.begin(), izquierda.end(), 0.0f);
        std::fill (derecha.begin(), derecha.end(), 0.0f);
        estado = plugin.procesar (izquierda.data(), derecha.data(), 512, ninguno);
    }

    EXPECT_EQ (estado, CLAP_PROCESS_SLEEP) << "no sleep after 400 blocks of silence";
    EXPECT_EQ (plugin.mascaraDeSalida, 3u);

    izquierda = senal (512, 0);
    derecha = senal (512, 1);
    EXPECT_EQ (plugin.procesar (izquierda.data(), derecha.data(), 512, ninguno), CLAP_PROCESS_CONTINUE);
}

// Asleep once the chain has settled (the DC blocker's tail after a loud passage runs
// over a second), then on every further silent block, with the output's constant mask
// set; the first block of sound continues.
TEST_F (Clap, DuermeSoloEnReposoYDespiertaConElSonido)
{
    Plugin plugin (biblioteca);
    ASSERT_NE (plugin.plugin, nullptr);
    ASSERT_TRUE (plugin.activar (48000.0, 512));
    const Eventos ninguno;

    for (int bloque = 0; bloque < 20; ++bloque)
    {
        auto izquierda = senal (512, 0), derecha = senal (512, 1);
        EXPECT_EQ (plugin.procesar (izquierda.data(), derecha.data(), 512, ninguno), CLAP_PROCESS_CONTINUE);
    }

    std::vector<float> izquierda (512), derecha (512);
    int primerSueno = -1;
    for (int bloque = 0; bloque < 400; ++bloque)
    {
        std::fill (izquierda.begin(), izquierda.end(), 0.0f);
        std::fill (derecha.begin(), derecha.end(), 0.0f);
        const auto estado = plugin.procesar (izquierda.data(), derecha.data(), 512, ninguno);

        if (primerSueno < 0 && estado == CLAP_PROCESS_SLEEP)
            primerSueno = bloque;
        if (primerSueno >= 0)
        {
            EXPECT_EQ (estado, CLAP_PROCESS_SLEEP) << "woke in silence at block " << bloque;
            EXPECT_EQ (plugin.mascaraDeSalida, 3u) << "block " << bloque;
        }
    }

    ASSERT_GE (primerSueno, 0) << "no sleep after 400 blocks of silence";
    EXPECT_GT (primerSueno * 512, 48000) << "asleep while the DC blocker's tail still ran";

    izquierda = senal (512, 0);
    derecha = senal (512, 1);
    EXPECT_EQ (plugin.procesar (izquierda.data(), derecha.data(), 512, ninguno), CLAP_PROCESS_CONTINUE);
}

// The listeners hear of a host's value on the main thread, when the host serves the
// plug-in's callback; flush and process never call the host's main-thread functions.
TEST_F (Clap, ElHiloPrincipalSoloDesdeElHiloPrincipal)
{
    Plugin plugin (biblioteca);
    ASSERT_NE (plugin.plugin, nullptr);
    ASSERT_TRUE (plugin.activar (48000.0, 64));
    const auto ids = idsDeHoy();
    std::vector<float> izquierda (64), derecha (64);

    Eventos eventos;
    eventos.anadir (ids.at (1), 80.0, 3);
    plugin.procesar (izquierda.data(), derecha.data(), 64, eventos);
    EXPECT_TRUE (plugin.llamadaPedida.load());
    plugin.atender();

    Eventos otro;
    otro.anadir (ids.at (2), 10.0);
    plugin.vaciar (otro);
    plugin.atender();
    plugin.desactivar();
    EXPECT_EQ (plugin.valor (ids.at (1)), 80.0);
    EXPECT_EQ (plugin.valor (ids.at (2)), 10.0);

    // The listeners heard: the state (saved from the tree they keep) has the new values.
    const auto bloque = plugin.guardar();
    const std::string texto (bloque.begin(), bloque.end());
    EXPECT_NE (texto.find ("id=\"caracter\" value=\"80.0\""), std::string::npos) << texto;
    EXPECT_NE (texto.find ("id=\"mezcla\" value=\"10.0\""), std::string::npos) << texto;
    EXPECT_EQ (plugin.llamadasFueraDeHilo, 0);
}

// What the host did not set (here a restored state; the window likewise) reaches the host:
// the plug-in asks for a flush and sends the new values in it.
TEST_F (Clap, LoQueNoHizoElAnfitrionLeLlegaEnElSiguienteVaciado)
{
    Plugin plugin (biblioteca);
    ASSERT_NE (plugin.plugin, nullptr);
    const auto ids = idsDeHoy();
    ASSERT_TRUE (plugin.cargar (estadoDeHoy()));
    EXPECT_TRUE (plugin.vaciadoPedido.load());

    plugin.vaciar (Eventos {});
    const std::pair<clap_id, double> esperados[] = { { ids.at (0), 12.5 }, { ids.at (1), 33.0 }, { ids.at (2), 67.0 },
                                                     { ids.at (4), 0.0 }, { ids.at (5), 0.0 } };
    for (const auto& [id, valor] : esperados)
    {
        const auto visto = std::find_if (plugin.enviados.recibidos.begin(), plugin.enviados.recibidos.end(),
                                         [id = id] (const Salida::Evento& e) { return e.tipo == CLAP_EVENT_PARAM_VALUE && e.id == id; });
        ASSERT_NE (visto, plugin.enviados.recibidos.end()) << "no value sent for parameter " << id;
        EXPECT_NEAR (visto->valor, valor, 1.0e-5) << id;
    }

    // Sent once: the next flush has nothing new.
    plugin.enviados.recibidos.clear();
    plugin.vaciar (Eventos {});
    EXPECT_TRUE (plugin.enviados.recibidos.empty());
    EXPECT_EQ (plugin.llamadasFueraDeHilo, 0);
}

// On Linux the framework's message loop is the host's: a timer, and the framework's file
// descriptors (at least its message queue's) handed to the host.
TEST_F (Clap, ElBucleDeMensajesEsElDelAnfitrion)
{
    Plugin plugin (biblioteca);
    ASSERT_NE (plugin.plugin, nullptr);
    EXPECT_EQ (plugin.temporizadores.size(), 1u);
    EXPECT_FALSE (plugin.descriptores.empty());
    ASSERT_NE (plugin.ext<clap_plugin_timer_support> (CLAP_EXT_TIMER_SUPPORT), nullptr);
    ASSERT_NE (plugin.ext<clap_plugin_posix_fd_support> (CLAP_EXT_POSIX_FD_SUPPORT), nullptr);

    for (const auto fd : plugin.descriptores)
        plugin.ext<clap_plugin_posix_fd_support> (CLAP_EXT_POSIX_FD_SUPPORT)->on_fd (plugin.plugin, fd, CLAP_POSIX_FD_READ);
    plugin.ext<clap_plugin_timer_support> (CLAP_EXT_TIMER_SUPPORT)->on_timer (plugin.plugin, *plugin.temporizadores.begin());
    EXPECT_EQ (plugin.llamadasFueraDeHilo, 0);
}

// A factory asked for another ID, or by a host of an unknown major version, makes nothing.
TEST_F (Clap, LaFabricaSoloHaceElPropio)
{
    Plugin otroId (biblioteca, "com.example.other");
    EXPECT_EQ (otroId.plugin, nullptr);
    EXPECT_EQ (biblioteca.fabrica->get_plugin_descriptor (biblioteca.fabrica, 1), nullptr);
    EXPECT_EQ (biblioteca.entrada->get_factory ("clap.other-factory"), nullptr);
}
