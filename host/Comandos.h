#pragma once

// The commands of brasko-host, one file each (Comando*.cpp). Each returns the process exit
// code: 0 on success, 1 when the work failed, 2 when the command line was wrong.

#include "Opciones.h"

namespace comandos
{
    int ejecutar (const juce::StringArray& argumentos);

    int info (const Opciones&);
    int render (const Opciones&);
    int snapshot (const Opciones&);
    int window (const Opciones&);
    int tiempo (const Opciones&);
    int check (const Opciones&);
}
