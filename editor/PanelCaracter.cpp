#include "editor/PanelCaracter.h"
#include "editor/Textos.h"
#include "engine/Saturacion.h"
#include "plugin/Procesador.h"
#include "style/EstiloBrasko.h"

PanelCaracter::PanelCaracter (Procesador& p, const EstiloBrasko& estiloVentana)
    : procesador (p),
      estilo (estiloVentana),
      perillaCaracter (p, disposicion::perillaCaracter)
{
    addAndMakeVisible (perillaCaracter);

    for (size_t i = 0; i < botonesCaracter.size(); ++i)
    {
        auto& boton = botonesCaracter[i];
        boton.setButtonText (utf8 (nombresCaracter[i]));
        boton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        boton.onClick = [this, valor = valoresCaracter[i]] { elegirCaracter (valor); };
        prepararParaTeclado (boton, disposicion::ordenBotonCaracter ((int) i));
        addAndMakeVisible (boton);
    }
}

void PanelCaracter::resized()
{
    colocar (perillaCaracter, disposicion::perillaCaracter.area);

    for (int i = 0; i < (int) botonesCaracter.size(); ++i)
        colocar (botonesCaracter[(size_t) i], disposicion::botonCaracter (i));
}

void PanelCaracter::marcarBoton (float caracter)
{
    const auto nombre = etiquetaCaracter (caracter);

    for (auto& boton : botonesCaracter)
        boton.setToggleState (boton.getButtonText() == nombre, juce::dontSendNotification);
}

// One complete host gesture with a single value; the knob follows on the editor's next tick.
void PanelCaracter::elegirCaracter (float valor)
{
    auto* parametro = procesador.parametros.getParameter (idDe (Parametro::caracter));

    if (parametro == nullptr)
        return;

    parametro->beginChangeGesture();
    parametro->setValueNotifyingHost (parametro->convertTo0to1 (valor));
    parametro->endChangeGesture();
}

void PanelCaracter::pintar (juce::Graphics& g)
{
    dibujarPanel (g, disposicion::panelCaracter, 20.0f);

    g.setColour (colorOliva);
    dibujarTextoEspaciado (g, utf8 (definicion (Parametro::caracter).titulo), estilo.fuente (10.0f, 1),
                           disposicion::tituloCaracter, juce::Justification::centredLeft, 0.14f);

    const auto caracter = procesador.valor (Parametro::caracter);

    g.setColour (colorTinta);
    g.setFont (estilo.fuente (24.0f, 2));
    g.drawText (etiquetaCaracter (caracter), disposicion::nombreCaracter, juce::Justification::centredLeft, true);

    g.setColour (colorOliva);
    g.setFont (estilo.fuente (11.0f, 0));
    g.drawText (textoValor (Parametro::caracter, caracter), disposicion::valorCaracter,
                juce::Justification::centredLeft, true);

    dibujarCurva (g);
}

// The curve over inputs from -1 to +1 at the parameters' own values (not the engine's
// ramps), so it follows a knob at once.
void PanelCaracter::dibujarCurva (juce::Graphics& g)
{
    const auto caja = disposicion::cajaCurva;
    g.setColour (colorTinta);
    g.fillRoundedRectangle (caja, 12.0f);

    const auto trazado = caja.reduced (12.0f, 16.0f);
    const float izquierda = trazado.getX(), ancho = trazado.getWidth(), arriba = trazado.getY(), alto = trazado.getHeight();
    const float medio = arriba + alto * 0.5f;

    g.setColour (colorBlanco.withAlpha (0.08f));
    g.drawHorizontalLine ((int) medio, izquierda, izquierda + ancho);

    const float guiones[] = { 4.0f, 4.0f };
    g.setColour (colorBlanco.withAlpha (0.28f));
    g.drawDashedLine ({ izquierda, arriba + alto, izquierda + ancho, arriba }, guiones, 2, 1.0f);

    const auto ganancia = juce::Decibels::decibelsToGain (procesador.valor (Parametro::drive));
    const auto caracter = procesador.valor (Parametro::caracter) / 100.0f;

    juce::Path curva;

    for (int i = 0; i <= 200; ++i)
    {
        const auto u = 2.0f * (float) i / 200.0f - 1.0f;
        const auto y = juce::jlimit (-1.08f, 1.08f, saturar (u * ganancia, caracter));
        const juce::Point<float> punto (izquierda + (u + 1.0f) * 0.5f * ancho, medio - y * alto * 0.5f);

        if (i == 0)
            curva.startNewSubPath (punto);
        else
            curva.lineTo (punto);
    }

    g.setColour (colorAmarillo.withAlpha (0.2f));
    g.strokePath (curva, juce::PathStrokeType (6.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (colorAmarillo);
    g.strokePath (curva, juce::PathStrokeType (2.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
