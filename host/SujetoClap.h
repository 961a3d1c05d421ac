#pragma once

// A CLAP plug-in as the checks (ComprobacionClap.cpp) drive it: made fresh for each check
// from the file's factory, every call made on the thread CLAP assigns it (main-thread
// calls here, on the message thread; process and the active flush on an audio thread of
// the check's own), its audio in buffers apart from the output, its state through streams
// that hand over a few bytes at a time, as some hosts' do.

#include "AnfitrionClap.h"
#include "BibliotecaClap.h"
#include "EventosClap.h"

#include <functional>
#include <optional>
#include <vector>

namespace anfitrion
{
    class SujetoClap : private OyenteClap
    {
    public:
        // What the host saw the plug-in do wrong, gathered from every instance as it goes.
        struct Registro
        {
            juce::StringArray malUsos, errores;
        };

        SujetoClap (std::shared_ptr<BibliotecaClap> biblioteca, Registro& registro);
        ~SujetoClap() override;

        // Created and initialised, with the parameters and state extensions.
        bool valido() const noexcept { return iniciado && params != nullptr && estado != nullptr; }

        const clap_plugin* plugin = nullptr;
        const clap_plugin_params* params = nullptr;
        const clap_plugin_state* estado = nullptr;
        const clap_plugin_latency* latencia = nullptr;
        const clap_plugin_tail* cola = nullptr;
        const clap_plugin_gui* gui = nullptr;
        const clap_plugin_audio_ports* puertos = nullptr;
        AnfitrionClap anfitrion;

        std::vector<clap_param_info> infos() const;
        std::optional<double> valor (clap_id id) const;

        // Values handed over by flush, outside processing: on the main thread while
        // inactive, on an audio thread while active. What the plug-in sends back is ignored.
        void vaciar (const EventosDeEntrada& eventos);

        // The state as the plug-in writes it (empty when save fails), and a load from bytes
        // read at most `trozo` at a time; `roto` makes the stream fail after the bytes given.
        juce::MemoryBlock guardar();
        bool cargar (const void* datos, size_t tamano, size_t trozo = 7, bool roto = false);

        bool activar (double frecuencia, uint32_t minimo, uint32_t maximo);
        void desactivar();
        bool activo() const noexcept { return estaActivo; }

        // Stereo audio for process: the input the caller fills, the output the plug-in writes.
        struct Audio
        {
            explicit Audio (uint32_t maximo);
            std::vector<float> entrada[2], salida[2];
            float* punterosEntrada[2] {};
            float* punterosSalida[2] {};
        };

        // start_processing, then fn (which calls procesar), then stop_processing, all on an
        // audio thread of its own; false when start_processing refused.
        bool enAudio (const std::function<void()>& fn);
        clap_process_status procesar (Audio& audio, uint32_t frames, const EventosDeEntrada& eventos);

        SujetoClap (const SujetoClap&) = delete;
        SujetoClap& operator= (const SujetoClap&) = delete;

    private:
        template <typename Extension>
        const Extension* extension (const char* id) const
        {
            return static_cast<const Extension*> (plugin->get_extension (plugin, id));
        }

        void vaciarParametros() override;
        void releerParametros() override {}
        void latenciaCambiada() override {}
        bool pedirTamanoVentana (uint32_t, uint32_t) override { return true; }

        const std::shared_ptr<BibliotecaClap> biblioteca;
        Registro& registro;
        bool iniciado = false, estaActivo = false;
        int64_t tiempo = 0;
        EventosDeSalida salida { [] (const clap_event_header&) {} };
    };
}
