#pragma once

// A CLAP host for the tests with no framework at all: the library opened by path, the
// plug-in created through its factory with a host of this file's own, and the calls a
// host makes, one function each. The host answers thread checks (the thread that made it
// is the main thread; process and flush while active mark the audio thread), keeps the
// timers and file descriptors the plug-in registers, and notes what the plug-in asks for
// (a callback, a flush, a restart) for the test to serve.

#include "formats/clap/InterfazClap.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace clap_directo
{
    inline thread_local bool enHiloDeAudio = false;

    struct Audio
    {
        Audio() noexcept { enHiloDeAudio = true; }
        ~Audio() { enHiloDeAudio = false; }
    };

    class Biblioteca
    {
    public:
        explicit Biblioteca (const std::string& ruta) : ruta (ruta)
        {
            manejador = dlopen (ruta.c_str(), RTLD_NOW | RTLD_LOCAL);
            entrada = manejador != nullptr ? static_cast<const clap_plugin_entry*> (dlsym (manejador, "clap_entry")) : nullptr;

            if (entrada != nullptr && clap_version_is_compatible (entrada->clap_version) && entrada->init (ruta.c_str()))
                fabrica = static_cast<const clap_plugin_factory*> (entrada->get_factory (CLAP_PLUGIN_FACTORY_ID));
        }

        ~Biblioteca()
        {
            if (fabrica != nullptr)
                entrada->deinit();
            if (manejador != nullptr)
                dlclose (manejador);
        }

        const std::string ruta;
        void* manejador = nullptr;
        const clap_plugin_entry* entrada = nullptr;
        const clap_plugin_factory* fabrica = nullptr;
    };

    // Parameter values at given frames: the input event list of one call.
    class Eventos
    {
    public:
        void anadir (clap_id id, double valor, uint32_t frame = 0)
        {
            clap_event_param_value e {};
            e.header = { sizeof (clap_event_param_value), frame, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
            e.param_id = id;
            e.note_id = -1;
            e.port_index = e.channel = e.key = -1;
            e.value = valor;
            eventos.push_back (e);
        }

        const clap_input_events* lista() const noexcept { return &interfaz; }

        std::vector<clap_event_param_value> eventos;

    private:
        static uint32_t tamano (const clap_input_events* l) { return (uint32_t) de (l).eventos.size(); }
        static const clap_event_header* obtener (const clap_input_events* l, uint32_t i)
        {
            return i < de (l).eventos.size() ? &de (l).eventos[i].header : nullptr;
        }
        static const Eventos& de (const clap_input_events* l) { return *static_cast<const Eventos*> (l->ctx); }

        const clap_input_events interfaz { const_cast<Eventos*> (this), tamano, obtener };
    };

    // What the plug-in sends out: parameter values and gestures, in order.
    struct Salida
    {
        struct Evento { uint16_t tipo; clap_id id; double valor; };
        std::vector<Evento> recibidos;

        const clap_output_events* lista() const noexcept { return &interfaz; }

    private:
        static bool empujar (const clap_output_events* l, const clap_event_header* e)
        {
            auto& yo = *static_cast<Salida*> (l->ctx);
            if (e->space_id != CLAP_CORE_EVENT_SPACE_ID)
                return true;
            if (e->type == CLAP_EVENT_PARAM_VALUE)
            {
                const auto* v = reinterpret_cast<const clap_event_param_value*> (e);
                yo.recibidos.push_back ({ e->type, v->param_id, v->value });
            }
            else if (e->type == CLAP_EVENT_PARAM_GESTURE_BEGIN || e->type == CLAP_EVENT_PARAM_GESTURE_END)
            {
                yo.recibidos.push_back ({ e->type, reinterpret_cast<const clap_event_param_gesture*> (e)->param_id, 0.0 });
            }
            return true;
        }

        const clap_output_events interfaz { this, empujar };
    };

    class Plugin
    {
    public:
        explicit Plugin (const Biblioteca& b, const char* id = nullptr) : principal (std::this_thread::get_id())
        {
            anfitrion.clap_version = CLAP_VERSION;
            anfitrion.host_data = this;
            anfitrion.name = "tests_clap";
            anfitrion.vendor = "Brasko 808 tests";
            anfitrion.url = "";
            anfitrion.version = "1";
            anfitrion.get_extension = extension;
            anfitrion.request_restart = [] (const clap_host* h) { de (h).reinicioPedido = true; };
            anfitrion.request_process = [] (const clap_host*) {};
            anfitrion.request_callback = [] (const clap_host* h) { de (h).llamadaPedida = true; };

            if (b.fabrica == nullptr || b.fabrica->get_plugin_count (b.fabrica) < 1)
                return;

            const auto* descriptor = b.fabrica->get_plugin_descriptor (b.fabrica, 0);
            plugin = b.fabrica->create_plugin (b.fabrica, &anfitrion, id != nullptr ? id : descriptor->id);

            if (plugin != nullptr && ! plugin->init (plugin))
            {
                plugin->destroy (plugin);
                plugin = nullptr;
            }

            if (plugin != nullptr)
            {
                params = ext<clap_plugin_params> (CLAP_EXT_PARAMS);
                estado = ext<clap_plugin_state> (CLAP_EXT_STATE);
            }
        }

        ~Plugin()
        {
            if (plugin == nullptr)
                return;
            desactivar();
            plugin->destroy (plugin);
        }

        template <typename T>
        const T* ext (const char* id) const { return static_cast<const T*> (plugin->get_extension (plugin, id)); }

        bool activar (double frecuencia, uint32_t maximo)
        {
            activo = plugin->activate (plugin, frecuencia, 1, maximo);
            return activo;
        }

        void desactivar()
        {
            if (procesando)
            {
                const Audio audio;
                plugin->stop_processing (plugin);
                procesando = false;
            }
            if (activo)
                plugin->deactivate (plugin);
            activo = false;
        }

        // n frames of stereo in place, with the events given; the plug-in's status.
        clap_process_status procesar (float* izquierda, float* derecha, uint32_t n, const Eventos& eventos)
        {
            const Audio audio;
            if (! procesando)
                procesando = plugin->start_processing (plugin);

            float* canales[2] = { izquierda, derecha };
            clap_audio_buffer entrada { canales, nullptr, 2, 0, 0 }, salida { canales, nullptr, 2, 0, 0 };
            clap_process p {};
            p.steady_time = tiempo;
            p.frames_count = n;
            p.audio_inputs = &entrada;
            p.audio_outputs = &salida;
            p.audio_inputs_count = p.audio_outputs_count = 1;
            p.in_events = eventos.lista();
            p.out_events = enviados.lista();
            tiempo += n;
            const auto estadoProceso = plugin->process (plugin, &p);
            mascaraDeSalida = salida.constant_mask;
            return estadoProceso;
        }

        void vaciar (const Eventos& eventos)
        {
            if (activo)
            {
                const Audio audio;
                params->flush (plugin, eventos.lista(), enviados.lista());
            }
            else
            {
                params->flush (plugin, eventos.lista(), enviados.lista());
            }
        }

        // What the plug-in asked the main thread for.
        void atender()
        {
            if (llamadaPedida.exchange (false))
                plugin->on_main_thread (plugin);
        }

        double valor (clap_id id) const
        {
            double v = -12345.0;
            params->get_value (plugin, id, &v);
            return v;
        }

        std::vector<uint8_t> guardar() const
        {
            std::vector<uint8_t> bytes;
            const clap_ostream flujo { &bytes, [] (const clap_ostream* s, const void* datos, uint64_t n) -> int64_t
            {
                auto& destino = *static_cast<std::vector<uint8_t>*> (s->ctx);
                const auto* b = static_cast<const uint8_t*> (datos);
                destino.insert (destino.end(), b, b + n);
                return (int64_t) n;
            } };
            if (! estado->save (plugin, &flujo))
                bytes.clear();
            return bytes;
        }

        // Read back in pieces of at most `trozo` bytes, as hosts may hand a stream over.
        bool cargar (const std::vector<uint8_t>& bytes, size_t trozo = 4096) const
        {
            struct Lectura { const std::vector<uint8_t>& bytes; size_t posicion, trozo; } lectura { bytes, 0, trozo };
            const clap_istream flujo { &lectura, [] (const clap_istream* s, void* destino, uint64_t n) -> int64_t
            {
                auto& l = *static_cast<Lectura*> (s->ctx);
                const auto cuantos = std::min<uint64_t> ({ n, (uint64_t) l.trozo, (uint64_t) (l.bytes.size() - l.posicion) });
                std::memcpy (destino, l.bytes.data() + l.posicion, cuantos);
                l.posicion += cuantos;
                return (int64_t) cuantos;
            } };
            return estado->load (plugin, &flujo);
        }

        clap_host anfitrion {};
        const clap_plugin* plugin = nullptr;
        const clap_plugin_params* params = nullptr;
        const clap_plugin_state* estado = nullptr;
        Salida enviados;
        uint64_t mascaraDeSalida = 0;
        std::atomic<bool> llamadaPedida { false }, vaciadoPedido { false }, reinicioPedido { false };
        std::atomic<int> llamadasFueraDeHilo { 0 };
        std::set<clap_id> temporizadores;
        std::set<int> descriptores;

    private:
        static Plugin& de (const clap_host* h) { return *static_cast<Plugin*> (h->host_data); }

        // A main-thread call on another thread, or an audio-thread one off the audio thread.
        void enHiloPrincipal() { if (std::this_thread::get_id() != principal || enHiloDeAudio) ++llamadasFueraDeHilo; }

        static const void* extension (const clap_host*, const char* id)
        {
            static const clap_host_thread_check hilos {
                [] (const clap_host* h) { return std::this_thread::get_id() == de (h).principal && ! enHiloDeAudio; },
                [] (const clap_host*) { return enHiloDeAudio; } };
            static const clap_host_log registro { [] (const clap_host*, clap_log_severity, const char*) {} };
            static const clap_host_params parametros {
                [] (const clap_host* h, clap_param_rescan_flags) { de (h).enHiloPrincipal(); },
                [] (const clap_host* h, clap_id, clap_param_clear_flags) { de (h).enHiloPrincipal(); },
                [] (const clap_host* h) { de (h).vaciadoPedido = true; } };
            static const clap_host_latency latencia { [] (const clap_host* h) { de (h).enHiloPrincipal(); } };
            static const clap_host_state estado { [] (const clap_host* h) { de (h).enHiloPrincipal(); } };
            static const clap_host_timer_support tiempo {
                [] (const clap_host* h, uint32_t, clap_id* id)
                {
                    auto& yo = de (h);
                    yo.enHiloPrincipal();
                    *id = (clap_id) yo.temporizadores.size() + 1;
                    yo.temporizadores.insert (*id);
                    return true;
                },
                [] (const clap_host* h, clap_id id) { de (h).enHiloPrincipal(); return de (h).temporizadores.erase (id) > 0; } };
            static const clap_host_posix_fd_support descriptores {
                [] (const clap_host* h, int fd, clap_posix_fd_flags) { de (h).enHiloPrincipal(); return de (h).descriptores.insert (fd).second; },
                [] (const clap_host* h, int fd, clap_posix_fd_flags) { de (h).enHiloPrincipal(); return de (h).descriptores.count (fd) > 0; },
                [] (const clap_host* h, int fd) { de (h).enHiloPrincipal(); return de (h).descriptores.erase (fd) > 0; } };

            const std::pair<const char*, const void*> extensiones[] {
                { CLAP_EXT_THREAD_CHECK, &hilos }, { CLAP_EXT_LOG, &registro }, { CLAP_EXT_PARAMS, &parametros },
                { CLAP_EXT_LATENCY, &latencia }, { CLAP_EXT_STATE, &estado }, { CLAP_EXT_TIMER_SUPPORT, &tiempo },
                { CLAP_EXT_POSIX_FD_SUPPORT, &descriptores },
            };

            for (const auto& [nombre, datos] : extensiones)
                if (std::strcmp (id, nombre) == 0)
                    return datos;

            return nullptr;
        }

        const std::thread::id principal;
        int64_t tiempo = 0;
        bool activo = false, procesando = false;
    };
}
