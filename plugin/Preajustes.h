#pragma once

// The named starting points every format lists beside the plug-in's one unnamed program:
// the same set, written once. Each is a state like any other (the six values); the build
// turns them into each format's preset files (packaging/Preajustes.cpp). Needs no framework.

#include "plugin/TablaParametros.h"

#include <array>

struct Preajuste
{
    const char* nombre;     // as hosts list it (UTF-8)
    const char* archivo;    // the file names' stem: ASCII, no spaces
    const char* uso;        // what it is for, for the README and the manual page (UTF-8)
    std::array<float, numParametros> valores;   // in the order of enum Parametro
};

// drive dB, carácter %, mezcla %, salida dB, compensar, techo.
inline constexpr std::array<Preajuste, 10> tablaPreajustes { {
    { "Sub 808 cálido", "sub-808-calido",
      "Un 808 largo: armónicos pares que lo hacen oír en altavoces pequeños sin perder el fondo.",
      { 9.0f, 40.0f, 100.0f, 0.0f, 1.0f, 1.0f } },
    { "808 con mordida", "808-con-mordida",
      "Un 808 que tiene que cortar la mezcla: más drive y una curva dura.",
      { 16.0f, 72.0f, 100.0f, -1.0f, 1.0f, 1.0f } },
    { "Bombo con pegada", "bombo-con-pegada",
      "Un bombo: el ataque redondeado y más cuerpo, con el golpe seco aún en paralelo.",
      { 12.0f, 60.0f, 80.0f, 0.0f, 1.0f, 1.0f } },
    { "Caja áspera", "caja-aspera",
      "Una caja o unas palmas: grano y brillo por encima del golpe.",
      { 18.0f, 80.0f, 65.0f, 0.0f, 1.0f, 1.0f } },
    { "Bus de bajo", "bus-de-bajo",
      "El bus de bajos entero: poca saturación, sin cambiar el volumen, para unir.",
      { 5.0f, 35.0f, 70.0f, 0.0f, 1.0f, 1.0f } },
    { "Grano en paralelo", "grano-en-paralelo",
      "Mucha saturación mezclada por debajo de la señal limpia: densidad sin perder transitorios.",
      { 24.0f, 65.0f, 30.0f, 0.0f, 0.0f, 1.0f } },
    { "Clip fuerte", "clip-fuerte",
      "Recorte duro y volumen alto, para sonar fuerte al final de la cadena.",
      { 10.0f, 100.0f, 100.0f, 0.0f, 0.0f, 1.0f } },
    { "Suave y redondo", "suave-y-redondo",
      "La curva más suave: redondea los picos de un bajo sin que se note.",
      { 6.0f, 0.0f, 100.0f, 0.0f, 1.0f, 1.0f } },
    { "Calor sutil", "calor-sutil",
      "Un toque de armónicos en cualquier pista grave, casi sin color.",
      { 3.0f, 45.0f, 100.0f, 0.0f, 1.0f, 1.0f } },
    { "Destrucción", "destruccion",
      "Todo al máximo: distorsión evidente para efectos y transiciones.",
      { 30.0f, 90.0f, 100.0f, -6.0f, 0.0f, 1.0f } },
} };

constexpr bool preajustesEnRango() noexcept
{
    for (const auto& p : tablaPreajustes)
        for (std::size_t i = 0; i < numParametros; ++i)
            if (p.valores[i] < tablaParametros[i].minimo || p.valores[i] > tablaParametros[i].maximo)
                return false;

    return true;
}

// Whole numbers: their text in a state is exact ("12.0"), written the same by the
// framework and by the build step that makes the preset files without it.
constexpr bool preajustesEnteros() noexcept
{
    for (const auto& p : tablaPreajustes)
        for (float v : p.valores)
            if (v != (float) (long) v)
                return false;

    return true;
}

static_assert (preajustesEnRango(), "every preset's value must lie within its parameter's range");
static_assert (preajustesEnteros(), "every preset's value must be a whole number");
