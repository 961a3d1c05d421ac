// The named presets as a CLAP host finds and loads them: indexed through the library's
// preset discovery with no instance (tests/clap/IndexadorClap.h), then each loaded by its
// location and load key through the plug-in's preset-load extension. The host must see the
// six values, hear of the load, and the plug-in must then hold the very state block the
// VST3 and LV2 preset files carry.
#include "IndexadorClap.h"
#include "plugin/EstadoPreajuste.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    using namespace clap_directo;

    struct PreajustesClap : ::testing::Test
    {
        Biblioteca biblioteca { BRASKO_CLAP_RUTA };

        void SetUp() override
        {
            ASSERT_NE (biblioteca.fabrica, nullptr) << "no CLAP factory in " << biblioteca.ruta;
        }
    };

    // The six parameters' CLAP IDs, in the table's order, checked by name.
    std::vector<clap_id> idsDeLosSeis (const Plugin& plugin)
    {
        std::vector<clap_id> ids;

        for (uint32_t i = 0; i < numParametros; ++i)
        {
            clap_param_info info {};
            EXPECT_TRUE (plugin.params->get_info (plugin.plugin, i, &info));
            EXPECT_STREQ (info.name, tablaParametros[i].nombre);
            ids.push_back (info.id);
        }

        return ids;
    }

    const char* ubicacionDe (const PreajusteIndexado& p) { return p.sinUbicacion ? nullptr : p.ubicacion.c_str(); }

    const clap_plugin_preset_load* cargaDe (const Plugin& plugin)
    {
        return plugin.ext<clap_plugin_preset_load> (CLAP_EXT_PRESET_LOAD);
    }
}

// One provider, one location (the plug-in itself, factory content), and in it every preset
// of the table in its order, by name and file stem, for this plug-in, as factory content.
TEST_F (PreajustesClap, ElDescubrimientoListaCadaPreajusteConSuClave)
{
    const auto indice = Indexador::indexar (biblioteca);

    ASSERT_EQ (indice.proveedores.size(), 1u);
    ASSERT_EQ (indice.ubicaciones.size(), 1u);
    EXPECT_EQ (indice.ubicaciones[0].tipo, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN);
    EXPECT_TRUE (indice.ubicaciones[0].sinRuta);
    EXPECT_EQ (indice.ubicaciones[0].banderas, CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT);
    EXPECT_FALSE (indice.ubicaciones[0].nombre.empty());
    EXPECT_EQ (indice.tiposDeArchivo, 0);
    EXPECT_TRUE (indice.listadoCompleto);
    EXPECT_TRUE (indice.errores.empty()) << indice.errores.front();
    ASSERT_EQ (indice.preajustes.size(), tablaPreajustes.size());

    for (size_t i = 0; i < tablaPreajustes.size(); ++i)
    {
        const auto& listado = indice.preajustes[i];
        const auto& preajuste = tablaPreajustes[i];
        EXPECT_EQ (listado.nombre, preajuste.nombre);
        EXPECT_EQ (listado.clave, preajuste.archivo);
        EXPECT_EQ (listado.tipoDeUbicacion, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN);
        EXPECT_TRUE (listado.sinUbicacion);
        ASSERT_EQ (listado.plugins.size(), 1u) << preajuste.nombre;
        EXPECT_EQ (listado.plugins[0], std::make_pair (std::string ("clap"), std::string (BRASKO_CLAP_ID)));
        EXPECT_TRUE (listado.conBanderas && listado.banderas == CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT) << preajuste.nombre;
        EXPECT_EQ (listado.descripcion, preajuste.uso);
    }

    // A host that still asks under the draft's ID finds the same.
    const auto delBorrador = Indexador::indexar (biblioteca, CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT);
    EXPECT_EQ (delBorrador.preajustes.size(), tablaPreajustes.size());
}

