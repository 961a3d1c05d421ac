#pragma once

// The host side of a CLAP plug-in: the clap_host it is created with and the extensions it
// may ask for (log, thread check, timers, parameters, latency, state, GUI, audio ports).
// What the plug-in asks of its host on any thread is noted here and done on the message
// thread, the host's main thread: its main-thread callback, its timers, flushing and
// re-reading parameters.

#include <juce_events/juce_events.h>

#include <clap/clap.h>

#include <atomic>
#include <map>
#include <memory>

namespace anfitrion
{
    // What the host does for the plug-in's requests, on the main thread (InstanciaClap).
    struct OyenteClap
    {
        virtual ~OyenteClap() = default;
        virtual void vaciarParametros() = 0;
        virtual void releerParametros() = 0;
        virtual void latenciaCambiada() = 0;
        virtual bool pedirTamanoVentana (uint32_t ancho, uint32_t alto) = 0;
    };

    class AnfitrionClap : private juce::Timer
    {
    public:
        AnfitrionClap();
        ~AnfitrionClap() override;

        const clap_host* host() const noexcept { return &anfitrion; }

        // The plug-in, as soon as it is created: its init may already ask for timers.
        void fijarPlugin (const clap_plugin* plugin);

        // Who does what the plug-in asks for, once the instance is set up.
        void fijarOyente (OyenteClap* oyente);

        // Calls on the audio thread mark it so for the plug-in's thread check.
        struct EnHiloDeAudio
        {
            EnHiloDeAudio() noexcept;
            ~EnHiloDeAudio();
            const bool anterior;
        };

        AnfitrionClap (const AnfitrionClap&) = delete;
        AnfitrionClap& operator= (const AnfitrionClap&) = delete;

    private:
        class Temporizador;

        void timerCallback() override;
        static AnfitrionClap& de (const clap_host* h) { return *static_cast<AnfitrionClap*> (h->host_data); }
        static const void* extension (const clap_host* h, const char* id);
        static bool registrarTemporizador (const clap_host* h, uint32_t periodo, clap_id* id);
        static bool quitarTemporizador (const clap_host* h, clap_id id);

        clap_host anfitrion {};
        const clap_plugin* plugin = nullptr;
        OyenteClap* oyente = nullptr;
        std::map<clap_id, std::unique_ptr<Temporizador>> temporizadores;
        clap_id siguienteTemporizador = 1;
        std::atomic<bool> llamadaPedida { false }, vaciadoPedido { false }, releerPedido { false },
                          latenciaPedida { false };
    };
}
