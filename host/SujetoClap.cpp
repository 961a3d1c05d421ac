#include "SujetoClap.h"

#include <cstring>
#include <thread>

namespace anfitrion
{
    SujetoClap::SujetoClap (std::shared_ptr<BibliotecaClap> b, Registro& r) : biblioteca (std::move (b)), registro (r)
    {
        const auto& fabrica = biblioteca->fabrica();
        plugin = fabrica.create_plugin (&fabrica, anfitrion.host(), biblioteca->descriptor()->id);

        if (plugin == nullptr)
            return;

        anfitrion.fijarPlugin (plugin);
        iniciado = plugin->init (plugin);

        if (! iniciado)
            return;

        params = extension<clap_plugin_params> (CLAP_EXT_PARAMS);
        estado = extension<clap_plugin_state> (CLAP_EXT_STATE);
        latencia = extension<clap_plugin_latency> (CLAP_EXT_LATENCY);
        cola = extension<clap_plugin_tail> (CLAP_EXT_TAIL);
        gui = extension<clap_plugin_gui> (CLAP_EXT_GUI);
        puertos = extension<clap_plugin_audio_ports> (CLAP_EXT_AUDIO_PORTS);
        anfitrion.fijarOyente (this);
    }

    SujetoClap::~SujetoClap()
    {
        anfitrion.fijarOyente (nullptr);

        if (estaActivo)
            desactivar();

        if (plugin != nullptr)
            plugin->destroy (plugin);

        // The host would otherwise call a destroyed plug-in's on_timer or on_fd.
        if (anfitrion.numTemporizadores() > 0 || anfitrion.numDescriptores() > 0)
            registro.malUsos.add (juce::String (anfitrion.numTemporizadores()) + " timers and "
                                  + juce::String (anfitrion.numDescriptores()) + " file descriptors still registered after destroy");

        registro.malUsos.addArray (anfitrion.llamadasEnHiloEquivocado());
        registro.errores.addArray (anfitrion.erroresRegistrados());
    }

    std::vector<clap_param_info> SujetoClap::infos() const
    {
        std::vector<clap_param_info> lista;

        for (uint32_t i = 0; i < params->count (plugin); ++i)
        {
            clap_param_info info {};

            if (params->get_info (plugin, i, &info))
                lista.push_back (info);
        }

        return lista;
    }

    std::optional<double> SujetoClap::valor (clap_id id) const
    {
        double v = 0.0;
        return params->get_value (plugin, id, &v) ? std::optional<double> (v) : std::nullopt;
    }

    void SujetoClap::vaciar (const EventosDeEntrada& eventos)
    {
        if (! estaActivo)
        {
            params->flush (plugin, eventos.lista(), salida.lista());
            return;
        }

        std::thread hilo ([&]
        {
            const AnfitrionClap::EnHiloDeAudio audio;
            params->flush (plugin, eventos.lista(), salida.lista());
        });
        hilo.join();
    }

    // The plug-in asked for a flush: outside processing the host does it on the main thread.
    void SujetoClap::vaciarParametros()
    {
        if (! estaActivo)
            vaciar ({});
    }

    juce::MemoryBlock SujetoClap::guardar()
    {
        juce::MemoryOutputStream destino;
        const clap_ostream flujo { &destino, [] (const clap_ostream* f, const void* datos, uint64_t n) -> int64_t
        {
            return static_cast<juce::MemoryOutputStream*> (f->ctx)->write (datos, (size_t) n) ? (int64_t) n : -1;
        } };

        return estado->save (plugin, &flujo) ? destino.getMemoryBlock() : juce::MemoryBlock();
    }

    bool SujetoClap::cargar (const void* datos, size_t tamano, size_t trozo, bool roto)
    {
        struct Lectura
        {
            const char* datos;
            size_t tamano, trozo, leido;
            bool roto;
        } lectura { static_cast<const char*> (datos), tamano, trozo, 0, roto };

        const clap_istream flujo { &lectura, [] (const clap_istream* f, void* destino, uint64_t n) -> int64_t
        {
            auto& l = *static_cast<Lectura*> (f->ctx);
            const auto quedan = l.tamano - l.leido;

            if (quedan == 0 && l.roto)
                return -1;

            const auto cuantos = (size_t) juce::jmin<uint64_t> (n, l.trozo, quedan);

            if (cuantos > 0)
                std::memcpy (destino, l.datos + l.leido, cuantos);

            l.leido += cuantos;
            return (int64_t) cuantos;
        } };

        return estado->load (plugin, &flujo);
    }

    bool SujetoClap::activar (double frecuencia, uint32_t minimo, uint32_t maximo)
    {
        estaActivo = plugin->activate (plugin, frecuencia, minimo, maximo);
        return estaActivo;
    }

    void SujetoClap::desactivar()
    {
        plugin->deactivate (plugin);
        estaActivo = false;
    }

    SujetoClap::Audio::Audio (uint32_t maximo)
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            entrada[ch].assign (maximo, 0.0f);
            salida[ch].assign (maximo, 0.0f);
            punterosEntrada[ch] = entrada[ch].data();
            punterosSalida[ch] = salida[ch].data();
        }
    }

    bool SujetoClap::enAudio (const std::function<void()>& fn)
    {
        bool empezado = false;
        std::thread hilo ([&]
        {
            const AnfitrionClap::EnHiloDeAudio audio;
            empezado = plugin->start_processing (plugin);

            if (! empezado)
                return;

            fn();
            plugin->stop_processing (plugin);
        });
        hilo.join();
        return empezado;
    }

    clap_process_status SujetoClap::procesar (Audio& audio, uint32_t frames, const EventosDeEntrada& eventos)
    {
        clap_audio_buffer entrada {}, salidaAudio {};
        entrada.data32 = audio.punterosEntrada;
        entrada.channel_count = 2;
        salidaAudio.data32 = audio.punterosSalida;
        salidaAudio.channel_count = 2;

        clap_process proceso {};
        proceso.steady_time = tiempo;
        proceso.frames_count = frames;
        proceso.audio_inputs = &entrada;
        proceso.audio_outputs = &salidaAudio;
        proceso.audio_inputs_count = 1;
        proceso.audio_outputs_count = 1;
        proceso.in_events = eventos.lista();
        proceso.out_events = salida.lista();
        tiempo += frames;
        return plugin->process (plugin, &proceso);
    }
}
