#pragma once

#include "editor/Controles.h"
#include "editor/Zona.h"

class EstiloBrasko;

// The middle of the window: the large drive knob and, under it, the saturation title
// that names the character.
class PanelDrive : public Zona
{
public:
    PanelDrive (Procesador&, const EstiloBrasko&);

    void resized() override;

private:
    void pintar (juce::Graphics&) override;

    Procesador& procesador;
    const EstiloBrasko& estilo;
    Perilla perillaDrive;
};
