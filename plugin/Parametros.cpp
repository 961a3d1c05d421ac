#include "plugin/Procesador.h"

namespace
{
    std::unique_ptr<juce::AudioParameterFloat> flotante (const char* id, const char* nombre,
                                                         float minimo, float maximo, float paso,
                                                         float porDefecto, const char* unidad)
    {
        return std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { id, 1 }, nombre,
            juce::NormalisableRange<float> (minimo, maximo, paso, 1.0f), porDefecto,
            juce::AudioParameterFloatAttributes().withLabel (unidad));
    }

    std::unique_ptr<juce::AudioParameterBool> interruptor (const char* id, const char* nombre, bool porDefecto)
    {
        return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 1 }, nombre, porDefecto);
    }
}

// Hosts store automation under numbers hashed from these IDs: they must never change.
juce::AudioProcessorValueTreeState::ParameterLayout Procesador::crearParametros()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (flotante ("drive",    "Drive",     0.0f,  30.0f, 0.1f,  12.0f, "dB"),
                flotante ("caracter", "Caracter",  0.0f, 100.0f, 1.0f,  55.0f, "%"),
                flotante ("mezcla",   "Mezcla",    0.0f, 100.0f, 1.0f, 100.0f, "%"),
                flotante ("salida",   "Salida",  -24.0f,  12.0f, 0.1f,   0.0f, "dB"),
                interruptor ("compensar", "Compensar volumen", true),
                interruptor ("techo", "Techo 0 dB", true));
    return layout;
}
