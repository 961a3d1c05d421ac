#pragma once

// The parameters as hosts know them, written out here once and on purpose, not read from
// the plug-in's table: hosts store sessions and automation under these IDs, ranges and
// numbers. Every test of what a host sees (in-process, through the built formats, Debian's
// LV2 tools, Ardour) reads this fixture; the shell checks read it through
// contrato-parametros.txt, which the build writes from it (contrato_tabla.cpp). The
// in-process contract test compares it with the product's table: a change to the
// contract shows there and nowhere else.

#include <cstdint>

namespace contrato
{
    struct Parametro
    {
        const char* id;
        const char* nombre;             // as hosts list it
        bool interruptor;               // on/off; otherwise a continuous value
        float minimo, maximo, paso, porDefecto;
        const char* unidad;             // the label hosts show beside the value
        const char* unidadLv2;          // the LV2 unit's name (units:db, units:pc), or none
        const char* textoPorDefecto;    // the default value as the plug-in writes it
        std::uint32_t idVst3;           // the number VST3 hosts store automation under
        std::uint32_t idClap;           // the number CLAP hosts store automation under

        constexpr float normalizadoPorDefecto() const { return (porDefecto - minimo) / (maximo - minimo); }
    };

    // In the order hosts list them.
    inline constexpr Parametro parametros[] = {
        { "drive",     "Drive",             false,   0.0f,  30.0f, 0.1f,  12.0f, "dB", "db", "12.0", 95852938u,   95852938u },
        { "caracter",  "Caracter",          false,   0.0f, 100.0f, 1.0f,  55.0f, "%",  "pc", "55",   2136927595u, 4284411243u },
        { "mezcla",    "Mezcla",            false,   0.0f, 100.0f, 1.0f, 100.0f, "%",  "pc", "100",  1070102518u, 3217586166u },
        { "salida",    "Salida",            false, -24.0f,  12.0f, 0.1f,   0.0f, "dB", "db", "0.0",  1237771784u, 3385255432u },
        { "compensar", "Compensar volumen", true,    0.0f,   1.0f, 1.0f,   1.0f, "",   "",   "On",   738354412u,  2885838060u },
        { "techo",     "Techo 0 dB",        true,    0.0f,   1.0f, 1.0f,   1.0f, "",   "",   "On",   110235801u,  110235801u },
    };

    // The host's bypass as a CLAP host sees it: a parameter of the CLAP entry's own (not the
    // processor's), after the six (VST3 hosts get the framework's, which has no fixed number).
    inline constexpr const char* nombreBypass = "Bypass";
    inline constexpr std::uint32_t idClapBypass = 2920836328u;

    inline constexpr int numParametros = (int) (sizeof (parametros) / sizeof (parametros[0]));
}
