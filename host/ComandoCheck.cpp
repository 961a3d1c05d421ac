// check: the CLAP validated by the tool's own CLAP host (ComprobacionClap.h), its window
// included (on an Xvfb of the tool's own when there is no display) unless --no-window.
#include "Comandos.h"
#include "ComprobacionClap.h"
#include "VentanaAbierta.h"

#include <iostream>

namespace comandos
{
    int check (const Opciones& opciones)
    {
        if (opciones.posicionales.size() != 1)
            return fallar ("check takes PLUGIN.clap (brasko-host --help)", 2);

        const auto modulo = archivoDeArgumento (opciones.posicionales[0]);

        if (! modulo.existsAsFile() || ! modulo.hasFileExtension (".clap"))
            return fallar ("no CLAP at " + modulo.getFullPathName());

       #if ! JUCE_WINDOWS
        PantallaVirtual pantalla;
        juce::String error;

        if (! opciones.sinVentana && std::getenv ("DISPLAY") == nullptr && ! pantalla.arrancar (error))
            return fallar (error);
       #endif

        return anfitrion::comprobarClap (modulo, ! opciones.sinVentana, std::cout) ? 0 : 1;
    }
}
