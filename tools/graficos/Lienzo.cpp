/*
 * Paints a chart into an in-memory image through the caller's drawing function and saves it as
 * PNG, with a panel frame and a value-to-pixel mapping for that function to use.
 */
#include "Lienzo.h"

namespace graficos
{
    bool dibujarPng (const juce::File& destino, int ancho, int alto,
                     const std::function<void (juce::Graphics&, const EstiloBrasko&)>& dibujar,
                     juce::String& error)
    {
        EstiloBrasko estilo;
        juce::Image imagen (juce::Image::ARGB, ancho, alto, true, juce::SoftwareImageType());

        {
            // The inner scope ends the graphics context before the image is encoded, so all
            // drawing has finished by then.
            juce::Graphics g (imagen);
            g.fillAll (colorTinta);
            dibujar (g, estilo);
        }

        // FileOutputStream appends to an existing file, so without this a new PNG would follow the
        // old one's bytes.
        destino.deleteFile();
        juce::FileOutputStream flujo (destino);

        if (! flujo.openedOk() || ! juce::PNGImageFormat().writeImageToStream (imagen, flujo))
        {
            error = "cannot write " + destino.getFullPathName();
            return false;
        }

        return true;
    }

    juce::Rectangle<float> marco (juce::Graphics& g, const EstiloBrasko& estilo, juce::Rectangle<float> panel,
                                  const juce::String& titulo)
    {
        g.setColour (colorGrafito);
        g.fillRoundedRectangle (panel, 12.0f);

        g.setColour (colorAmarillo);
        g.setFont (estilo.fuente (13.0f, 1));
        g.drawText (titulo, panel.withHeight (30.0f).reduced (16.0f, 0.0f), juce::Justification::centredLeft, true);

        return panel.withTrimmedTop (34.0f).reduced (16.0f, 12.0f);
    }

    float Escala::operator() (double v) const
    {
        // On a log scale v and both limits must be positive: 200 in 20 to 20000 gives f = 1/3.
        // Values outside the range are extrapolated, not clamped.
        const auto f = logaritmica ? (std::log (v) - std::log (desde)) / (std::log (hasta) - std::log (desde))
                                   : (v - desde) / (hasta - desde);
        return pixelDesde + (float) f * (pixelHasta - pixelDesde);
    }
}
