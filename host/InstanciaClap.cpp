#include "InstanciaClap.h"
#include "EditorClap.h"

#include <optional>

namespace anfitrion
{
    // The plug-in's audio ports as the framework's buses; the main port first.
    juce::AudioProcessor::BusesProperties InstanciaClap::busesDe (const clap_plugin* plugin)
    {
        BusesProperties buses;
        const auto* puertos = static_cast<const clap_plugin_audio_ports*> (
            plugin->get_extension (plugin, CLAP_EXT_AUDIO_PORTS));

        for (const bool esEntrada : { true, false })
            for (uint32_t i = 0; puertos != nullptr && i < puertos->count (plugin, esEntrada); ++i)
            {
                clap_audio_port_info info {};

                if (puertos->get (plugin, i, esEntrada, &info))
                    buses.addBus (esEntrada, info.name,
                                  juce::AudioChannelSet::canonicalChannelSet ((int) info.channel_count), true);
            }

        return buses;
    }

    std::unique_ptr<InstanciaClap> InstanciaClap::crear (const juce::File& archivo, juce::String& error)
    {
        auto biblioteca = BibliotecaClap::abrir (archivo, error);

        if (biblioteca == nullptr)
            return {};

        auto anfitrion = std::make_unique<AnfitrionClap>();
        const auto& fabrica = biblioteca->fabrica();
        const auto* plugin = fabrica.create_plugin (&fabrica, anfitrion->host(), biblioteca->descriptor()->id);

        if (plugin == nullptr)
        {
            error = "the CLAP's factory did not create its plug-in: " + archivo.getFullPathName();
            return {};
        }

        anfitrion->fijarPlugin (plugin);

        if (! plugin->init (plugin))
        {
            plugin->destroy (plugin);
            error = "the CLAP's plug-in did not initialise: " + archivo.getFullPathName();
            return {};
        }

        return std::unique_ptr<InstanciaClap> (new InstanciaClap (archivo, std::move (biblioteca), std::move (anfitrion),
                                                                  plugin, busesDe (plugin)));
    }

    InstanciaClap::InstanciaClap (const juce::File& f, std::shared_ptr<BibliotecaClap> b, std::unique_ptr<AnfitrionClap> a,
                                  const clap_plugin* p, const BusesProperties& buses)
        : AudioPluginInstance (buses),
          archivo (f), biblioteca (std::move (b)), anfitrion (std::move (a)), elPlugin (p),
          disposicionDeclarada (getBusesLayout())
    {
        params = extension<clap_plugin_params> (CLAP_EXT_PARAMS);
        estado = extension<clap_plugin_state> (CLAP_EXT_STATE);
        latencia = extension<clap_plugin_latency> (CLAP_EXT_LATENCY);
        cola = extension<clap_plugin_tail> (CLAP_EXT_TAIL);
        gui = extension<clap_plugin_gui> (CLAP_EXT_GUI);

        for (uint32_t i = 0; params != nullptr && i < params->count (elPlugin); ++i)
        {
            clap_param_info info {};

            if (! params->get_info (elPlugin, i, &info))
                continue;

            auto parametro = std::make_unique<ParametroClap> (*this, info);
            parametrosClap.push_back (parametro.get());

            if (parametro->esBypass())
                bypass = parametro.get();

            addHostedParameter (std::move (parametro));
        }

        releerParametros();
        bufferEntrada.data32 = canales.data();
        bufferSalida.data32 = canales.data();
        proceso.steady_time = 0;
        proceso.audio_inputs = &bufferEntrada;
        proceso.audio_outputs = &bufferSalida;
        proceso.in_events = entrada.lista();
        proceso.out_events = salida.lista();
        anfitrion->fijarOyente (this);
    }

    InstanciaClap::~InstanciaClap()
    {
        anfitrion->fijarOyente (nullptr);
        desactivar();
        elPlugin->destroy (elPlugin);
    }

    void InstanciaClap::fillInPluginDescription (juce::PluginDescription& d) const
    {
        const auto& desc = descriptor();
        d.name = desc.name;
        d.descriptiveName = desc.description;
        d.pluginFormatName = "CLAP";
        d.manufacturerName = desc.vendor;
        d.version = desc.version;
        d.fileOrIdentifier = archivo.getFullPathName();
        d.uniqueId = juce::String (desc.id).hashCode();
        d.isInstrument = false;
        d.numInputChannels = getTotalNumInputChannels();
        d.numOutputChannels = getTotalNumOutputChannels();

        juce::StringArray rasgos;
        for (auto* rasgo = desc.features; rasgo != nullptr && *rasgo != nullptr; ++rasgo)
            rasgos.add (*rasgo);
        d.category = rasgos.joinIntoString (" ");
    }

    const juce::String InstanciaClap::getName() const { return descriptor().name; }

