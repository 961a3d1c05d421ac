#pragma once

#include "editor/Controles.h"
#include "editor/Zona.h"

#include <array>
#include <functional>

class EstiloBrasko;

// The processor's readings as the window last copied them.
struct LecturasVentana
{
    float entrada = 0.0f;          // decaying input peak, linear
    float salida = 0.0f;           // decaying output peak, linear
    float compensacionDb = 0.0f;

    bool operator== (const LecturasVentana& o) const
    {
        return entrada == o.entrada && salida == o.salida && compensacionDb == o.compensacionDb;
    }
};

// A reading the panel paints (a meter's, the compensation's) as a screen reader finds it:
// a text titled as its caption, whose value, read-only, is the reading as the window
// writes it. It paints nothing and takes no mouse. It announces no change of its own: a
// meter moves some 30 times a second, and a reader asks for the value when it wants it.
class LecturaAccesible : public juce::Component
{
public:
    LecturaAccesible (const juce::String& titulo, std::function<juce::String()> valor);

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    std::function<juce::String()> valor;
};

// The right panel: the mix and output knobs with their readouts, the IN and OUT meters
// and the compensation readout. It is the only part of the window that moves on its own,
// so it repaints itself, and only when what it draws changes.
class PanelSalida : public Zona
{
public:
    PanelSalida (Procesador&, const EstiloBrasko&);

    void resized() override;

    // Every refresh tick: takes the new readings and repaints the panel if that changes
    // a pixel. With redibujando, the whole window is being repainted anyway.
    void refrescar (const LecturasVentana&, bool redibujando);

private:
    // Everything the panel draws from the readings and the parameters.
    struct VistaMedidor
    {
        float anchoBarra = 0.0f;
        bool caliente = false;
        juce::String lectura;
        bool operator== (const VistaMedidor& o) const
        {
            return anchoBarra == o.anchoBarra && caliente == o.caliente && lectura == o.lectura;
        }
    };

    struct Vista
    {
        VistaMedidor entrada, salida;
        juce::String compensacion, mezcla, nivelSalida;
        bool compensacionActiva = false;
        bool operator== (const Vista& o) const
        {
            return entrada == o.entrada && salida == o.salida && compensacion == o.compensacion && mezcla == o.mezcla
                && nivelSalida == o.nivelSalida && compensacionActiva == o.compensacionActiva;
        }
        bool operator!= (const Vista& o) const { return ! (*this == o); }
    };

    static VistaMedidor vistaMedidor (float nivel, bool esSalida);
    Vista vista() const;

    void pintar (juce::Graphics&) override;
    void dibujarMedidores (juce::Graphics&, const Vista&);
    void dibujarMedidor (juce::Graphics&, float y, const juce::String& etiqueta, const VistaMedidor&);

    Procesador& procesador;
    const EstiloBrasko& estilo;
    Perilla perillaMezcla;
    Perilla perillaSalida;
    LecturaAccesible lecturaEntrada, lecturaSalida, lecturaCompensacion;

    LecturasVentana lecturas;

    // What the panel showed when it was last asked to repaint, and what it was drawn from.
    Vista ultimaVista;
    std::array<float, 5> ultimasEntradas {};
};
