// The CLAP's process as a real-time context: a host of our own on our CLAP declarations alone
// loads the built CLAP by path, opens its window (its timers run on the UI thread), and
// calls process on an audio thread of its own in blocks of every size up to the maximum,
// with parameter events spread across each block (NaN and the host's bypass included)
// and the state loaded from the UI thread meanwhile.
#include "Automatizacion.h"
#include "TiempoReal.h"
#include "VentanaX11.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include "formats/clap/InterfazClap.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
    constexpr double frecuencia = 48000.0;
    constexpr uint32_t maximo = 512;

    thread_local bool enAudio = false;

    // What the host offers: thread checks and timers (the plug-in's window runs on them).
    struct Anfitrion
    {
        clap_host host {};
        const clap_plugin* plugin = nullptr;
        std::vector<std::pair<clap_id, uint32_t>> temporizadores;

        Anfitrion()
        {
            host.clap_version = CLAP_VERSION;
            host.host_data = this;
            host.name = "brasko realtime check";
            host.vendor = "";
            host.url = "";
            host.version = "1";
            host.get_extension = [] (const clap_host*, const char* id) -> const void*
            {
                static const clap_host_thread_check hilos { [] (const clap_host*) { return ! enAudio; },
                                                            [] (const clap_host*) { return enAudio; } };
                static const clap_host_timer_support tiempo {
                    [] (const clap_host* h, uint32_t periodo, clap_id* id)
                    {
                        auto& yo = *static_cast<Anfitrion*> (h->host_data);
                        *id = (clap_id) yo.temporizadores.size() + 1;
                        yo.temporizadores.emplace_back (*id, periodo);
                        return true;
                    },
                    [] (const clap_host*, clap_id) { return true; }
                };

                if (std::strcmp (id, CLAP_EXT_THREAD_CHECK) == 0) return &hilos;
                if (std::strcmp (id, CLAP_EXT_TIMER_SUPPORT) == 0) return &tiempo;
                return nullptr;
            };
            host.request_restart = [] (const clap_host*) {};
            host.request_process = [] (const clap_host*) {};
            host.request_callback = [] (const clap_host*) {};
        }
    };

    // Parameter values for the block, in frame order, in room kept aside.
    struct Entrada
    {
        std::array<clap_event_param_value, 16> eventos {};
        uint32_t cuantos = 0;
        clap_input_events lista { this,
            [] (const clap_input_events* l) { return static_cast<const Entrada*> (l->ctx)->cuantos; },
            [] (const clap_input_events* l, uint32_t i) -> const clap_event_header*
            { return &static_cast<const Entrada*> (l->ctx)->eventos[i].header; } };

        void anadir (uint32_t frame, clap_id id, double valor)
        {
            if (cuantos == eventos.size())
                return;

            auto& e = eventos[cuantos++];
            e.header = { sizeof e, frame, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
            e.param_id = id;
            e.cookie = nullptr;
            e.note_id = e.port_index = e.channel = e.key = -1;
            e.value = valor;
        }
    };

    // The built CLAP loaded by path, one plug-in created and initialised from its factory,
    // destroyed as hosts destroy it.
    struct ClapAbierto
    {
        ~ClapAbierto()
        {
            if (plugin != nullptr)
                plugin->destroy (plugin);
            if (entrada != nullptr)
                entrada->deinit();
        }

        void abrir()
        {
            auto* biblioteca = dlopen (BRASKO_CLAP_RUTA, RTLD_NOW | RTLD_LOCAL);
            ASSERT_NE (biblioteca, nullptr) << dlerror();
            const auto* punto = static_cast<const clap_plugin_entry*> (dlsym (biblioteca, "clap_entry"));
            ASSERT_NE (punto, nullptr);
            ASSERT_TRUE (punto->init (BRASKO_CLAP_RUTA));
            entrada = punto;
            const auto* fabrica = static_cast<const clap_plugin_factory*> (entrada->get_factory (CLAP_PLUGIN_FACTORY_ID));
            ASSERT_NE (fabrica, nullptr);

            plugin = fabrica->create_plugin (fabrica, &anfitrion.host, fabrica->get_plugin_descriptor (fabrica, 0)->id);
            ASSERT_NE (plugin, nullptr);
            anfitrion.plugin = plugin;
            ASSERT_TRUE (plugin->init (plugin));
        }

        template <typename Extension>
        const Extension* extension (const char* id) const
        {
            return static_cast<const Extension*> (plugin->get_extension (plugin, id));
        }

        Anfitrion anfitrion;
        const clap_plugin_entry* entrada = nullptr;
        const clap_plugin* plugin = nullptr;
    };

    // The plug-in's state into the host's keeping, and back.
    bool guardarEstado (const clap_plugin* plugin, const clap_plugin_state& estado, std::vector<char>& guardado)
    {
        clap_ostream escritura { &guardado, [] (const clap_ostream* f, const void* datos, uint64_t n) -> int64_t
        {
            auto* bytes = static_cast<const char*> (datos);
            static_cast<std::vector<char>*> (f->ctx)->insert (static_cast<std::vector<char>*> (f->ctx)->end(), bytes, bytes + n);
            return (int64_t) n;
        } };
        return estado.save (plugin, &escritura);
    }

    void cargarEstado (const clap_plugin* plugin, const clap_plugin_state& estado, const std::vector<char>& guardado)
    {
        struct { const std::vector<char>* datos; size_t posicion; } lectura { &guardado, 0 };
        clap_istream flujo { &lectura, [] (const clap_istream* f, void* destino, uint64_t n) -> int64_t
        {
            auto& l = *static_cast<decltype (lectura)*> (f->ctx);
            n = std::min<uint64_t> (n, l.datos->size() - l.posicion);
            std::memcpy (destino, l.datos->data() + l.posicion, n);
            l.posicion += n;
            return (int64_t) n;
        } };
        estado.load (plugin, &flujo);
    }

    // Its window, open in a window of ours.
    void abrirVentana (const clap_plugin* plugin, const clap_plugin_gui& gui, tiempo_real::VentanaX11& ventana)
    {
        ASSERT_TRUE (gui.create (plugin, CLAP_WINDOW_API_X11, false));
        clap_window padre {};
        padre.api = CLAP_WINDOW_API_X11;
        padre.x11 = ventana.id();
        ASSERT_TRUE (gui.set_parent (plugin, &padre));
        gui.show (plugin);
    }

    // The audio thread's work on one block: a test signal, the automation's changes spread
    // over the block in frame order and the host's bypass at its end, one process call.
    // Everything it touches exists before the audio thread starts.
    class BloquesClap
    {
    public:
        explicit BloquesClap (const clap_plugin* p) : plugin (p)
        {
            buffer.data32 = canales.data();
            buffer.channel_count = 2;
        }

        void correr (uint32_t n, tiempo_real::Automatizacion& automatizacion) noexcept
        {
            for (uint32_t i = 0; i < n; ++i)
                izquierda[i] = derecha[i] = 0.5f * (float) ((i * 37 + n) % 200) / 100.0f - 0.5f;

            eventos.cuantos = 0;
            automatizacion.tomar ([&] (int i, float plano)
            {
                eventos.anadir (n * eventos.cuantos / 8, contrato::parametros[i].idClap, plano);
            });
            eventos.anadir (n - 1, contrato::idClapBypass, automatizacion.puenteado() ? 1.0 : 0.0);

            clap_process proceso {};
            proceso.steady_time = tiempo;
            proceso.frames_count = n;
            proceso.audio_inputs = proceso.audio_outputs = &buffer;
            proceso.audio_inputs_count = proceso.audio_outputs_count = 1;
            proceso.in_events = &eventos.lista;
            proceso.out_events = &salida;
            plugin->process (plugin, &proceso);
            tiempo += n;
        }

    private:
        const clap_plugin* plugin;
        std::vector<float> izquierda = std::vector<float> (maximo), derecha = std::vector<float> (maximo);
        std::array<float*, 2> canales { izquierda.data(), derecha.data() };
        clap_audio_buffer buffer {};
        Entrada eventos;
        clap_output_events salida { nullptr, [] (const clap_output_events*, const clap_event_header*) { return true; } };
        int64_t tiempo = 0;
    };
}

