#include "AnfitrionClap.h"

#include <cstring>
#include <iostream>

namespace anfitrion
{
    namespace
    {
        thread_local bool enAudio = false;

        bool esHiloPrincipal()
        {
            const auto* mensajes = juce::MessageManager::getInstanceWithoutCreating();
            return mensajes != nullptr && mensajes->isThisTheMessageThread();
        }
    }

    // One of the plug-in's timers, on the message thread.
    class AnfitrionClap::Temporizador : public juce::Timer
    {
    public:
        Temporizador (const clap_plugin* p, clap_id i) : plugin (p), id (i) {}

        void timerCallback() override
        {
            const auto* soporte = static_cast<const clap_plugin_timer_support*> (
                plugin->get_extension (plugin, CLAP_EXT_TIMER_SUPPORT));

            if (soporte != nullptr)
                soporte->on_timer (plugin, id);
        }

    private:
        const clap_plugin* plugin;
        const clap_id id;
    };

    AnfitrionClap::EnHiloDeAudio::EnHiloDeAudio() noexcept : anterior (enAudio) { enAudio = true; }
    AnfitrionClap::EnHiloDeAudio::~EnHiloDeAudio() { enAudio = anterior; }

    AnfitrionClap::AnfitrionClap()
    {
        anfitrion.clap_version = CLAP_VERSION;
        anfitrion.host_data = this;
        anfitrion.name = "brasko-host";
        anfitrion.vendor = BRASKO_FABRICANTE;
        anfitrion.url = "";
        anfitrion.version = BRASKO_VERSION;
        anfitrion.get_extension = extension;
        anfitrion.request_restart = [] (const clap_host*) {};
        anfitrion.request_process = [] (const clap_host*) {};
        anfitrion.request_callback = [] (const clap_host* h) { de (h).llamadaPedida = true; };
    }

    AnfitrionClap::~AnfitrionClap()
    {
        stopTimer();
        temporizadores.clear();
    }

    void AnfitrionClap::fijarPlugin (const clap_plugin* p)
    {
        plugin = p;
    }

    void AnfitrionClap::fijarOyente (OyenteClap* o)
    {
        oyente = o;
        startTimer (10);
    }

    // What the plug-in asked for on any thread, done on the main thread.
    void AnfitrionClap::timerCallback()
    {
        if (plugin == nullptr || oyente == nullptr)
            return;

        if (llamadaPedida.exchange (false))
            plugin->on_main_thread (plugin);

        if (latenciaPedida.exchange (false))
            oyente->latenciaCambiada();

        if (vaciadoPedido.exchange (false))
            oyente->vaciarParametros();

        if (releerPedido.exchange (false))
            oyente->releerParametros();
    }

    bool AnfitrionClap::registrarTemporizador (const clap_host* h, uint32_t periodo, clap_id* id)
    {
        auto& yo = de (h);

        if (id == nullptr || yo.plugin == nullptr)
            return false;

        *id = yo.siguienteTemporizador++;
        auto temporizador = std::make_unique<Temporizador> (yo.plugin, *id);
        temporizador->startTimer ((int) juce::jmax (1u, periodo));
        yo.temporizadores[*id] = std::move (temporizador);
        return true;
    }

    bool AnfitrionClap::quitarTemporizador (const clap_host* h, clap_id id)
    {
        return de (h).temporizadores.erase (id) > 0;
    }

    const void* AnfitrionClap::extension (const clap_host*, const char* id)
    {
        static const clap_host_log registro {
            [] (const clap_host*, clap_log_severity gravedad, const char* mensaje)
            {
                if (gravedad >= CLAP_LOG_ERROR && mensaje != nullptr)
                    std::cerr << "plug-in: " << mensaje << std::endl;
            }
        };
        static const clap_host_thread_check hilos {
            [] (const clap_host*) { return esHiloPrincipal(); },
            [] (const clap_host*) { return enAudio; }
        };
        static const clap_host_timer_support tiempo { registrarTemporizador, quitarTemporizador };
        static const clap_host_params parametros {
            [] (const clap_host* h, clap_param_rescan_flags) { de (h).releerPedido = true; },
            [] (const clap_host*, clap_id, clap_param_clear_flags) {},
            [] (const clap_host* h) { de (h).vaciadoPedido = true; }
        };
        static const clap_host_latency latencia { [] (const clap_host* h) { de (h).latenciaPedida = true; } };
        static const clap_host_state estado { [] (const clap_host*) {} };
        static const clap_host_audio_ports puertos {
            [] (const clap_host*, uint32_t) { return false; },
            [] (const clap_host*, uint32_t) {}
        };
        static const clap_host_gui ventana {
            [] (const clap_host*) {},
            [] (const clap_host* h, uint32_t ancho, uint32_t alto)
            {
                auto& yo = de (h);
                return yo.oyente != nullptr && esHiloPrincipal() && yo.oyente->pedirTamanoVentana (ancho, alto);
            },
            [] (const clap_host*) { return false; },
            [] (const clap_host*) { return false; },
            [] (const clap_host*, bool) {}
        };

        const std::pair<const char*, const void*> extensiones[] {
            { CLAP_EXT_LOG, &registro }, { CLAP_EXT_THREAD_CHECK, &hilos }, { CLAP_EXT_TIMER_SUPPORT, &tiempo },
            { CLAP_EXT_PARAMS, &parametros }, { CLAP_EXT_LATENCY, &latencia }, { CLAP_EXT_STATE, &estado },
            { CLAP_EXT_AUDIO_PORTS, &puertos }, { CLAP_EXT_GUI, &ventana },
        };

        for (const auto& [nombre, datos] : extensiones)
            if (id != nullptr && std::strcmp (id, nombre) == 0)
                return datos;

        return nullptr;
    }
}
