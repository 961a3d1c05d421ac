#pragma once

// The host side of a CLAP plug-in: the clap_host it is created with and the extensions it
// may ask for (log, thread check, timers, file descriptors on Linux, parameters, latency,
// state, GUI, audio ports). What the plug-in asks of its host on any thread is noted here
// and done on the message thread, the host's main thread: its main-thread callback, its
// timers and file descriptors, flushing and re-reading parameters. A call the plug-in makes
// on the wrong thread (a main-thread function from any other, a flush request from the
// audio thread) and every error it logs are kept for the checks to read.

#include <juce_events/juce_events.h>

#include "formats/clap/InterfazClap.h"

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <set>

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

        // What the plug-in did wrong so far: each host function it called on the wrong
        // thread, then each error, misbehaviour or fatal message it logged (the first ones).
        juce::StringArray llamadasEnHiloEquivocado() const;
        juce::StringArray erroresRegistrados() const;

        // The timers and file descriptors the plug-in holds now.
        int numTemporizadores() const noexcept { return (int) temporizadores.size(); }
        int numDescriptores() const noexcept { return (int) descriptores.size(); }

        AnfitrionClap (const AnfitrionClap&) = delete;
        AnfitrionClap& operator= (const AnfitrionClap&) = delete;

    private:
        class Temporizador;

        void timerCallback() override;
        static AnfitrionClap& de (const clap_host* h) { return *static_cast<AnfitrionClap*> (h->host_data); }
        static const void* extension (const clap_host* h, const char* id);
        static bool registrarTemporizador (const clap_host* h, uint32_t periodo, clap_id* id);
        static bool quitarTemporizador (const clap_host* h, clap_id id);
        static bool registrarDescriptor (const clap_host* h, int fd, uint32_t flags);
        static bool cambiarDescriptor (const clap_host* h, int fd, uint32_t flags);
        static bool quitarDescriptor (const clap_host* h, int fd);
        static void registrar (const clap_host* h, clap_log_severity gravedad, const char* mensaje);

        // A [main-thread] host function called by the plug-in: noted when it is not there.
        static bool enPrincipal (const clap_host* h, const char* funcion);
        void anotarMalUso (const char* funcion) noexcept;

        clap_host anfitrion {};
        const clap_plugin* plugin = nullptr;
        OyenteClap* oyente = nullptr;
        std::map<clap_id, std::unique_ptr<Temporizador>> temporizadores;
        clap_id siguienteTemporizador = 1;
        std::set<int> descriptores;

        // Written from any thread without allocating: names are string literals.
        static constexpr int maxAnotados = 32;
        std::array<std::atomic<const char*>, maxAnotados> malUsos {};
        std::atomic<int> numMalUsos { 0 };
        juce::CriticalSection cerrojoErrores;
        juce::StringArray errores;
        std::atomic<bool> llamadaPedida { false }, vaciadoPedido { false }, releerPedido { false },
                          latenciaPedida { false };
    };
}
