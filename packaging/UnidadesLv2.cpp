// For the LV2 Turtle step (packaging/lv2-turtle.cmake): each continuous parameter's ID
// and its term in LV2's units vocabulary, read from the plug-in's parameter table and
// written as a CMake list, `set(unidades "drive:db;caracter:pc;...")`.
#include "plugin/TablaParametros.h"

#include <cstdio>
#include <cstring>

namespace
{
    // The units vocabulary's term for a unit the table uses; nullptr for one it has none for.
    const char* unidadLv2 (const char* unidad)
    {
        if (std::strcmp (unidad, "dB") == 0) return "db";
        if (std::strcmp (unidad, "%") == 0)  return "pc";
        return nullptr;
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: brasko_lv2_units OUT.cmake\n");
        return 2;
    }

    std::FILE* salida = std::fopen (argv[1], "w");

    if (salida == nullptr)
    {
        std::fprintf (stderr, "brasko_lv2_units: cannot write %s\n", argv[1]);
        return 1;
    }

    std::fputs ("set(unidades \"", salida);
    const char* separador = "";

    for (const auto& d : tablaParametros)
    {
        if (d.interruptor)
            continue;

        const auto* unidad = unidadLv2 (d.unidad);

        if (unidad == nullptr)
        {
            std::fprintf (stderr, "brasko_lv2_units: no LV2 unit for \"%s\" (parameter %s)\n", d.unidad, d.id);
            std::fclose (salida);
            return 1;
        }

        std::fprintf (salida, "%s%s:%s", separador, d.id, unidad);
        separador = ";";
    }

    std::fputs ("\")\n", salida);
    return std::fclose (salida) == 0 ? 0 : 1;
}