TEST (TiempoReal, Clap)
{
    if (! tiempo_real::disponible())
        GTEST_SKIP() << "this build carries no RealtimeSanitizer";

    ClapAbierto clap;
    ASSERT_NO_FATAL_FAILURE (clap.abrir());
    const auto* plugin = clap.plugin;
    const auto* gui = clap.extension<clap_plugin_gui> (CLAP_EXT_GUI);
    const auto* estado = clap.extension<clap_plugin_state> (CLAP_EXT_STATE);
    const auto* temporizador = clap.extension<clap_plugin_timer_support> (CLAP_EXT_TIMER_SUPPORT);
    ASSERT_TRUE (gui != nullptr && estado != nullptr && temporizador != nullptr);

    std::vector<char> guardado;
    ASSERT_TRUE (guardarEstado (plugin, *estado, guardado));
    ASSERT_TRUE (plugin->activate (plugin, frecuencia, 1, maximo));

    tiempo_real::VentanaX11 ventana (860, 450);
    ASSERT_TRUE (ventana.valida()) << "no X display";
    ASSERT_NO_FATAL_FAILURE (abrirVentana (plugin, *gui, ventana));

    const auto bloques = tiempo_real::bloques (maximo);
    BloquesClap audio (plugin);
    std::atomic<bool> terminado { false }, basta { false };

    {
        tiempo_real::Automatizacion automatizacion;

        std::thread hilo ([&]
        {
            enAudio = true;
            tiempo_real::enTiempoReal ([&] { plugin->start_processing (plugin); });

            for (int vuelta = 0; vuelta < 2 || ! basta; ++vuelta)
                for (const auto n : bloques)
                    tiempo_real::enTiempoReal ([&] { audio.correr (n, automatizacion); });

            tiempo_real::enTiempoReal ([&] { plugin->stop_processing (plugin); });
            terminado = true;
        });

        // The UI thread: the plug-in's timers, its state loaded now and then.
        int pasos = 0;
        ventana.bucle ([&] { return terminado.load(); }, [&]
        {
            basta = pasos >= tiempo_real::pasosDeVentana;
            for (const auto& [id, periodo] : clap.anfitrion.temporizadores)
                temporizador->on_timer (plugin, id);

            if (++pasos % 20 == 0)
                cargarEstado (plugin, *estado, guardado);
        });

        hilo.join();
        EXPECT_GT (automatizacion.cambios(), 100);
    }

    gui->destroy (plugin);
    plugin->deactivate (plugin);
}
