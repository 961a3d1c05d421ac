// brasko-host's command line: the command named first, with its options.
#include "Comandos.h"

#include <iostream>

namespace comandos
{
    int ejecutar (const juce::StringArray& argumentos)
    {
        if (argumentos.isEmpty())
        {
            std::cerr << uso();
            return 2;
        }

        const auto comando = argumentos[0];

        if (comando == "--help" || comando == "-h" || comando == "help")
        {
            std::cout << uso();
            return 0;
        }

        if (! esComando (comando))
            return fallar ("unknown command \"" + comando + "\" (brasko-host --help lists them)", 2);

        if (pideAyuda (argumentos))
        {
            std::cout << usoDe (comando);
            return 0;
        }

        juce::String error;
        const auto opciones = leerOpciones (comando, argumentos, error);

        if (! opciones)
            return fallar (error + " (brasko-host --help)", 2);

        if (comando == "info")
            return info (*opciones);

        if (comando == "render")
            return render (*opciones);

        if (comando == "snapshot")
            return snapshot (*opciones);

        if (comando == "time")
            return tiempo (*opciones);

        if (comando == "check")
            return check (*opciones);

        return window (*opciones);
    }
}
