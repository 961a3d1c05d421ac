#pragma once

// A CLAP plug-in hosted on our own CLAP declarations (formats/clap/InterfazClap.h),
// behind the same interface as the framework's VST3 and LV2 instances: created from the
// file's factory, initialised, activated by prepareToPlay, fed by processBlock
// (start_processing, then process with the host's parameter values as events), its state
// saved and loaded through its streams, its window embedded through its GUI extension. What Bitwig or REAPER see, not the
// framework hosting itself.

#include "AnfitrionClap.h"
#include "BibliotecaClap.h"
#include "EventosClap.h"
#include "ParametroClap.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

namespace anfitrion
{
    class InstanciaClap : public juce::AudioPluginInstance, private OyenteClap
    {
    public:
        // The first plug-in in the file, created and initialised; none, with the reason in
        // error, when any step fails.
        static std::unique_ptr<InstanciaClap> crear (const juce::File& archivo, juce::String& error);

        ~InstanciaClap() override;

        const clap_plugin* plugin() const noexcept { return elPlugin; }
        const clap_plugin_descriptor& descriptor() const noexcept { return *elPlugin->desc; }
        const clap_plugin_params* extensionParams() const noexcept { return params; }
        const clap_plugin_gui* extensionGui() const noexcept { return gui; }

        // A host value waits to reach the plug-in.
        void parametroCambiado();

        void fillInPluginDescription (juce::PluginDescription& descripcion) const override;
        const juce::String getName() const override;
        void prepareToPlay (double frecuencia, int tamanoBloque) override;
        void releaseResources() override;
        using AudioPluginInstance::processBlock;
        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
        double getTailLengthSeconds() const override;
        bool acceptsMidi() const override  { return false; }
        bool producesMidi() const override { return false; }
        bool hasEditor() const override;
        juce::AudioProcessorEditor* createEditor() override;
        int getNumPrograms() override                               { return 0; }
        int getCurrentProgram() override                            { return 0; }
        void setCurrentProgram (int) override                       {}
        const juce::String getProgramName (int) override            { return {}; }
        void changeProgramName (int, const juce::String&) override  {}
        void getStateInformation (juce::MemoryBlock& destino) override;
        void setStateInformation (const void* datos, int tamano) override;
        juce::AudioProcessorParameter* getBypassParameter() const override { return bypass; }
        bool isBusesLayoutSupported (const BusesLayout& disposicion) const override;

    private:
        InstanciaClap (const juce::File& archivo, std::shared_ptr<BibliotecaClap> biblioteca,
                       std::unique_ptr<AnfitrionClap> anfitrion, const clap_plugin* plugin,
                       const BusesProperties& buses);

        static BusesProperties busesDe (const clap_plugin* plugin);

        template <typename Extension>
        const Extension* extension (const char* id) const
        {
            return static_cast<const Extension*> (elPlugin->get_extension (elPlugin, id));
        }

        void desactivar();
        void ponerPendientes();
        void recibirDelPlugin (const clap_event_header& evento);

        void vaciarParametros() override;
        void releerParametros() override;
        void latenciaCambiada() override;
        bool pedirTamanoVentana (uint32_t ancho, uint32_t alto) override;

        const juce::File archivo;
        const std::shared_ptr<BibliotecaClap> biblioteca;
        const std::unique_ptr<AnfitrionClap> anfitrion;
        const clap_plugin* const elPlugin;
        const clap_plugin_params* params = nullptr;
        const clap_plugin_state* estado = nullptr;
        const clap_plugin_latency* latencia = nullptr;
        const clap_plugin_tail* cola = nullptr;
        const clap_plugin_gui* gui = nullptr;

        std::vector<ParametroClap*> parametrosClap;
        ParametroClap* bypass = nullptr;
        const BusesLayout disposicionDeclarada;

        EventosDeEntrada entrada;
        EventosDeSalida salida { [this] (const clap_event_header& e) { recibirDelPlugin (e); } };
        std::array<float*, 16> canales {};
        clap_audio_buffer bufferEntrada {}, bufferSalida {};
        clap_process proceso {};

        bool activa = false;
        std::atomic<bool> procesando { false };
    };
}
