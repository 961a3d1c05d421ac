#pragma once

#include <juce_graphics/juce_graphics.h>

#include "plugin/TablaParametros.h"

#include <array>

// The window's layout: every control and every painted element, in pixels of the fixed
// 860 x 450 window. The editor places its panels and controls from this table, the panels
// paint from it, and the tests read it; a change to the layout is made here only.
namespace disposicion
{
    inline constexpr int ancho = 860;
    inline constexpr int alto = 450;

    // Where each control comes in the keyboard's order (Tab, Shift+Tab): the window as it
    // is read, the header first (the logo, then the two switches, left to right), then the
    // panels left to right, each one whole before the next (CARÁCTER and its four buttons,
    // DRIVE, MEZCLA and SALIDA).
    namespace orden
    {
        inline constexpr int logo = 1, compensar = 2, techo = 3, caracter = 4, primerBotonCaracter = 5,
                             drive = 9, mezcla = 10, salida = 11;
    }

    // A knob: where it sits, whether it is the large one, how many pixels of drag sweep
    // its whole range, whether its value arc grows from the value 0 rather than from the
    // start of the track (a level that can go either way), and its place in the
    // keyboard's order.
    struct Perilla
    {
        Parametro parametro;
        juce::Rectangle<int> area;
        bool grande;
        int arrastre;
        bool desdeCero;
        int ordenTeclado;
    };

    struct Interruptor
    {
        Parametro parametro;
        juce::Rectangle<int> area;
        int ordenTeclado;
    };

    inline const Perilla perillaDrive    { Parametro::drive,    { 302, 119, 256, 256 }, true,  320, false, orden::drive };
    inline const Perilla perillaCaracter { Parametro::caracter, {  56, 130,  76,  76 }, false, 220, false, orden::caracter };
    inline const Perilla perillaMezcla   { Parametro::mezcla,   { 607, 130,  72,  72 }, false, 220, false, orden::mezcla };
    inline const Perilla perillaSalida   { Parametro::salida,   { 725, 130,  72,  72 }, false, 220, true,  orden::salida };
    inline const std::array<const Perilla*, 4> perillas { &perillaDrive, &perillaCaracter, &perillaMezcla, &perillaSalida };

    inline const Interruptor botonCompensar { Parametro::compensar, { 595, 21, 127, 34 }, orden::compensar };
    inline const Interruptor botonTecho     { Parametro::techo,     { 730, 21, 107, 34 }, orden::techo };
    inline const std::array<const Interruptor*, 2> interruptores { &botonCompensar, &botonTecho };

    // The character quick-select buttons, 47 px wide with 6 px gaps.
    inline juce::Rectangle<int> botonCaracter (int i) { return { 53 + 53 * i, 222, 47, 30 }; }
    inline int ordenBotonCaracter (int i) { return orden::primerBotonCaracter + i; }

    // The keyboard's focus mark: a ring in the palette's ink this far outside what it
    // rings (a knob's dark body, a button's pill, the logo's box), this thick.
    inline constexpr float separacionMarca = 2.0f;
    inline constexpr float grosorMarca = 2.0f;

    // The link over the logo picture, which is drawn at logoImagen's position with its
    // height; its width follows the picture's proportions.
    inline const juce::Rectangle<int> logo { 26, 12, 206, 70 };
    inline const juce::Point<float> logoImagen { 26.0f, 12.0f };
    inline constexpr float altoLogo = 70.0f;

    // Painted panels and boxes.
    inline const juce::Rectangle<float> panelCaracter  {  39.0f, 101.0f, 237.0f, 282.0f };
    inline const juce::Rectangle<float> panelDerecho   { 583.0f, 101.0f, 238.0f, 282.0f };
    inline const juce::Rectangle<float> cajaCurva      {  53.0f, 264.0f, 208.0f, 104.0f };
    inline const juce::Rectangle<float> panelMedidores { 599.0f, 240.0f, 206.0f, 128.0f };

    // The meters inside panelMedidores: a row per meter (IN, OUT) centred at a height, with
    // its label, its track (the bar fills it from -48 to 0 dBFS) and its readout; then a
    // rule, and the compensation's caption and reading.
    inline float filaMedidor (int medidor) { return panelMedidores.getY() + (medidor == 0 ? 25.0f : 55.0f); }
    inline juce::Rectangle<float> etiquetaMedidor (float fila) { return { panelMedidores.getX() + 20.0f, fila - 8.0f, 40.0f, 16.0f }; }
    inline juce::Rectangle<float> pistaMedidor (float fila)    { return { panelMedidores.getX() + 68.0f, fila - 4.5f, 96.0f, 9.0f }; }
    inline juce::Rectangle<float> lecturaMedidor (float fila)  { return { panelMedidores.getRight() - 64.0f, fila - 8.0f, 46.0f, 16.0f }; }
    inline constexpr float dbMinimoMedidor = -48.0f;
    inline const juce::Line<float> reglaMedidores { panelMedidores.getX() + 20.0f, panelMedidores.getY() + 76.0f,
                                                     panelMedidores.getRight() - 18.0f, panelMedidores.getY() + 76.0f };
    inline const juce::Rectangle<float> tituloCompensacion { panelMedidores.getX() + 20.0f, panelMedidores.getY() + 84.0f, 120.0f, 16.0f };
    inline const juce::Rectangle<float> valorCompensacion  { panelMedidores.getRight() - 84.0f, panelMedidores.getY() + 84.0f, 66.0f, 16.0f };

    // Painted texts.
    inline const juce::Rectangle<float> tituloCabecera   { 560.0f,  62.0f, 277.0f, 16.0f };
    inline const juce::Rectangle<float> tituloCaracter   {  56.0f, 116.0f, 120.0f, 16.0f };
    inline const juce::Rectangle<float> nombreCaracter   { 143.0f, 148.0f, 125.0f, 30.0f };
    inline const juce::Rectangle<float> valorCaracter    { 144.0f, 178.0f, 100.0f, 16.0f };
    inline const juce::Rectangle<float> tituloSaturacion { 300.0f, 384.0f, 260.0f, 18.0f };
    inline const juce::Rectangle<float> tituloMezcla     { 593.0f, 116.0f, 100.0f, 16.0f };
    inline const juce::Rectangle<float> tituloSalida     { 711.0f, 116.0f, 100.0f, 16.0f };
    inline const juce::Rectangle<float> valorMezcla      { 593.0f, 207.0f, 100.0f, 20.0f };
    inline const juce::Rectangle<float> valorSalida      { 711.0f, 207.0f, 100.0f, 20.0f };
    inline const juce::Rectangle<float> pie              {   0.0f, 422.0f, (float) ancho, 16.0f };

    // The part of the window each panel component covers: all it paints (panel shadows
    // included) and its controls. They do not overlap.
    inline const juce::Rectangle<int> zonaCabecera { 0, 0, ancho, 96 };
    inline const juce::Rectangle<int> zonaCaracter { 35, 97, 245, 294 };
    inline const juce::Rectangle<int> zonaDrive    { 296, 115, 268, 291 };
    inline const juce::Rectangle<int> zonaSalida   { 579, 97, 246, 294 };
    inline const juce::Rectangle<int> zonaPie      { 0, 416, ancho, 28 };
}
