#include "plugin/Procesador.h"

namespace
{
    std::unique_ptr<juce::RangedAudioParameter> crearParametro (const DefinicionParametro& d)
    {
        const juce::ParameterID id { d.id, 1 };

        if (d.interruptor)
            return std::make_unique<juce::AudioParameterBool> (id, d.nombre, d.porDefecto > 0.5f);

        return std::make_unique<juce::AudioParameterFloat> (
            id, d.nombre, juce::NormalisableRange<float> (d.minimo, d.maximo, d.paso, 1.0f), d.porDefecto,
            juce::AudioParameterFloatAttributes().withLabel (d.unidad));
    }
}

// In the table's order, which is the order hosts list them in.
juce::AudioProcessorValueTreeState::ParameterLayout Procesador::crearParametros()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& definicion : tablaParametros)
        layout.add (crearParametro (definicion));

    return layout;
}
