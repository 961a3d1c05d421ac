#include "app/AvisoAutonomo.h"

namespace
{
    juce::String utf8 (const char* texto) { return juce::String::fromUTF8 (texto); }

    constexpr float margen = 16.0f;
    constexpr float anchoBoton = 150.0f;
    constexpr float diametroPunto = 8.0f;
    constexpr float espaciadoTitulo = 0.12f;
}

AvisoAutonomo::AvisoAutonomo()
{
    setOpaque (true);
    setLookAndFeel (&estilo);

    // Drawn as the plug-in's selected pill: ink with yellow letters.
    botonAjustes.setButtonText ("AJUSTES DE AUDIO");
    botonAjustes.setToggleState (true, juce::dontSendNotification);
    botonAjustes.setClickingTogglesState (false);
    botonAjustes.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    botonAjustes.onClick = [this] { if (alPedirAjustes) alPedirAjustes(); };
    addAndMakeVisible (botonAjustes);

    setSize (860, alto);
    setVisible (false);
}

AvisoAutonomo::~AvisoAutonomo()
{
    setLookAndFeel (nullptr);
}

void AvisoAutonomo::mostrar (Motivo nuevo)
{
    motivo = nuevo;
    setVisible (motivo != Motivo::ninguno);
    repaint();
}

juce::String AvisoAutonomo::getTitulo() const
{
    switch (motivo)
    {
        case Motivo::sinDispositivo:    return "SIN SONIDO";
        case Motivo::entradaSilenciada: return "ENTRADA SILENCIADA";
        case Motivo::ninguno:           break;
    }

    return {};
}

juce::String AvisoAutonomo::getMensaje() const
{
    switch (motivo)
    {
        case Motivo::sinDispositivo:
            return utf8 ("No se pudo abrir ning\xc3\xban dispositivo de audio: elige uno en los ajustes.");
        case Motivo::entradaSilenciada:
            return utf8 ("Para evitar realimentaci\xc3\xb3n. Act\xc3\xadvala en los ajustes de audio.");
        case Motivo::ninguno:
            break;
    }

    return {};
}

juce::Font AvisoAutonomo::fuenteTitulo() const  { return estilo.fuente (11.0f, 2).withExtraKerningFactor (espaciadoTitulo); }
juce::Font AvisoAutonomo::fuenteMensaje() const { return estilo.fuente (13.0f, 0); }

juce::Rectangle<float> AvisoAutonomo::areaTitulo() const
{
    const auto x = margen + diametroPunto + 10.0f;
    return { x, 0.0f, fuenteTitulo().getStringWidthFloat (getTitulo()) + 1.0f, (float) getHeight() };
}

juce::Rectangle<float> AvisoAutonomo::areaMensaje() const
{
    const auto x = areaTitulo().getRight() + 14.0f;
    const auto fin = (float) getWidth() - margen - anchoBoton - 14.0f;
    return { x, 0.0f, juce::jmax (0.0f, fin - x), (float) getHeight() };
}

void AvisoAutonomo::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    g.fillAll (colorCrema);
    g.setColour (colorTinta.withAlpha (0.18f));
    g.fillRect (area.withTop (area.getBottom() - 1.0f));

    // Red when there is no sound at all, the plug-in's yellow for a muted input.
    const auto centroY = area.getCentreY();
    g.setColour (motivo == Motivo::sinDispositivo ? colorRojo : colorAmarillo.darker (0.25f));
    g.fillEllipse (margen, centroY - diametroPunto / 2.0f, diametroPunto, diametroPunto);

    g.setColour (colorTinta);
    g.setFont (fuenteTitulo());
    g.drawText (getTitulo(), areaTitulo(), juce::Justification::centredLeft, false);

    g.setColour (colorTinta.withAlpha (0.8f));
    g.setFont (fuenteMensaje());
    g.drawText (getMensaje(), areaMensaje(), juce::Justification::centredLeft, true);
}

void AvisoAutonomo::resized()
{
    botonAjustes.setBounds (getLocalBounds().removeFromRight ((int) (anchoBoton + margen))
                                            .withTrimmedRight ((int) margen)
                                            .withSizeKeepingCentre ((int) anchoBoton, 26));
}
