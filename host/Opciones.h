#pragma once

// The host tool's command line: the usage text, and the options each command takes,
// read and checked before any work starts.

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

namespace comandos
{
    struct Opciones
    {
        juce::StringArray posicionales;
        std::optional<juce::File> modulo;
        int tamanoBloque = 512;
        std::vector<std::pair<juce::String, juce::String>> ajustes;
        bool conservarLatencia = false;
        bool demo = false;
        int segundos = 20;
        bool conSegundos = false;   // --seconds given
        juce::String plugin;   // an LV2 plug-in's URI, for a bundle that holds several
        float escala = 1.0f;   // the window's, as a host on a HiDPI screen sets it
        bool sinVentana = false;   // check: --no-window
    };

    // The usage text, with the product's name and the parameter table's IDs filled in.
    const juce::String& uso();

    // One command's usage (with the notes all commands share).
    juce::String usoDe (const juce::String& comando);

    // Whether the arguments ask for help (--help or -h anywhere after the command).
    bool pideAyuda (const juce::StringArray& argumentos);

    // Whether the tool has a command of that name.
    bool esComando (const juce::String& comando);

    // The options after the command (argumentos[0]); none, with the reason in error, when
    // the command does not take one of them or a value is wrong.
    std::optional<Opciones> leerOpciones (const juce::String& comando, const juce::StringArray& argumentos,
                                          juce::String& error);

    // The module the command works on: --module, else where the install puts it.
    juce::File moduloElegido (const Opciones& opciones);

    // The error, with a hint when the default module is missing (the plug-in is not
    // installed yet).
    juce::String conPista (const Opciones& opciones, const juce::String& error);

    // A path from the command line, relative to the working folder.
    juce::File archivoDeArgumento (const juce::String& ruta);

    // One line on stderr, prefixed with the tool's name; returns codigo.
    int fallar (const juce::String& mensaje, int codigo = 1);
}
