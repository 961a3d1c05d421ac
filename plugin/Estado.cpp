#include "plugin/Procesador.h"

void Procesador::getStateInformation (juce::MemoryBlock& destData)
{
    const auto estado = parametros.copyState();

    if (auto xml = estado.createXml())
        copyXmlToBinary (*xml, destData);
}

// A block that is not ours (wrong magic, empty, not XML, another root) changes nothing.
void Procesador::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (parametros.state.getType().toString()))
        return;

    parametros.replaceState (juce::ValueTree::fromXml (*xml));
}
