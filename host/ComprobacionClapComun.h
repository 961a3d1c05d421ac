#pragma once

// What the checks of a CLAP share (ComprobacionClap*.cpp): the file, the record of what
// the host saw the plug-in do wrong, and small helpers. A check returns why it failed, or
// nothing, and may leave a detail for its report line.

#include "SujetoClap.h"

#include <memory>

namespace anfitrion::comprobacion
{
    struct Entorno
    {
        std::shared_ptr<BibliotecaClap> biblioteca;
        SujetoClap::Registro registro;

        std::unique_ptr<SujetoClap> nuevo() { return std::make_unique<SujetoClap> (biblioteca, registro); }
    };

    using Comprobacion = juce::String (*) (Entorno&, juce::String& detalle);

    // The checks, by file.
    juce::String descriptor (Entorno&, juce::String&);
    juce::String textos (Entorno&, juce::String&);
    juce::String vaciado (Entorno&, juce::String&);
    juce::String estado (Entorno&, juce::String&);
    juce::String estadoRoto (Entorno&, juce::String&);
    juce::String activacion (Entorno&, juce::String&);
    juce::String bloques (Entorno&, juce::String&);
    juce::String eventosEnOrden (Entorno&, juce::String&);
    juce::String eventosFueraDeRango (Entorno&, juce::String&);
    juce::String ventana (Entorno&, juce::String&);

    // A value a little into the range, not the default: a switch's other position.
    double otroValor (const clap_param_info& info);

    // Every sample of the first `frames` finite and within ±limite.
    bool todoFinito (const SujetoClap::Audio& audio, uint32_t frames, float limite);

    // A 55 Hz sine at 0.7 in both channels, from sample `desde` of the whole signal.
    void llenarSeno (SujetoClap::Audio& audio, uint32_t frames, int64_t desde);

    juce::String numero (double v);
}
