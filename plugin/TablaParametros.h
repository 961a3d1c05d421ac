#pragma once

// The plug-in's six parameters: the one place their IDs, names, ranges, defaults, units
// and texts are written. The parameter layout, the processor, the window, the host
// tool, the LV2 Turtle step and the tests all read this table; it needs nothing but the
// language, so every one of them can include it.
//
// Hosts store automation and sessions under numbers hashed from the IDs, and the LV2
// bundle names its parameters after them: an ID can never change.

#include <array>
#include <cstddef>

// In host order: the table's row and the processor's parameter index.
enum class Parametro
{
    drive,
    caracter,
    mezcla,
    salida,
    compensar,
    techo
};

struct DefinicionParametro
{
    Parametro parametro;
    const char* id;
    const char* nombre;       // as hosts list it
    bool interruptor;         // an on/off switch; otherwise a continuous value
    float minimo, maximo, paso, porDefecto;
    const char* unidad;       // shown by hosts beside the value; empty for switches
    const char* titulo;       // the control's caption in the window (UTF-8)
    const char* ayuda;        // the control's tooltip in the window (UTF-8)
};

inline constexpr std::array<DefinicionParametro, 6> tablaParametros { {
    { Parametro::drive, "drive", "Drive", false, 0.0f, 30.0f, 0.1f, 12.0f, "dB", "DRIVE",
      "Cuánto empujas el sonido contra la saturación. Doble clic: valor inicial." },
    { Parametro::caracter, "caracter", "Caracter", false, 0.0f, 100.0f, 1.0f, 55.0f, "%", "CARÁCTER",
      "De Suave (redondo) a Clip (corte seco y agresivo)." },
    { Parametro::mezcla, "mezcla", "Mezcla", false, 0.0f, 100.0f, 1.0f, 100.0f, "%", "MEZCLA",
      "Saturación en paralelo. Al 100 % solo suena lo saturado." },
    { Parametro::salida, "salida", "Salida", false, -24.0f, 12.0f, 0.1f, 0.0f, "dB", "SALIDA",
      "Volumen final. Doble clic: 0 dB." },
    { Parametro::compensar, "compensar", "Compensar volumen", true, 0.0f, 1.0f, 1.0f, 1.0f, "", "COMPENSAR",
      "Iguala el volumen para comparar de verdad: que no te engañe el «más fuerte suena mejor»." },
    { Parametro::techo, "techo", "Techo 0 dB", true, 0.0f, 1.0f, 1.0f, 1.0f, "", "TECHO 0 dB",
      "Corte final: la salida nunca pasa de 0 dBFS." },
} };

inline constexpr std::size_t numParametros = tablaParametros.size();

constexpr const DefinicionParametro& definicion (Parametro p) noexcept
{
    return tablaParametros[(std::size_t) p];
}

constexpr const char* idDe (Parametro p) noexcept
{
    return definicion (p).id;
}

// Every row sits at its own enumerator, so definicion (p) is p's row.
constexpr bool tablaEnOrden() noexcept
{
    for (std::size_t i = 0; i < tablaParametros.size(); ++i)
        if ((std::size_t) tablaParametros[i].parametro != i)
            return false;

    return true;
}

static_assert (tablaEnOrden(), "tablaParametros must list the parameters in the order of enum Parametro");
