#include "editor/MarcaFoco.h"
#include "editor/Disposicion.h"
#include "style/EstiloBrasko.h"

namespace
{
    // The ring's middle line round a control at area (in the ring's own coordinates): round
    // a knob's dark body (inside its track, clear of the captions above the small knobs),
    // round a button's pill (drawn one pixel inside its box, with round ends), round the
    // logo's box.
    juce::Path anilloPara (juce::Component& control, juce::Rectangle<float> area)
    {
        const auto fuera = disposicion::separacionMarca + disposicion::grosorMarca / 2.0f;
        juce::Path anillo;

        if (dynamic_cast<juce::Slider*> (&control) != nullptr)
        {
            const auto grande = (bool) control.getProperties()[EstiloBrasko::propiedadPerillaGrande];
            const auto radio = EstiloBrasko::radioCuerpoPerilla (grande, juce::jmin (area.getWidth(), area.getHeight())) + fuera;
            anillo.addEllipse (juce::Rectangle<float> (2.0f * radio, 2.0f * radio).withCentre (area.getCentre()));
        }
        else if (dynamic_cast<juce::Button*> (&control) != nullptr)
        {
            const auto pildora = area.reduced (1.0f).expanded (fuera);
            anillo.addRoundedRectangle (pildora, pildora.getHeight() / 2.0f);
        }
        else
        {
            anillo.addRoundedRectangle (area.expanded (fuera), 8.0f);
        }

        return anillo;
    }
}

MarcaFoco::MarcaFoco()
{
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
    setAccessible (false);
}

void MarcaFoco::seguir (juce::Component* control)
{
    auto* ventana = getParentComponent();

    if (control != rodeado.getComponent())
    {
        repintarParte (rodeado);
        repintarParte (control);
        rodeado = control;
    }

    if (control == nullptr || ventana == nullptr)
    {
        setVisible (false);
        return;
    }

    const auto area = ventana->getLocalArea (control, control->getLocalBounds()).toFloat();
    const auto margen = disposicion::separacionMarca + disposicion::grosorMarca + 1.0f;
    const auto caja = area.expanded (margen).getSmallestIntegerContainer();

    anillo = anilloPara (*control, area - caja.getPosition().toFloat());
    setBounds (caja);
    setVisible (true);
    repaint();
}

// The whole part of the window the control lies in, not just the ring's box: a repaint
// clipped inside a panel leaves its edge a shade off what the whole window paints (the
// anti-aliasing of the panel's translucent layers at the clip), while the parts' edges lie
// on the plain background.
void MarcaFoco::repintarParte (juce::Component* control)
{
    auto* ventana = getParentComponent();

    for (auto* c = control; c != nullptr && ventana != nullptr; c = c->getParentComponent())
        if (c->getParentComponent() == ventana)
        {
            ventana->repaint (c->getBounds());
            return;
        }
}

void MarcaFoco::paint (juce::Graphics& g)
{
    g.setColour (colorTinta);
    g.strokePath (anillo, juce::PathStrokeType (disposicion::grosorMarca));
}
