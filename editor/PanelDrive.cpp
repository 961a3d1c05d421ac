#include "editor/PanelDrive.h"
#include "editor/Textos.h"
#include "plugin/Procesador.h"
#include "style/EstiloBrasko.h"

PanelDrive::PanelDrive (Procesador& p, const EstiloBrasko& estiloVentana)
    : procesador (p),
      estilo (estiloVentana),
      perillaDrive (p, disposicion::perillaDrive)
{
    addAndMakeVisible (perillaDrive);
}

void PanelDrive::resized()
{
    colocar (perillaDrive, disposicion::perillaDrive.area);
}

void PanelDrive::pintar (juce::Graphics& g)
{
    g.setColour (colorOliva);
    dibujarTextoEspaciado (g, tituloSaturacion (procesador.valor (Parametro::caracter)), estilo.fuente (10.5f, 1),
                           disposicion::tituloSaturacion, juce::Justification::centred, 0.16f);
}
