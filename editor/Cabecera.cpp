#include "editor/Cabecera.h"
#include "editor/Textos.h"
#include "plugin/Identidad.h"
#include "style/EstiloBrasko.h"

#include "BinaryData.h"

namespace
{
    juce::URL direccionFabricante() { return juce::URL ("https://" + juce::String (identidad::hostFabricante)); }
}

void EnlaceLogo::mouseUp (const juce::MouseEvent& e)
{
    if (e.mouseWasDraggedSinceMouseDown())
        return;

    abrir (direccionFabricante());
}

bool EnlaceLogo::keyPressed (const juce::KeyPress& tecla)
{
    if (! esPulsacion (tecla))
        return false;

    abrir (direccionFabricante());
    return true;
}

std::unique_ptr<juce::AccessibilityHandler> EnlaceLogo::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (
        *this, juce::AccessibilityRole::hyperlink,
        juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press,
                                                [this] { abrir (direccionFabricante()); }));
}

Cabecera::Cabecera (Procesador& procesador, const EstiloBrasko& estiloVentana)
    : estilo (estiloVentana),
      botonCompensar (procesador, disposicion::botonCompensar),
      botonTecho (procesador, disposicion::botonTecho)
{
    imagenLogo = juce::ImageCache::getFromMemory (BinaryData::logo_png, BinaryData::logo_pngSize);

    addAndMakeVisible (botonCompensar);
    addAndMakeVisible (botonTecho);

    // Last, so it lies over everything else in its corner.
    logo.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    logo.setTooltip (identidad::hostFabricante);
    logo.setTitle (identidad::hostFabricante);
    prepararParaTeclado (logo, disposicion::orden::logo);
    addAndMakeVisible (logo);
}

void Cabecera::resized()
{
    colocar (botonCompensar, disposicion::botonCompensar.area);
    colocar (botonTecho, disposicion::botonTecho.area);
    colocar (logo, disposicion::logo);
}

void Cabecera::pintar (juce::Graphics& g)
{
    if (imagenLogo.isValid())
    {
        const auto ancho = (float) imagenLogo.getWidth() * disposicion::altoLogo / (float) imagenLogo.getHeight();
        g.drawImage (imagenLogo, { disposicion::logoImagen.x, disposicion::logoImagen.y, ancho, disposicion::altoLogo },
                     juce::RectanglePlacement::centred);
    }

    g.setColour (colorOliva);
    dibujarTextoEspaciado (g, utf8 ("OVERSAMPLING x4  ·  FASE LINEAL"), estilo.fuente (9.5f, 1),
                           disposicion::tituloCabecera, juce::Justification::centredRight, 0.04f);
}
