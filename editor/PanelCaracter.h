#pragma once

#include "editor/Controles.h"
#include "editor/Zona.h"

#include <array>

class EstiloBrasko;

// The left panel: the character knob, its name and value, the four quick-select buttons
// and the live drawing of the transfer curve.
class PanelCaracter : public Zona
{
public:
    PanelCaracter (Procesador&, const EstiloBrasko&);

    void resized() override;

    // Lights the button that names the character's range.
    void marcarBoton (float caracter);

private:
    void pintar (juce::Graphics&) override;
    void dibujarCurva (juce::Graphics&);
    void elegirCaracter (float valor);

    Procesador& procesador;
    const EstiloBrasko& estilo;
    Perilla perillaCaracter;
    std::array<BotonCaracter, 4> botonesCaracter;
};