// Every indexed preset, loaded in turn into one running instance as a host loads it: the
// host hears of the load, and its view of the six values (what it read before, then the
// values the plug-in sends it) is the preset's; the plug-in saves the preset files' block.
TEST_F (PreajustesClap, CadaPreajusteCargadoPorSuClaveDaSusSeisValoresYSuEstado)
{
    const auto indice = Indexador::indexar (biblioteca);
    ASSERT_EQ (indice.preajustes.size(), tablaPreajustes.size());
    Plugin plugin (biblioteca);
    ASSERT_NE (plugin.plugin, nullptr);
    ASSERT_NE (cargaDe (plugin), nullptr);
    EXPECT_EQ (plugin.ext<clap_plugin_preset_load> (CLAP_EXT_PRESET_LOAD_COMPAT), cargaDe (plugin));
    ASSERT_TRUE (plugin.activar (48000.0, 64));
    const auto ids = idsDeLosSeis (plugin);

    std::map<clap_id, double> vista;
    for (const auto id : ids)
        vista[id] = plugin.valor (id);

    std::vector<float> izquierda (64), derecha (64);

    for (size_t n = 0; n < indice.preajustes.size(); ++n)
    {
        const auto& listado = indice.preajustes[n];
        const auto& preajuste = tablaPreajustes[n];
        plugin.enviados.recibidos.clear();
        ASSERT_TRUE (cargaDe (plugin)->from_location (plugin.plugin, listado.tipoDeUbicacion, ubicacionDe (listado),
                                                      listado.clave.c_str())) << listado.nombre;

        ASSERT_EQ (plugin.preajustesCargados.size(), n + 1);
        const auto& aviso = plugin.preajustesCargados.back();
        EXPECT_EQ (aviso.clave, listado.clave);
        EXPECT_TRUE (aviso.tipo == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN && aviso.sinUbicacion);

        plugin.atender();
        plugin.procesar (izquierda.data(), derecha.data(), 64, Eventos {});

        for (const auto& e : plugin.enviados.recibidos)
            if (e.tipo == CLAP_EVENT_PARAM_VALUE)
                vista[e.id] = e.valor;

        for (size_t i = 0; i < ids.size(); ++i)
        {
            EXPECT_NEAR (plugin.valor (ids[i]), preajuste.valores[i], 1.0e-5) << preajuste.nombre << ", " << tablaParametros[i].id;
            EXPECT_NEAR (vista[ids[i]], preajuste.valores[i], 1.0e-5) << "the host's view: " << preajuste.nombre << ", "
                                                                     << tablaParametros[i].id;
        }

        const auto bloque = estadoPreajuste::bloque (preajuste);
        EXPECT_EQ (plugin.guardar(), std::vector<uint8_t> (bloque.begin(), bloque.end())) << preajuste.nombre;
    }

    EXPECT_TRUE (plugin.erroresDePreajuste.empty());
    EXPECT_EQ (plugin.llamadasFueraDeHilo, 0);
}

// A load key the discovery did not list, a file location, or no key at all: refused, told
// to the host as an error naming the key, and nothing changes.
TEST_F (PreajustesClap, LoQueElDescubrimientoNoListaSeRefusaYNoCambiaNada)
{
    Plugin plugin (biblioteca);
    ASSERT_NE (plugin.plugin, nullptr);
    ASSERT_NE (cargaDe (plugin), nullptr);
    const auto antes = plugin.guardar();
    ASSERT_FALSE (antes.empty());

    struct Caso { uint32_t tipo; const char* ubicacion; const char* clave; };
    const Caso casos[] {
        { CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "no-existe" },
        { CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "" },
        { CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, nullptr },
        { CLAP_PRESET_DISCOVERY_LOCATION_FILE, "/tmp/sub-808-calido", nullptr },
        { CLAP_PRESET_DISCOVERY_LOCATION_FILE, "/tmp", tablaPreajustes[0].archivo },
        { 7, nullptr, tablaPreajustes[0].archivo },
    };

    for (const auto& c : casos)
    {
        const auto errores = plugin.erroresDePreajuste.size();
        EXPECT_FALSE (cargaDe (plugin)->from_location (plugin.plugin, c.tipo, c.ubicacion, c.clave))
            << (c.clave != nullptr ? c.clave : "(null)");
        ASSERT_EQ (plugin.erroresDePreajuste.size(), errores + 1);
        const auto& error = plugin.erroresDePreajuste.back();
        EXPECT_EQ (error.clave, c.clave != nullptr ? c.clave : "(null)");
        EXPECT_EQ (error.tipo, c.tipo);
        EXPECT_FALSE (error.mensaje.empty());
    }

    plugin.atender();
    EXPECT_EQ (plugin.guardar(), antes);
    EXPECT_TRUE (plugin.preajustesCargados.empty());
}