    void InstanciaClap::prepareToPlay (double frecuencia, int tamanoBloque)
    {
        desactivar();
        setRateAndBufferSizeDetails (frecuencia, tamanoBloque);
        activa = elPlugin->activate (elPlugin, frecuencia, 1, (uint32_t) juce::jmax (1, tamanoBloque));
        latenciaCambiada();
    }

    void InstanciaClap::releaseResources() { desactivar(); }

    void InstanciaClap::desactivar()
    {
        if (procesando.exchange (false))
        {
            const AnfitrionClap::EnHiloDeAudio audio;
            elPlugin->stop_processing (elPlugin);
        }

        if (activa)
            elPlugin->deactivate (elPlugin);

        activa = false;
    }

    void InstanciaClap::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
    {
        const AnfitrionClap::EnHiloDeAudio audio;
        const auto numCanales = juce::jmin (buffer.getNumChannels(), (int) canales.size(),
                                            juce::jmax (getTotalNumInputChannels(), getTotalNumOutputChannels()));

        if (activa && ! procesando)
            procesando = elPlugin->start_processing (elPlugin);

        if (! procesando)
        {
            buffer.clear();
            return;
        }

        // In place: the plug-in reads its input and writes its output in the same channels.
        for (int ch = 0; ch < numCanales; ++ch)
            canales[(size_t) ch] = buffer.getWritePointer (ch);

        bufferEntrada.channel_count = (uint32_t) getTotalNumInputChannels();
        bufferSalida.channel_count = (uint32_t) getTotalNumOutputChannels();
        proceso.audio_inputs_count = bufferEntrada.channel_count > 0 ? 1 : 0;
        proceso.audio_outputs_count = bufferSalida.channel_count > 0 ? 1 : 0;
        proceso.frames_count = (uint32_t) buffer.getNumSamples();
        ponerPendientes();
        elPlugin->process (elPlugin, &proceso);
        proceso.steady_time += buffer.getNumSamples();
    }

    // Every parameter the host changed since the last call, at its latest value.
    void InstanciaClap::ponerPendientes()
    {
        entrada.vaciar();

        for (auto* p : parametrosClap)
        {
            double valor = 0.0;

            if (p->tomarPendiente (valor))
                entrada.anadirValor (p->info().id, p->info().cookie, valor);
        }
    }

    void InstanciaClap::recibirDelPlugin (const clap_event_header& evento)
    {
        if (evento.space_id != CLAP_CORE_EVENT_SPACE_ID || evento.type != CLAP_EVENT_PARAM_VALUE)
            return;

        const auto& valor = reinterpret_cast<const clap_event_param_value&> (evento);

        for (auto* p : parametrosClap)
            if (p->info().id == valor.param_id)
                p->valorDelPlugin (valor.value);
    }

    // Outside processing a host hands parameter values over with flush, at once.
    void InstanciaClap::parametroCambiado()
    {
        const auto* mensajes = juce::MessageManager::getInstanceWithoutCreating();

        if (! procesando && mensajes != nullptr && mensajes->isThisTheMessageThread())
            vaciarParametros();
    }

    void InstanciaClap::vaciarParametros()
    {
        if (params == nullptr || procesando)
            return;

        // Active, flush belongs to the audio thread; nothing else runs the audio now.
        std::optional<AnfitrionClap::EnHiloDeAudio> audio;
        if (activa)
            audio.emplace();

        ponerPendientes();
        params->flush (elPlugin, entrada.lista(), salida.lista());
    }

    void InstanciaClap::releerParametros()
    {
        for (auto* p : parametrosClap)
        {
            double valor = 0.0;

            if (params->get_value (elPlugin, p->info().id, &valor))
                p->valorDelPlugin (valor);
        }
    }

    void InstanciaClap::latenciaCambiada()
    {
        if (activa && latencia != nullptr)
            setLatencySamples ((int) latencia->get (elPlugin));
    }

    double InstanciaClap::getTailLengthSeconds() const
    {
        const auto frecuencia = getSampleRate();
        return cola != nullptr && activa && frecuencia > 0.0 ? cola->get (elPlugin) / frecuencia : 0.0;
    }

    bool InstanciaClap::isBusesLayoutSupported (const BusesLayout& disposicion) const
    {
        return disposicion == disposicionDeclarada;
    }

    bool InstanciaClap::hasEditor() const { return gui != nullptr; }

    juce::AudioProcessorEditor* InstanciaClap::createEditor()
    {
        return EditorClap::crear (*this).release();
    }

    bool InstanciaClap::pedirTamanoVentana (uint32_t ancho, uint32_t alto)
    {
        auto* editor = getActiveEditor();

        if (editor == nullptr)
            return false;

        editor->setSize ((int) ancho, (int) alto);
        return true;
    }
}
