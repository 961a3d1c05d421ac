#include "editor/Zona.h"
#include "style/Paleta.h"

Zona::Zona()
{
    // Only its controls take the mouse; the part itself lets clicks and tooltips through.
    setInterceptsMouseClicks (false, true);
}

void Zona::paint (juce::Graphics& g)
{
    g.setOrigin (-getPosition());
    pintar (g);
}

void Zona::colocar (juce::Component& hijo, juce::Rectangle<int> areaEnVentana)
{
    hijo.setBounds (areaEnVentana - getPosition());
}

void Zona::repintar (juce::Rectangle<float> areaEnVentana)
{
    repaint (areaEnVentana.toNearestInt() - getPosition());
}

void dibujarPanel (juce::Graphics& g, juce::Rectangle<float> area, float radio)
{
    g.setColour (colorSombra.withAlpha (0.05f));
    g.fillRoundedRectangle (area.translated (0.0f, 4.0f), radio);

    g.setColour (colorBlanco.withAlpha (0.3f));
    g.fillRoundedRectangle (area, radio);

    const juce::Rectangle<float> borde (area.getX() + 0.6f, area.getY() + 0.6f,
                                        juce::jmax (0.0f, area.getWidth() - 1.2f),
                                        juce::jmax (0.0f, area.getHeight() - 1.2f));
    g.setColour (colorBlanco.withAlpha (0.6f));
    g.drawRoundedRectangle (borde, radio, 1.2f);
}

void dibujarTextoEspaciado (juce::Graphics& g, const juce::String& texto, const juce::Font& fuente,
                            juce::Rectangle<float> area, juce::Justification justificacion, float espaciado)
{
    g.setFont (fuente.withExtraKerningFactor (espaciado));
    g.drawText (texto, area, justificacion, false);
}
