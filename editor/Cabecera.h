#pragma once

#include "editor/Controles.h"
#include "editor/Zona.h"

#include <functional>

class EstiloBrasko;

// Transparent link over the logo picture, which the header paints.
class EnlaceLogo : public juce::Component,
                   public juce::SettableTooltipClient
{
public:
    ~EnlaceLogo() override = default;
    void mouseUp (const juce::MouseEvent&) override;

    // Space or Return open it, as a click does.
    bool keyPressed (const juce::KeyPress&) override;

    // For screen readers: a link named as its tooltip, which a press opens.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // How the maker's address is opened: by the desktop's opener (a test may stand in).
    std::function<void (const juce::URL&)> abrir = [] (const juce::URL& direccion) { direccion.launchInDefaultBrowser(); };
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
