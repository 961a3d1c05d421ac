#include "plugin/Procesador.h"

#include <cmath>

void Procesador::getStateInformation (juce::MemoryBlock& destData)
{
    const auto estado = parametros.copyState();

    if (auto xml = estado.createXml())
        copyXmlToBinary (*xml, destData);
}

namespace
{
    // The framework would put a parameter that the document leaves out back to its
    // default, and would let "nan" or "inf" through to the audio. Both keep the
    // current value instead: a missing child is added with it, an unreadable value
    // is replaced by it (in every child with that ID: the last one wins).
    void completarConValoresActuales (juce::ValueTree& arbol, juce::AudioProcessorValueTreeState& parametros,
                                      const juce::Array<juce::AudioProcessorParameter*>& lista)
    {
        static const juce::Identifier id ("id"), value ("value");

        for (auto* parametro : lista)
        {
            auto* conId = dynamic_cast<juce::RangedAudioParameter*> (parametro);
            if (conId == nullptr)
                continue;

            const float actual = parametros.getRawParameterValue (conId->paramID)->load();
            bool encontrado = false;

            for (auto hijo : arbol)
            {
                if (hijo.getProperty (id).toString() != conId->paramID)
                    continue;

                encontrado = true;
                if (hijo.hasProperty (value) && ! std::isfinite ((double) hijo.getProperty (value)))
                    hijo.setProperty (value, actual, nullptr);
            }

            if (! encontrado)
            {
                juce::ValueTree hijo ("PARAM");
                hijo.setProperty (id, conId->paramID, nullptr);
                hijo.setProperty (value, actual, nullptr);
                arbol.appendChild (hijo, nullptr);
            }
        }
    }
}

// A block that is not ours (wrong magic, empty, not XML, another root) changes nothing.
void Procesador::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (parametros.state.getType().toString()))
        return;

    auto arbol = juce::ValueTree::fromXml (*xml);
    completarConValoresActuales (arbol, parametros, getParameters());
    parametros.replaceState (arbol);
}
