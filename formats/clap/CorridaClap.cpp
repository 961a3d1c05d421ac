// The CLAP plug-in's audio thread: no allocation, no lock, nothing but atomics shared
// with the other threads.
#include "formats/clap/PluginClap.h"

#include <algorithm>
#include <cstring>

namespace
{
    // Every sample equal to the first (as a value: 0 and -0 are one).
    bool constante (const float* x, uint32_t n) noexcept
    {
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wfloat-equal")
        return n > 0 && std::all_of (x, x + n, [v = x[0]] (float m) { return m == v; });
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    }
}

// The host's block, on the host's output buffers: the input copied there first (unless the
// host processes in place), the processor run up to each parameter event's frame, the event
// applied, and so on to the block's end.
clap_process_status PluginClap::procesar (const clap_process& proceso) noexcept
{
    const uint32_t n = proceso.frames_count;
    const auto* salida = proceso.audio_outputs_count > 0 ? proceso.audio_outputs : nullptr;
    const auto* entrada = proceso.audio_inputs_count > 0 ? proceso.audio_inputs : nullptr;
    uint32_t hecho = 0;

    if (salida == nullptr || salida->data32 == nullptr || salida->channel_count < canales.size())
    {
        aplicarEventos (proceso.in_events, n, hecho);
        escribirEventos (proceso.out_events);
        return CLAP_PROCESS_ERROR;
    }

    for (uint32_t ch = 0; ch < canales.size(); ++ch)
    {
        canales[ch] = salida->data32[ch];
        const auto* desde = entrada != nullptr && entrada->data32 != nullptr && ch < entrada->channel_count
                              ? entrada->data32[ch] : nullptr;

        if (desde == nullptr)
            std::fill (canales[ch], canales[ch] + n, 0.0f);
        else if (desde != canales[ch])
            std::memmove (canales[ch], desde, n * sizeof (float));
    }

    const bool silencioEnLaEntrada = quedaEnSilencio (proceso);
    aplicarEventos (proceso.in_events, n, hecho);
    procesarTramo (hecho, n - hecho);
    escribirEventos (proceso.out_events);

    // Bit ch of the mask: channel ch holds one value for the whole block.
    uint64_t mascara = 0;
    for (uint32_t ch = 0; ch < canales.size(); ++ch)
        if (constante (canales[ch], n))
            mascara |= uint64_t { 1 } << ch;
    proceso.audio_outputs[0].constant_mask = mascara;

    // Asleep once the engine is at rest (every state of the chain settled to zero, so
    // that further silence would leave it, and the output, exactly as it is) and the
    // block's input and output are silence: the host may stop calling until sound comes.
    const bool salidaEnCero = (mascara & 3u) == 3u && canales[0][0] == 0.0f && canales[1][0] == 0.0f;
    const bool dormir = salidaEnCero && silencioEnLaEntrada && procesador.motorEnReposo();
    return dormir ? CLAP_PROCESS_SLEEP : CLAP_PROCESS_CONTINUE;
}

// Every channel of the host's input is zero throughout (read from the host's constant mask
// where it sets one, from the samples otherwise).
bool PluginClap::quedaEnSilencio (const clap_process& proceso) noexcept
{
    if (proceso.audio_inputs_count == 0 || proceso.audio_inputs == nullptr || proceso.audio_inputs->data32 == nullptr)
        return true;

    const auto& entrada = *proceso.audio_inputs;
    const auto n = proceso.frames_count;

    for (uint32_t ch = 0; ch < std::min<uint32_t> (entrada.channel_count, 2); ++ch)
    {
        const auto* muestras = entrada.data32[ch];
        const bool marcado = ch < 64 && (entrada.constant_mask & (uint64_t { 1 } << ch)) != 0;

        if (muestras == nullptr || n == 0)
            continue;
        if (marcado ? muestras[0] != 0.0f : ! std::all_of (muestras, muestras + n, [] (float x) { return x == 0.0f; }))
            return false;
    }

    return true;
}

// The parameter events of the list in order, each at its frame: the audio up to it is run
// first. A frame before one already reached (out of order) or past the block is taken as
// the nearest frame that can still be: the current one, or the block's end.
void PluginClap::aplicarEventos (const clap_input_events* eventos, uint32_t hasta, uint32_t& hecho) noexcept
{
    const auto cuantos = eventos != nullptr ? eventos->size (eventos) : 0u;

    for (uint32_t i = 0; i < cuantos; ++i)
    {
        const auto* evento = eventos->get (eventos, i);

        if (evento == nullptr || evento->space_id != CLAP_CORE_EVENT_SPACE_ID || evento->type != CLAP_EVENT_PARAM_VALUE
            || evento->size < sizeof (clap_event_param_value))
            continue;

        const auto frame = std::clamp (evento->time, hecho, hasta);
        procesarTramo (hecho, frame - hecho);
        hecho = frame;
        aplicar (*evento);
    }
}

void PluginClap::procesarTramo (uint32_t desde, uint32_t n) noexcept
{
    if (n == 0 || canales[0] == nullptr)
        return;

    juce::AudioBuffer<float> tramo (canales.data(), (int) canales.size(), (int) desde, (int) n);
    juce::MidiBuffer sinMidi;

    if (bypass.get())
        procesador.processBlockBypassed (tramo, sinMidi);
    else
        procesador.processBlock (tramo, sinMidi);
}

// What the window changed since the last call: per parameter a gesture's start, its latest
// value, a gesture's end, in that order. What the host's list does not take stays for the
// next call.
void PluginClap::escribirEventos (const clap_output_events* salida) noexcept
{
    if (salida == nullptr)
        return;

    for (auto& p : parametros)
    {
        const auto que = p.paraElAnfitrion.exchange (0);

        if (que == 0)
            continue;

        clap_event_param_gesture gesto {};
        gesto.header = { sizeof (gesto), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_GESTURE_BEGIN, 0 };
        gesto.param_id = p.id;
        clap_event_param_value valor {};
        valor.header = { sizeof (valor), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
        valor.param_id = p.id;
        valor.cookie = &p;
        valor.note_id = -1;
        valor.port_index = valor.channel = valor.key = -1;
        valor.value = (double) p.valorParaElAnfitrion.load();

        uint32_t enviado = 0;
        bool cabe = true;

        if ((que & inicioDeGesto) != 0 && (cabe = salida->try_push (salida, &gesto.header)))
            enviado |= inicioDeGesto;
        if (cabe && (que & nuevoValor) != 0 && (cabe = salida->try_push (salida, &valor.header)))
            enviado |= nuevoValor;
        gesto.header.type = CLAP_EVENT_PARAM_GESTURE_END;
        if (cabe && (que & finDeGesto) != 0 && (cabe = salida->try_push (salida, &gesto.header)))
            enviado |= finDeGesto;

        if (! cabe)
        {
            p.paraElAnfitrion.fetch_or (que & ~enviado);
            break;
        }
    }
}
