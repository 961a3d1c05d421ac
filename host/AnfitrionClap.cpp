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

       #if JUCE_LINUX
        for (const auto fd : descriptores)
            juce::LinuxEventLoop::unregisterFdCallback (fd);
       #endif
    }

    void AnfitrionClap::anotarMalUso (const char* funcion) noexcept
    {
        const auto i = numMalUsos++;

        if (i < maxAnotados)
            malUsos[(size_t) i] = funcion;
    }

    bool AnfitrionClap::enPrincipal (const clap_host* h, const char* funcion)
    {
        if (esHiloPrincipal())
            return true;

        de (h).anotarMalUso (funcion);
        return false;
    }

    juce::StringArray AnfitrionClap::llamadasEnHiloEquivocado() const
    {
        juce::StringArray lista;

        for (int i = 0; i < juce::jmin ((int) numMalUsos, maxAnotados); ++i)
            lista.add (malUsos[(size_t) i].load());

        return lista;
    }

    juce::StringArray AnfitrionClap::erroresRegistrados() const
    {
        const juce::ScopedLock cerrojo (cerrojoErrores);
        return errores;
    }

    // Errors go to stderr as well; the rest of what the plug-in logs is not the tool's business.
    void AnfitrionClap::registrar (const clap_host* h, clap_log_severity gravedad, const char* mensaje)
    {
        if (gravedad < CLAP_LOG_ERROR)
            return;

        const auto texto = juce::String (mensaje != nullptr ? mensaje : "");
        std::cerr << "plug-in: " << texto << std::endl;
        auto& yo = de (h);
        const juce::ScopedLock cerrojo (yo.cerrojoErrores);

        if (yo.errores.size() < maxAnotados)
            yo.errores.add (texto);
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

        if (! enPrincipal (h, "clap_host_timer_support.register_timer") || id == nullptr || yo.plugin == nullptr)
            return false;

        *id = yo.siguienteTemporizador++;
        auto temporizador = std::make_unique<Temporizador> (yo.plugin, *id);
        temporizador->startTimer ((int) juce::jmax (1u, periodo));
        yo.temporizadores[*id] = std::move (temporizador);
        return true;
    }

    bool AnfitrionClap::quitarTemporizador (const clap_host* h, clap_id id)
    {
        return enPrincipal (h, "clap_host_timer_support.unregister_timer") && de (h).temporizadores.erase (id) > 0;
    }

    // The plug-in's file descriptors, watched by the message loop (Linux): on_fd runs on the
    // main thread when one can be read. Writing and errors are not watched for.
    bool AnfitrionClap::registrarDescriptor (const clap_host* h, int fd, uint32_t flags)
    {
        auto& yo = de (h);

        if (! enPrincipal (h, "clap_host_posix_fd_support.register_fd") || yo.plugin == nullptr
            || yo.descriptores.count (fd) > 0)
            return false;

       #if JUCE_LINUX
        yo.descriptores.insert (fd);
        return cambiarDescriptor (h, fd, flags);
       #else
        juce::ignoreUnused (flags);
        return false;
       #endif
    }

    bool AnfitrionClap::cambiarDescriptor (const clap_host* h, int fd, uint32_t flags)
    {
        auto& yo = de (h);

        if (! enPrincipal (h, "clap_host_posix_fd_support.modify_fd") || yo.descriptores.count (fd) == 0)
            return false;

       #if JUCE_LINUX
        const auto* plugin = yo.plugin;
        juce::LinuxEventLoop::unregisterFdCallback (fd);
        juce::ignoreUnused (flags);
        juce::LinuxEventLoop::registerFdCallback (fd, [plugin] (int descriptor)
        {
            const auto* soporte = static_cast<const clap_plugin_posix_fd_support*> (
                plugin->get_extension (plugin, CLAP_EXT_POSIX_FD_SUPPORT));

            if (soporte != nullptr)
                soporte->on_fd (plugin, descriptor, CLAP_POSIX_FD_READ);
        });
       #else
        juce::ignoreUnused (flags);
       #endif
        return true;
    }

    bool AnfitrionClap::quitarDescriptor (const clap_host* h, int fd)
    {
        auto& yo = de (h);

        if (! enPrincipal (h, "clap_host_posix_fd_support.unregister_fd") || yo.descriptores.erase (fd) == 0)
            return false;

       #if JUCE_LINUX
        juce::LinuxEventLoop::unregisterFdCallback (fd);
       #endif
        return true;
    }

    const void* AnfitrionClap::extension (const clap_host*, const char* id)
    {
        static const clap_host_log registro { registrar };
        static const clap_host_thread_check hilos {
            [] (const clap_host*) { return esHiloPrincipal(); },
            [] (const clap_host*) { return enAudio; }
        };
        static const clap_host_timer_support tiempo { registrarTemporizador, quitarTemporizador };
       #if JUCE_LINUX
        static const clap_host_posix_fd_support descriptores { registrarDescriptor, cambiarDescriptor, quitarDescriptor };
       #endif
        static const clap_host_params parametros {
            [] (const clap_host* h, clap_param_rescan_flags)
            {
                if (enPrincipal (h, "clap_host_params.rescan"))
                    de (h).releerPedido = true;
            },
            [] (const clap_host* h, clap_id, clap_param_clear_flags) { enPrincipal (h, "clap_host_params.clear"); },
            [] (const clap_host* h)
            {
                if (enAudio)
                    de (h).anotarMalUso ("clap_host_params.request_flush (on the audio thread)");

                de (h).vaciadoPedido = true;
            }
        };
        static const clap_host_latency latencia { [] (const clap_host* h)
        {
            if (enPrincipal (h, "clap_host_latency.changed"))
                de (h).latenciaPedida = true;
        } };
        static const clap_host_state estado { [] (const clap_host* h) { enPrincipal (h, "clap_host_state.mark_dirty"); } };
        static const clap_host_audio_ports puertos {
            [] (const clap_host* h, uint32_t) { enPrincipal (h, "clap_host_audio_ports.is_rescan_flag_supported"); return false; },
            [] (const clap_host* h, uint32_t) { enPrincipal (h, "clap_host_audio_ports.rescan"); }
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
           #if JUCE_LINUX
            { CLAP_EXT_POSIX_FD_SUPPORT, &descriptores },
           #endif
        };

        for (const auto& [nombre, datos] : extensiones)
            if (id != nullptr && std::strcmp (id, nombre) == 0)
                return datos;

        return nullptr;
    }
}
