#include "formats/clap/PluginClap.h"
#include "formats/clap/VentanaClap.h"

#include <cstring>

namespace
{
    const char* const rasgos[] = { CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, CLAP_PLUGIN_FEATURE_DISTORTION,
                                   CLAP_PLUGIN_FEATURE_STEREO, nullptr };
}

const clap_plugin_descriptor PluginClap::descriptor {
    CLAP_VERSION, BRASKO_CLAP_ID, JucePlugin_Name, JucePlugin_Manufacturer, JucePlugin_ManufacturerWebsite,
    "", "", JucePlugin_VersionString, JucePlugin_Desc, rasgos
};

PluginClap::PluginClap (const clap_host* h) : anfitrion (h)
{
    const auto& lista = procesador.getParameters();

    // The processor's parameters in its order, then the host's Bypass.
    for (size_t i = 0; i < parametros.size(); ++i)
    {
        auto* parametro = i < numParametros ? dynamic_cast<juce::RangedAudioParameter*> (lista[(int) i]) : &bypass;
        parametros[i].parametro = parametro;
        parametros[i].id = (clap_id) parametro->getParameterID().hashCode();
    }

    plugin.desc = &descriptor;
    plugin.plugin_data = this;
    plugin.init = [] (const clap_plugin* p) { return de (p).iniciar(); };
    plugin.destroy = [] (const clap_plugin* p) { delete &de (p); };
    plugin.activate = [] (const clap_plugin* p, double frecuencia, uint32_t, uint32_t maximo)
    {
        return de (p).activar (frecuencia, maximo);
    };
    plugin.deactivate = [] (const clap_plugin* p) { de (p).procesador.releaseResources(); };
    plugin.start_processing = [] (const clap_plugin*) { return true; };
    plugin.stop_processing = [] (const clap_plugin*) {};
    plugin.reset = [] (const clap_plugin* p) { de (p).procesador.reset(); };
    plugin.process = [] (const clap_plugin* p, const clap_process* proceso)
    {
        return proceso != nullptr ? de (p).procesar (*proceso) : CLAP_PROCESS_ERROR;
    };
    plugin.get_extension = [] (const clap_plugin* p, const char* id) { return de (p).extension (id); };
    plugin.on_main_thread = [] (const clap_plugin* p) { de (p).alHiloPrincipal(); };
}

PluginClap::~PluginClap()
{
    ventana.reset();
    procesador.removeListener (this);
}

bool PluginClap::iniciar()
{
    anfitrionParametros = extensionDelAnfitrion<clap_host_params> (CLAP_EXT_PARAMS);
    anfitrionPreajustes = extensionDelAnfitrion<clap_host_preset_load> (CLAP_EXT_PRESET_LOAD);

    if (anfitrionPreajustes == nullptr)
        anfitrionPreajustes = extensionDelAnfitrion<clap_host_preset_load> (CLAP_EXT_PRESET_LOAD_COMPAT);

    procesador.addListener (this);
    ventana = std::make_unique<VentanaClap> (*this);
    return true;
}

// The processor prepares for the rate and the longest block; a latency the host has not
// been told of yet is told now, while it activates us (the one moment CLAP allows it).
bool PluginClap::activar (double frecuencia, uint32_t maximo)
{
    if (frecuencia <= 0.0 || maximo == 0)
        return false;

    procesador.setRateAndBufferSizeDetails (frecuencia, (int) maximo);
    procesador.prepareToPlay (frecuencia, (int) maximo);

    if (procesador.getLatencySamples() != latenciaComunicada)
    {
        latenciaComunicada = procesador.getLatencySamples();

        if (const auto* l = extensionDelAnfitrion<clap_host_latency> (CLAP_EXT_LATENCY))
            l->changed (anfitrion);
    }

    return true;
}

void PluginClap::alHiloPrincipal()
{
    entregarPendientes();
}

const void* PluginClap::extension (const char* id) const noexcept
{
    if (id == nullptr)
        return nullptr;

    const std::pair<const char*, const void*> extensiones[] {
        { CLAP_EXT_AUDIO_PORTS, &puertos }, { CLAP_EXT_PARAMS, &parametrosClap }, { CLAP_EXT_STATE, &estado },
        { CLAP_EXT_LATENCY, &latencia }, { CLAP_EXT_TAIL, &cola },
        { CLAP_EXT_PRESET_LOAD, &cargaDePreajustes }, { CLAP_EXT_PRESET_LOAD_COMPAT, &cargaDePreajustes },
    };

    for (const auto& [nombre, datos] : extensiones)
        if (std::strcmp (id, nombre) == 0)
            return datos;

    return VentanaClap::extension (id);
}

// One stereo input and one stereo output, each the other's in-place pair, numbered as the
// CLAP always numbered them.
const clap_plugin_audio_ports PluginClap::puertos {
    [] (const clap_plugin*, bool) -> uint32_t { return 1; },
    [] (const clap_plugin* p, uint32_t indice, bool entrada, clap_audio_port_info* info)
    {
        constexpr clap_id idEntrada = 1u << 15, idSalida = 1;

        if (indice != 0 || info == nullptr)
            return false;

        const auto nombre = de (p).procesador.getBus (entrada, 0)->getName();
        *info = {};
        info->id = entrada ? idEntrada : idSalida;
        nombre.copyToUTF8 (info->name, sizeof (info->name));
        info->flags = CLAP_AUDIO_PORT_IS_MAIN;
        info->channel_count = 2;
        info->port_type = CLAP_PORT_STEREO;
        info->in_place_pair = entrada ? idSalida : idEntrada;
        return true;
    }
};

const clap_plugin_latency PluginClap::latencia {
    [] (const clap_plugin* p) { return (uint32_t) de (p).procesador.getLatencySamples(); }
};

const clap_plugin_tail PluginClap::cola {
    [] (const clap_plugin*) -> uint32_t { return 0; }
};
