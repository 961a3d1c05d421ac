#pragma once

// A VST3 module's factory read directly, as a host reads it before making an instance:
// the module's library opened, its entry point called, IPluginFactory2 asked.

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace anfitrion
{
    // One class offered by a module's factory, as IPluginFactory2 reports it.
    struct InfoClase
    {
        juce::String idClase;          // 32 hex digits, the four words in order
        int cardinalidad = 0;
        juce::String categoria;
        juce::String nombre;
        juce::uint32 banderas = 0;
        juce::String subcategorias;
        juce::String fabricante;
        juce::String version;
        juce::String versionSdk;
    };

    // The factory's own information and its classes.
    struct InfoFabrica
    {
        juce::String fabricante;
        juce::String url;
        juce::String correo;
        int banderas = 0;
        std::vector<InfoClase> clases;
    };

    // Opens the module's library (the one given: FormatoVst3 knows where it sits in the
    // bundle), calls its entry point and reads its factory.
    std::optional<InfoFabrica> leerFabricaDe (const juce::File& biblioteca, const juce::File& modulo, juce::String& error);
}
