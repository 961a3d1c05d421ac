// The LV2 bundle's run as a real-time context: a host of our own on the LV2 interfaces alone
// loads the built library by path, opens its window, and runs it on an audio thread of its
// own in blocks of every size up to the prepared maximum and beyond it, growing and
// shrinking, with parameter events spread across each block (NaN included), the enabled
// and free-wheeling ports switched, and the state restored from the UI thread meanwhile.
#include "Automatizacion.h"
#include "TiempoReal.h"
#include "VentanaX11.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
    constexpr double frecuencia = 48000.0;
    constexpr int32_t maximo = 512;
    constexpr uint32_t capacidadEventos = 8192;
    const std::string uriPlugin = BRASKO_LV2_URI;

    // The host's URID map: any thread but the audio one may map.
    class Mapa
    {
    public:
        LV2_URID operator() (const std::string& uri)
        {
            const std::lock_guard<std::mutex> cerrojo (mutex);
            const auto [it, nuevo] = urids.emplace (uri, (LV2_URID) urids.size() + 1);
            return it->second;
        }

        LV2_URID_Map funcion { this, [] (LV2_URID_Map_Handle h, const char* uri) { return (*static_cast<Mapa*> (h)) (uri); } };

    private:
        std::mutex mutex;
        std::map<std::string, LV2_URID> urids;
    };

    // Where the host keeps a saved state.
    struct Almacen
    {
        std::map<uint32_t, std::pair<uint32_t, std::vector<uint8_t>>> valores;

        static LV2_State_Status guardar (LV2_State_Handle h, uint32_t clave, const void* datos, size_t n, uint32_t tipo, uint32_t)
        {
            auto* bytes = static_cast<const uint8_t*> (datos);
            static_cast<Almacen*> (h)->valores[clave] = { tipo, std::vector<uint8_t> (bytes, bytes + n) };
            return LV2_STATE_SUCCESS;
        }

        static const void* leer (LV2_State_Handle h, uint32_t clave, size_t* n, uint32_t* tipo, uint32_t* opciones)
        {
            auto& valores = static_cast<Almacen*> (h)->valores;
            const auto it = valores.find (clave);
            if (it == valores.end())
                return nullptr;
            *n = it->second.second.size();
            *tipo = it->second.first;
            *opciones = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
            return it->second.second.data();
        }
    };

    // The plug-in as a host holds it: the library loaded by path, instantiated with the
    // features and options a demanding host gives, every port connected, activated.
    struct PluginLv2
    {
        ~PluginLv2()
        {
            if (h != nullptr)
            {
                d->deactivate (h);
                d->cleanup (h);
            }
        }

        void abrir()
        {
            auto* biblioteca = dlopen (BRASKO_LV2_BINARIO, RTLD_NOW | RTLD_LOCAL);
            ASSERT_NE (biblioteca, nullptr) << dlerror();
            auto descriptorDe = (const LV2_Descriptor* (*) (uint32_t)) dlsym (biblioteca, "lv2_descriptor");
            auto descriptorUiDe = (const LV2UI_Descriptor* (*) (uint32_t)) dlsym (biblioteca, "lv2ui_descriptor");
            ASSERT_TRUE (descriptorDe != nullptr && descriptorUiDe != nullptr);
            d = descriptorDe (0);
            dUi = descriptorUiDe (0);

            const LV2_Options_Option opciones[] {
                { LV2_OPTIONS_INSTANCE, 0, mapa (LV2_BUF_SIZE__maxBlockLength), sizeof maximoHost, mapa (LV2_ATOM__Int), &maximoHost },
                { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
            };
            const LV2_Feature funcionOpciones { LV2_OPTIONS__options, (void*) opciones },
                              funcionAcotada { LV2_BUF_SIZE__boundedBlockLength, nullptr };
            const LV2_Feature* funciones[] { &funcionMapa, &funcionOpciones, &funcionAcotada, nullptr };
            h = d->instantiate (d, frecuencia, BRASKO_LV2_RUTA, funciones);
            ASSERT_NE (h, nullptr);

            conectar();
            d->activate (h);

            estado = static_cast<const LV2_State_Interface*> (d->extension_data (LV2_STATE__interface));
            ASSERT_NE (estado, nullptr);
        }

        Mapa mapa;
        const LV2_Feature funcionMapa { LV2_URID__map, &mapa.funcion };
        const LV2_Descriptor* d = nullptr;
        const LV2UI_Descriptor* dUi = nullptr;
        LV2_Handle h = nullptr;
        const LV2_State_Interface* estado = nullptr;
        const int32_t maximoHost = maximo;

        // Ports: audio in and out, events in and out, latency, free-wheeling, enabled.
        std::vector<float> izquierda = std::vector<float> (3 * maximo), derecha = std::vector<float> (3 * maximo);
        std::vector<uint64_t> entrada = std::vector<uint64_t> (capacidadEventos / 8),
                              salida = std::vector<uint64_t> (capacidadEventos / 8);
        float latencia = 0.0f, sinTiempoReal = 0.0f, activado = 1.0f;

    private:
        void conectar()
        {
            for (uint32_t p : { 0u, 2u }) d->connect_port (h, p, izquierda.data());
            for (uint32_t p : { 1u, 3u }) d->connect_port (h, p, derecha.data());
            d->connect_port (h, 4, entrada.data());
            d->connect_port (h, 5, salida.data());
            d->connect_port (h, 6, &latencia);
            d->connect_port (h, 7, &sinTiempoReal);
            d->connect_port (h, 8, &activado);
        }
    };

    // Its window, open in a window of ours, driven by the host's idle calls.
    struct InterfazLv2
    {
        explicit InterfazLv2 (PluginLv2& p) : plugin (p) {}

        ~InterfazLv2()
        {
            if (ui != nullptr)
                plugin.dUi->cleanup (ui);
        }

        void abrir (tiempo_real::VentanaX11& ventana)
        {
            const LV2_Feature acceso { LV2_INSTANCE_ACCESS_URI, plugin.h }, padre { LV2_UI__parent, (void*) ventana.id() };
            const LV2_Feature* funcionesUi[] { &plugin.funcionMapa, &acceso, &padre, nullptr };
            LV2UI_Widget widget = nullptr;
            ui = plugin.dUi->instantiate (plugin.dUi, uriPlugin.c_str(), BRASKO_LV2_RUTA,
                                          [] (LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {},
                                          nullptr, &widget, funcionesUi);
            ASSERT_NE (ui, nullptr);
            inactivo = static_cast<const LV2UI_Idle_Interface*> (plugin.dUi->extension_data (LV2_UI__idleInterface));
            ASSERT_NE (inactivo, nullptr);
        }

        PluginLv2& plugin;
        LV2UI_Handle ui = nullptr;
        const LV2UI_Idle_Interface* inactivo = nullptr;
    };

    // The audio thread's work on one block: a test signal, the automation's changes as
    // patch:Set events spread over the block in frame order, the enabled and free-wheeling
    // ports switched. Everything it touches exists before the audio thread starts.
    class BloquesLv2
    {
    public:
        explicit BloquesLv2 (PluginLv2& p) : plugin (p)
        {
            for (int i = 0; i < contrato::numParametros; ++i)
                urids[(size_t) i] = p.mapa (uriPlugin + ":" + contrato::parametros[i].id);
            lv2_atom_forge_init (&forja, &p.mapa.funcion);
        }

        void correr (uint32_t n, tiempo_real::Automatizacion& automatizacion) noexcept
        {
            for (uint32_t i = 0; i < n; ++i)
                plugin.izquierda[i] = plugin.derecha[i] = 0.5f * (float) ((i * 37 + n) % 200) / 100.0f - 0.5f;

            escribirEventos (n, automatizacion);

            auto* secuenciaSalida = reinterpret_cast<LV2_Atom_Sequence*> (plugin.salida.data());
            secuenciaSalida->atom.type = tipoChunk;
            secuenciaSalida->atom.size = capacidadEventos - sizeof (LV2_Atom);
            plugin.activado = automatizacion.puenteado() ? 0.0f : 1.0f;
            plugin.sinTiempoReal = ++numero % 97 < 10 ? 1.0f : 0.0f;
            plugin.d->run (plugin.h, n);
        }

    private:
        void escribirEventos (uint32_t n, tiempo_real::Automatizacion& automatizacion) noexcept
        {
            lv2_atom_forge_set_buffer (&forja, reinterpret_cast<uint8_t*> (plugin.entrada.data()), capacidadEventos);
            LV2_Atom_Forge_Frame secuencia;
            lv2_atom_forge_sequence_head (&forja, &secuencia, 0);
            int cuantos = 0;
            automatizacion.tomar ([&] (int i, float plano)
            {
                LV2_Atom_Forge_Frame objeto;
                lv2_atom_forge_frame_time (&forja, (int64_t) (n * (uint32_t) cuantos++ / contrato::numParametros));
                lv2_atom_forge_object (&forja, &objeto, 0, patchSet);
                lv2_atom_forge_key (&forja, propiedad);
                lv2_atom_forge_urid (&forja, urids[(size_t) i]);
                lv2_atom_forge_key (&forja, valor);
                lv2_atom_forge_float (&forja, plano);
                lv2_atom_forge_pop (&forja, &objeto);
            });
            lv2_atom_forge_pop (&forja, &secuencia);
        }

        PluginLv2& plugin;
        std::array<LV2_URID, contrato::numParametros> urids {};
        const LV2_URID tipoChunk = plugin.mapa (LV2_ATOM__Chunk), patchSet = plugin.mapa (LV2_PATCH__Set),
                       propiedad = plugin.mapa (LV2_PATCH__property), valor = plugin.mapa (LV2_PATCH__value);
        LV2_Atom_Forge forja;
        int numero = 0;
    };
}

TEST (TiempoReal, Lv2)
{
    if (! tiempo_real::disponible())
        GTEST_SKIP() << "this build carries no RealtimeSanitizer";

    PluginLv2 plugin;
    ASSERT_NO_FATAL_FAILURE (plugin.abrir());
    Almacen guardado;
    ASSERT_EQ (plugin.estado->save (plugin.h, Almacen::guardar, &guardado, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr),
               LV2_STATE_SUCCESS);

    tiempo_real::VentanaX11 ventana (860, 450);
    ASSERT_TRUE (ventana.valida()) << "no X display";
    InterfazLv2 interfaz (plugin);
    ASSERT_NO_FATAL_FAILURE (interfaz.abrir (ventana));

    // Blocks up to the maximum, then some up to three times it.
    auto bloques = tiempo_real::bloques (maximo);
    for (uint32_t n : { 3u * maximo, 2u * maximo + 7, 600u, 1u, 1500u })
        bloques.push_back (n);
    BloquesLv2 audio (plugin);
    std::atomic<bool> terminado { false }, basta { false };

    {
        tiempo_real::Automatizacion automatizacion;

        std::thread hilo ([&]
        {
            for (int vuelta = 0; vuelta < 2 || ! basta; ++vuelta)
                for (const auto n : bloques)
                    tiempo_real::enTiempoReal ([&] { audio.correr (n, automatizacion); });

            terminado = true;
        });

        // The UI thread: idle calls, the state restored now and then.
        int pasos = 0;
        ventana.bucle ([&] { return terminado.load(); }, [&]
        {
            basta = pasos >= tiempo_real::pasosDeVentana;
            interfaz.inactivo->idle (interfaz.ui);

            if (++pasos % 20 == 0)
                plugin.estado->restore (plugin.h, Almacen::leer, &guardado, 0, nullptr);
        });

        hilo.join();
        EXPECT_GT (automatizacion.cambios(), 100);
    }

    EXPECT_EQ (plugin.latencia, 61.0f);
}
