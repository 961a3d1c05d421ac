#pragma once

#include <juce_graphics/juce_graphics.h>

// The plug-in's colours, shared by the look and feel and the editor's own painting.
// Translucent colours are always one of these with withAlpha.
inline const juce::Colour colorTinta       { 0xff1c1b1d };
inline const juce::Colour colorCrema       { 0xffedeae2 };
inline const juce::Colour colorAmarillo    { 0xfffce14a };
inline const juce::Colour colorGrafito     { 0xff333236 };
inline const juce::Colour colorPiedra      { 0xff9e9a90 };
inline const juce::Colour colorSombra      { 0xff000000 };
inline const juce::Colour colorBlanco      { 0xffffffff };
inline const juce::Colour colorFondoInicio { 0xfff9e57e };
inline const juce::Colour colorFondoFin    { 0xfff2c933 };
inline const juce::Colour colorOliva       { 0xff6b6350 };
inline const juce::Colour colorRojo        { 0xffe5503b };
