#pragma once

// The LV2 format, through the framework's LV2 hosting (Linux only).

#include "Formato.h"

namespace anfitrion
{
    // The URI of the plug-in an LV2 bundle declares (empty when it declares none).
    juce::String uriDelPaquete (const juce::File& paquete);

    // What the framework's LV2 hosting finds in the bundle.
    juce::OwnedArray<juce::PluginDescription> describirLv2 (const juce::File& paquete, juce::String& error);

    // An instance of the bundle's plug-in with that URI, for a bundle that holds several.
    std::unique_ptr<juce::AudioPluginInstance> cargarLv2 (const juce::File& paquete, const juce::String& uri,
                                                          double frecuencia, int tamanoBloque, juce::String& error);
}
