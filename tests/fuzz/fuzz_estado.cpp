// Fuzz target: a saved state handed to setStateInformation, as every format's client hands
// the host's bytes over. Whatever the bytes, the parameters keep values of their ranges,
// the audio stays finite, and the state saved afterwards restores to itself.
#include "Fuzz.h"

#include "plugin/Procesador.h"

#include <cmath>
#include <memory>

namespace
{
    void exigirValoresValidos (const Procesador& p)
    {
        for (const auto& d : tablaParametros)
        {
            const auto v = p.valor (d.parametro);
            fuzz::exigir (std::isfinite (v) && v >= d.minimo && v <= d.maximo, "a parameter left its range");
        }
    }

    juce::MemoryBlock guardar (Procesador& p)
    {
        juce::MemoryBlock bloque;
        p.getStateInformation (bloque);
        return bloque;
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Never destroyed: libFuzzer ends the process from its own thread while an input may
    // still be running on this one.
    static auto* marco = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (marco);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* datos, size_t tamano)
{
    Procesador p;
    p.setStateInformation (datos, (int) tamano);
    exigirValoresValidos (p);

    const auto guardado = guardar (p);
    Procesador otro;
    otro.setStateInformation (guardado.getData(), (int) guardado.getSize());
    fuzz::exigir (guardar (otro) == guardado, "a saved state did not restore to itself");

    p.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> bloque (2, 64);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            bloque.setSample (c, i, 0.5f * std::sin (0.1f * (float) i));
    juce::MidiBuffer midi;
    p.processBlock (bloque, midi);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            fuzz::exigir (std::isfinite (bloque.getSample (c, i)), "the audio after a restored state is not finite");

    return 0;
}
