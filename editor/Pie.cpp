#include "editor/Pie.h"
#include "editor/Disposicion.h"
#include "editor/Textos.h"
#include "plugin/Identidad.h"
#include "style/EstiloBrasko.h"

Pie::Pie (const EstiloBrasko& estiloVentana) : estilo (estiloVentana) {}

void Pie::pintar (juce::Graphics& g)
{
    g.setColour (colorOliva);
    dibujarTextoEspaciado (g, enMayusculas (utf8 (identidad::fabricante)) + utf8 ("  ·  ") + enMayusculas (identidad::direccionWebPie),
                           estilo.fuente (9.5f, 1), disposicion::pie, juce::Justification::centred, 0.2f);
}
