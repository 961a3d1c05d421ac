#pragma once

// A ".clap" file opened as a CLAP host opens it: the library loaded by path, its
// clap_entry initialised with that path, its plug-in factory asked for. It stays open
// (deinit, then unloaded) for as long as anything made from it lives.

#include <juce_core/juce_core.h>

#include "formats/clap/InterfazClap.h"

#include <memory>

namespace anfitrion
{
    class BibliotecaClap
    {
    public:
        // The library, or none with the reason in error.
        static std::shared_ptr<BibliotecaClap> abrir (const juce::File& archivo, juce::String& error);

        ~BibliotecaClap();

        const clap_plugin_factory& fabrica() const noexcept { return *fabricaDePlugins; }

        // The first (and only) plug-in the factory offers; null when it offers none.
        const clap_plugin_descriptor* descriptor() const;

        BibliotecaClap (const BibliotecaClap&) = delete;
        BibliotecaClap& operator= (const BibliotecaClap&) = delete;

    private:
        BibliotecaClap() = default;

        juce::DynamicLibrary biblioteca;
        const clap_plugin_entry* entrada = nullptr;
        const clap_plugin_factory* fabricaDePlugins = nullptr;
    };
}
