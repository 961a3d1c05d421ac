// The CLAP plug-in's parameters and state, as CLAP hosts have always seen them: plain
// values in each parameter's own range, the unit after the value in its text ("12.0 dB",
// CLAP has no field of its own for a unit), and the processor's own state block.
#include "formats/clap/PluginClap.h"

#include <cstring>

PluginClap::ParametroClap* PluginClap::buscar (clap_id id) noexcept
{
    for (auto& p : parametros)
        if (p.id == id)
            return &p;

    return nullptr;
}

bool PluginClap::llenarInfo (uint32_t indice, clap_param_info& info) noexcept
{
    if (indice >= parametros.size())
        return false;

    auto& p = parametros[indice];
    const auto& rango = p.parametro->getNormalisableRange();
    info = {};
    info.id = p.id;
    info.cookie = &p;
    p.parametro->getName ((int) CLAP_NAME_SIZE).copyToUTF8 (info.name, sizeof (info.name));
    info.min_value = rango.start;
    info.max_value = rango.end;
    info.default_value = p.parametro->convertFrom0to1 (p.parametro->getDefaultValue());
    info.flags = (p.parametro->isAutomatable() ? CLAP_PARAM_IS_AUTOMATABLE : 0u)
               | (p.parametro->isBoolean() ? CLAP_PARAM_IS_STEPPED : 0u)
               | (p.parametro == &bypass ? CLAP_PARAM_IS_BYPASS : 0u);
    return true;
}

// A host's value, on the audio thread (process, or flush while active) or on the main
// thread (flush): stored in the parameter at once, its listeners told on the main thread.
// The parameter snaps and clamps it as any other value; NaN stays NaN for the engine to
// ignore (a switch takes it as off).
void PluginClap::aplicar (const clap_event_header& evento) noexcept
{
    const auto& valor = reinterpret_cast<const clap_event_param_value&> (evento);
    auto* p = buscar (valor.param_id);

    if (p == nullptr)
        return;

    const auto normalizado = p->parametro->convertTo0to1 ((float) valor.value);

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wfloat-equal")
    if (p->parametro->getValue() == normalizado)
        return;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    p->parametro->setValue (normalizado);
    p->delAnfitrion = true;
    anfitrion->request_callback (anfitrion);
}

// Main thread: the listeners hear of the host's values still waiting.
void PluginClap::entregarPendientes()
{
    const juce::ScopedValueSetter<bool> propio (sincronizando, true);

    for (auto& p : parametros)
        if (p.delAnfitrion.exchange (false))
            p.parametro->sendValueChangedMessageToListeners (p.parametro->getValue());
}

// A change the host did not make (the window, a restored state) goes to the host.
void PluginClap::paraElAnfitrion (int indice, uint32_t que)
{
    if (sincronizando || indice < 0 || indice >= (int) numParametros)
        return;

    auto& p = parametros[(size_t) indice];
    p.valorParaElAnfitrion = p.parametro->convertFrom0to1 (p.parametro->getValue());
    p.paraElAnfitrion.fetch_or (que);

    if (anfitrionParametros != nullptr)
        anfitrionParametros->request_flush (anfitrion);
}

void PluginClap::audioProcessorParameterChanged (juce::AudioProcessor*, int indice, float)
{
    paraElAnfitrion (indice, nuevoValor);
}

void PluginClap::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int indice)
{
    paraElAnfitrion (indice, inicioDeGesto);
}

void PluginClap::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int indice)
{
    paraElAnfitrion (indice, finDeGesto);
}

const clap_plugin_params PluginClap::parametrosClap {
    [] (const clap_plugin* p) { return (uint32_t) de (p).parametros.size(); },
    [] (const clap_plugin* p, uint32_t indice, clap_param_info* info)
    {
        return info != nullptr && de (p).llenarInfo (indice, *info);
    },
    [] (const clap_plugin* p, clap_id id, double* valor)
    {
        const auto* parametro = de (p).buscar (id);

        if (parametro == nullptr || valor == nullptr)
            return false;

        *valor = parametro->parametro->convertFrom0to1 (parametro->parametro->getValue());
        return true;
    },
    [] (const clap_plugin* p, clap_id id, double valor, char* texto, uint32_t capacidad)
    {
        const auto* parametro = de (p).buscar (id);

        if (parametro == nullptr || texto == nullptr || capacidad == 0)
            return false;

        const auto& r = *parametro->parametro;
        auto escrito = r.getText (r.convertTo0to1 ((float) valor), (int) capacidad);

        if (r.getLabel().isNotEmpty())
            escrito << " " << r.getLabel();

        escrito.copyToUTF8 (texto, capacidad);
        return true;
    },
    [] (const clap_plugin* p, clap_id id, const char* texto, double* valor)
    {
        const auto* parametro = de (p).buscar (id);

        if (parametro == nullptr || texto == nullptr || valor == nullptr)
            return false;

        const auto& r = *parametro->parametro;
        *valor = r.convertFrom0to1 (r.getValueForText (juce::String::fromUTF8 (texto)));
        return true;
    },
    [] (const clap_plugin* p, const clap_input_events* entrada, const clap_output_events* salida)
    {
        // No audio here: every event is applied at once, at frame 0.
        auto& yo = de (p);
        uint32_t hecho = 0;
        yo.aplicarEventos (entrada, 0, hecho);
        yo.escribirEventos (salida);
    }
};

// The processor's own block, after the listeners heard of every host value (the tree the
// state is saved from is one of them).
bool PluginClap::guardar (const clap_ostream& flujo)
{
    entregarPendientes();
    juce::MemoryBlock bloque;
    procesador.getStateInformation (bloque);

    const auto* datos = static_cast<const char*> (bloque.getData());
    size_t escritos = 0;

    while (escritos < bloque.getSize())
    {
        const auto n = flujo.write (&flujo, datos + escritos, bloque.getSize() - escritos);

        if (n <= 0)
            return false;

        escritos += (size_t) n;
    }

    return escritos > 0;
}

// The whole stream, then the processor's restore: a block that is not ours (empty,
// truncated, not our XML) is refused and changes nothing.
bool PluginClap::cargar (const clap_istream& flujo)
{
    juce::MemoryBlock bloque;
    char trozo[4096];

    for (;;)
    {
        const auto n = flujo.read (&flujo, trozo, sizeof (trozo));

        if (n < 0)
            return false;
        if (n == 0)
            break;

        bloque.append (trozo, (size_t) n);
    }

    entregarPendientes();
    return bloque.getSize() > 0 && procesador.restaurarEstado (bloque.getData(), (int) bloque.getSize());
}

const clap_plugin_state PluginClap::estado {
    [] (const clap_plugin* p, const clap_ostream* flujo) { return flujo != nullptr && de (p).guardar (*flujo); },
    [] (const clap_plugin* p, const clap_istream* flujo) { return flujo != nullptr && de (p).cargar (*flujo); }
};
