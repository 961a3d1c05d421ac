#pragma once

// A plug-in format as the host tool hosts it. The commands and the tests reach a plug-in
// only through this interface and the instance it loads (a juce::AudioPluginInstance),
// whatever the format: VST3 and LV2 through the framework's hosting, CLAP through a host of
// our own on our CLAP declarations (InstanciaClap.h). A module is always loaded by path; nothing here links the plug-in's classes.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <ostream>

namespace anfitrion
{
    class Formato
    {
    public:
        virtual ~Formato() = default;

        // "VST3", "LV2", "CLAP".
        virtual juce::String nombre() const = 0;

        // Whether the path names a module of this format (by its extension).
        virtual bool esSuyo (const juce::File& modulo) const = 0;

        // The file that must exist for the module to be one of this format built for this
        // machine: a VST3's library for this architecture, an LV2 bundle's manifest, the
        // CLAP file itself.
        virtual juce::File binario (const juce::File& modulo) const = 0;

        // What a host learns of the module before it makes an instance (the VST3 factory
        // and its classes, the LV2 bundle's description, the CLAP descriptor), for `info`.
        virtual bool mostrarIdentidad (const juce::File& modulo, std::ostream& salida, juce::String& error) const = 0;

        // An instance of the module's plug-in, ready to be prepared.
        virtual std::unique_ptr<juce::AudioPluginInstance> cargar (const juce::File& modulo, double frecuencia,
                                                                   int tamanoBloque, juce::String& error) const = 0;

        // Whether the plug-in takes this arrangement of its main input and output, asked the
        // way the format's hosts ask it. Only while the instance is not prepared.
        virtual bool aceptaDisposicion (juce::AudioPluginInstance& instancia, const juce::AudioChannelSet& entrada,
                                        const juce::AudioChannelSet& salida) const;

        // Right after prepareToPlay: whatever the format needs for the plug-in to report its
        // latency without moving its audio on.
        virtual void trasPreparar (juce::AudioPluginInstance&) const {}

        // Whether a hosted parameter's ID (as the format's host names it) is the plug-in's
        // parameter with this string ID.
        virtual bool nombraAlParametro (const juce::String& idAlojado, const juce::String& idTexto) const;

        // The module exists and holds a binary for this machine; otherwise why not, in error.
        bool comprobar (const juce::File& modulo, juce::String& error) const;
    };

    // The format of the module, by its extension (".vst3", ".lv2", ".clap"); null, with the
    // reason in error, for any other path or a format this build does not host.
    const Formato* formatoDe (const juce::File& modulo, juce::String& error);

    // The hosts of each format (FormatoVst3.cpp, FormatoLv2.cpp, FormatoClap.cpp); null where
    // the format is not hosted on this platform.
    const Formato* formatoVst3();
    const Formato* formatoLv2();
    const Formato* formatoClap();

    // The format an instance was loaded from.
    const Formato* formatoDe (const juce::AudioPluginInstance& instancia);

    // An instance of the plug-in in the module, whatever its format.
    std::unique_ptr<juce::AudioPluginInstance> cargarModulo (const juce::File& modulo, juce::String& error,
                                                              double frecuencia = 48000.0, int tamanoBloque = 512);

    // An instance through the framework's hosting of a format, from one of the types it
    // found in the module.
    std::unique_ptr<juce::AudioPluginInstance> instanciarConElMarco (juce::AudioPluginFormat& formato,
                                                                      const juce::PluginDescription& tipo,
                                                                      const juce::File& modulo, double frecuencia,
                                                                      int tamanoBloque, juce::String& error);

    // Where the tool looks for the plug-in when no module is named.
    juce::File rutaModuloPorDefecto();
}
