#pragma once

// The CLAP plug-in around the processor: one instance per clap_plugin a host creates.
//  - Audio (CorridaClap.cpp): the processor runs on the host's own output buffers, the block
//    cut at each parameter event's frame, with no allocation and no lock; the host's Bypass
//    runs Procesador::processBlockBypassed, so it is latency-aligned and crossfaded.
//  - Parameters (ParametrosClap.cpp): the six and the host's Bypass, numbered as the CLAP
//    always numbered them (the hash of the string ID). A host's value is set on the
//    parameter at once (an atomic store the engine reads); the parameter's listeners (the
//    window, the tree the state is saved from) are told on the main thread, from the
//    host's callback or timer, and before any state is saved or restored. What the window
//    changes goes to the host as gesture and value events at its next process or flush.
//  - State (ParametrosClap.cpp): the processor's own block, the same bytes every format
//    carries. A named preset (the preset-load extension, for a host that found it through
//    the preset discovery, PreajustesClap.cpp) restores the block its VST3 and LV2 files
//    carry, and the host hears of its values as of any restored state's.
//  - Window (VentanaClap.cpp): the editor inside the host's window (X11 or win32) at the
//    host's scale; on Linux the framework's messages are served from the host's timer and
//    file-descriptor callbacks.

#include "formats/clap/InterfazClap.h"
#include "plugin/Procesador.h"

#include <array>
#include <atomic>
#include <memory>

class VentanaClap;

class PluginClap : private juce::AudioProcessorListener
{
public:
    explicit PluginClap (const clap_host* anfitrion);
    ~PluginClap() override;

    const clap_plugin* clap() const noexcept { return &plugin; }

    static const clap_plugin_descriptor descriptor;

    PluginClap (const PluginClap&) = delete;
    PluginClap& operator= (const PluginClap&) = delete;

private:
    friend class VentanaClap;

    // One of the parameters as the host knows it.
    struct ParametroClap
    {
        juce::RangedAudioParameter* parametro = nullptr;
        clap_id id = CLAP_INVALID_ID;
        std::atomic<bool> delAnfitrion { false };     // a host's value its listeners have not heard of yet
        std::atomic<uint32_t> paraElAnfitrion { 0 };  // what the window did: gesture and value flags
        std::atomic<float> valorParaElAnfitrion { 0.0f };
    };

    enum : uint32_t { inicioDeGesto = 1, nuevoValor = 2, finDeGesto = 4 };

    static PluginClap& de (const clap_plugin* p) noexcept { return *static_cast<PluginClap*> (p->plugin_data); }
    template <typename T>
    const T* extensionDelAnfitrion (const char* id) const
    {
        return static_cast<const T*> (anfitrion->get_extension (anfitrion, id));
    }

    // The plug-in object (PluginClap.cpp).
    bool iniciar();
    bool activar (double frecuencia, uint32_t maximo);
    void alHiloPrincipal();
    const void* extension (const char* id) const noexcept;

    // Audio (CorridaClap.cpp).
    clap_process_status procesar (const clap_process& proceso) noexcept;
    void procesarTramo (uint32_t desde, uint32_t n) noexcept;
    void aplicarEventos (const clap_input_events* eventos, uint32_t hasta, uint32_t& hecho) noexcept;
    void escribirEventos (const clap_output_events* salida) noexcept;
    static bool quedaEnSilencio (const clap_process& proceso) noexcept;

    // Parameters and state (ParametrosClap.cpp).
    ParametroClap* buscar (clap_id id) noexcept;
    bool llenarInfo (uint32_t indice, clap_param_info& info) noexcept;
    void aplicar (const clap_event_header& evento) noexcept;
    void entregarPendientes();
    bool guardar (const clap_ostream& flujo);
    bool cargar (const clap_istream& flujo);
    bool cargarPreajuste (uint32_t tipoDeUbicacion, const char* ubicacion, const char* clave);
    void audioProcessorParameterChanged (juce::AudioProcessor*, int indice, float normalizado) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int indice) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int indice) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void paraElAnfitrion (int indice, uint32_t que);

    static const clap_plugin_audio_ports puertos;
    static const clap_plugin_params parametrosClap;
    static const clap_plugin_state estado;
    static const clap_plugin_preset_load cargaDePreajustes;
    static const clap_plugin_latency latencia;
    static const clap_plugin_tail cola;

    // The framework first and last: the processor and the window need it alive.
    juce::ScopedJuceInitialiser_GUI marco;
    const clap_host* const anfitrion;
    const clap_host_params* anfitrionParametros = nullptr;
    const clap_host_preset_load* anfitrionPreajustes = nullptr;
    Procesador procesador;
    juce::AudioParameterBool bypass { juce::ParameterID { "bypass", 1 }, "Bypass", false };
    std::array<ParametroClap, numParametros + 1> parametros;
    std::array<float*, 2> canales {};
    int latenciaComunicada = 0;
    bool sincronizando = false;
    std::unique_ptr<VentanaClap> ventana;
    clap_plugin plugin {};
};
