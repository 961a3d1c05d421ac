#pragma once

#include <juce_core/juce_core.h>

#include "plugin/TablaParametros.h"

#include <array>

// The window's own words: the character ranges and the capitals of its titles.

// The quick-select buttons' values (percent) and names, in button order. The names are
// also the names of the character ranges.
inline constexpr std::array<float, 4> valoresCaracter { 0.0f, 50.0f, 75.0f, 100.0f };
inline constexpr std::array<const char*, 4> nombresCaracter { "Suave", "Cálido", "Duro", "Clip" };

// Name of the character range a "caracter" value (0 to 100) falls in; it is also the
// text of the quick-select button that lights up for it.
juce::String etiquetaCaracter (double caracter);

// Capitals for the window's titles, the same in every process locale: the framework's
// toUpperCase goes through the C library, which leaves "á" as it is in the "C" locale
// that hosts usually run plug-ins in.
juce::String enMayusculas (const juce::String& texto);

// The title under the drive knob: "SATURACIÓN  ·  " and the character's name in capitals.
juce::String tituloSaturacion (double caracter);

// A parameter's value as the window writes it, unit included: "12.0 dB", "55 %"; a switch
// is "activado" or "desactivado". Screen readers read the knobs' values from here too.
juce::String textoValor (Parametro, double valor);

// Text written in this project's sources, which are UTF-8.
inline juce::String utf8 (const char* texto) { return juce::String::fromUTF8 (texto); }
