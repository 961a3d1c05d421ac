#pragma once

#include "editor/Controles.h"
#include "editor/Zona.h"

class EstiloBrasko;

// Transparent link over the logo picture, which the header paints.
class EnlaceLogo : public juce::Component,
                   public juce::SettableTooltipClient
{
public:
    ~EnlaceLogo() override = default;
    void mouseUp (const juce::MouseEvent&) override;
};

// The top of the window: the logo and its link, the caption and the two switches.
class Cabecera : public Zona
{
public:
    Cabecera (Procesador&, const EstiloBrasko&);

    void resized() override;

private:
    void pintar (juce::Graphics&) override;

    const EstiloBrasko& estilo;
    Interruptor botonCompensar;
    Interruptor botonTecho;
    EnlaceLogo logo;
    juce::Image imagenLogo;
};
