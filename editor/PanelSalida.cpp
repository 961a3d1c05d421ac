#include "editor/PanelSalida.h"
#include "editor/Textos.h"
#include "plugin/Procesador.h"
#include "style/EstiloBrasko.h"

#include <cmath>

PanelSalida::PanelSalida (Procesador& p, const EstiloBrasko& estiloVentana)
    : procesador (p),
      estilo (estiloVentana),
      perillaMezcla (p, disposicion::perillaMezcla),
      perillaSalida (p, disposicion::perillaSalida)
{
    addAndMakeVisible (perillaMezcla);
    addAndMakeVisible (perillaSalida);
}

void PanelSalida::resized()
{
    colocar (perillaMezcla, disposicion::perillaMezcla.area);
    colocar (perillaSalida, disposicion::perillaSalida.area);
}

// A decaying reading below the meters' range, or silence, costs nothing: what the panel
// draws is worked out only when what it is drawn from moved, and it is repainted only
// when that changed.
void PanelSalida::refrescar (const LecturasVentana& nuevas, bool redibujando)
{
    lecturas = nuevas;

    if (redibujando)
    {
        ultimaVista = vista();
        return;
    }

    const std::array<float, 5> entradas { lecturas.entrada, lecturas.salida, lecturas.compensacionDb,
                                          procesador.valor (Parametro::mezcla), procesador.valor (Parametro::salida) };
    if (entradas == ultimasEntradas)
        return;

    ultimasEntradas = entradas;
    const auto ahora = vista();

    if (ahora != ultimaVista)
    {
        ultimaVista = ahora;
        repintar (disposicion::panelDerecho);
    }
}

PanelSalida::VistaMedidor PanelSalida::vistaMedidor (float nivel, bool esSalida)
{
    VistaMedidor v;
    const auto db = nivel > 0.0f ? juce::jmax (-60.0f, 20.0f * std::log10 (nivel)) : -60.0f;
    v.anchoBarra = (juce::jlimit (-48.0f, 0.0f, db) + 48.0f) * 96.0f / 48.0f;

    // About -1 dBFS at the output: close enough to the ceiling to warn.
    v.caliente = esSalida && nivel >= 0.89f;
    v.lectura = nivel < 0.001f ? utf8 ("-∞") : juce::String (juce::jmax (-100.0f, 20.0f * std::log10 (nivel)), 1);
    return v;
}

PanelSalida::Vista PanelSalida::vista() const
{
    Vista v;
    v.entrada = vistaMedidor (lecturas.entrada, false);
    v.salida = vistaMedidor (lecturas.salida, true);
    v.compensacionActiva = procesador.valor (Parametro::compensar) > 0.5f;
    v.compensacion = v.compensacionActiva
                         ? (lecturas.compensacionDb >= 0.0f ? "+" : "") + juce::String (lecturas.compensacionDb, 1) + " dB"
                         : juce::String ("OFF");
    v.mezcla = juce::String (juce::roundToInt (procesador.valor (Parametro::mezcla))) + " %";
    v.nivelSalida = juce::String (procesador.valor (Parametro::salida), 1) + " dB";
    return v;
}

void PanelSalida::pintar (juce::Graphics& g)
{
    dibujarPanel (g, disposicion::panelDerecho, 20.0f);

    g.setColour (colorOliva);
    const auto titulo = estilo.fuente (10.0f, 1);
    dibujarTextoEspaciado (g, utf8 (definicion (Parametro::mezcla).titulo), titulo, disposicion::tituloMezcla,
                           juce::Justification::centred, 0.14f);
    dibujarTextoEspaciado (g, utf8 (definicion (Parametro::salida).titulo), titulo, disposicion::tituloSalida,
                           juce::Justification::centred, 0.14f);

    const auto v = vista();

    g.setColour (colorTinta);
    g.setFont (estilo.fuente (13.5f, 2));
    g.drawText (v.mezcla, disposicion::valorMezcla, juce::Justification::centred, true);
    g.drawText (v.nivelSalida, disposicion::valorSalida, juce::Justification::centred, true);

    dibujarMedidores (g, v);
}

void PanelSalida::dibujarMedidores (juce::Graphics& g, const Vista& v)
{
    const auto b = disposicion::panelMedidores;

    g.setColour (colorTinta);
    g.fillRoundedRectangle (b, 14.0f);

    dibujarMedidor (g, b.getY() + 25.0f, "IN", v.entrada);
    dibujarMedidor (g, b.getY() + 55.0f, "OUT", v.salida);

    const auto izquierda = b.getX() + 20.0f;
    const auto derecha = b.getRight() - 18.0f;

    if (derecha > izquierda)
    {
        g.setColour (colorBlanco.withAlpha (0.1f));
        g.drawHorizontalLine ((int) (b.getY() + 76.0f), izquierda, derecha);
    }

    g.setColour (colorPiedra);
    dibujarTextoEspaciado (g, utf8 ("COMPENSACIÓN"), estilo.fuente (9.5f, 1),
                           { b.getX() + 20.0f, b.getY() + 84.0f, 120.0f, 16.0f }, juce::Justification::centredLeft, 0.06f);

    g.setColour (v.compensacionActiva ? colorCrema : colorPiedra);
    g.setFont (estilo.fuente (12.0f, 1));
    g.drawText (v.compensacion, juce::Rectangle<float> (b.getRight() - 84.0f, b.getY() + 84.0f, 66.0f, 16.0f),
                juce::Justification::centredRight, true);
}

// One meter row around height y: label, track, bar from -48 to 0 dBFS, readout.
void PanelSalida::dibujarMedidor (juce::Graphics& g, float y, const juce::String& etiqueta, const VistaMedidor& medidor)
{
    const auto b = disposicion::panelMedidores;

    g.setColour (colorPiedra);
    g.setFont (estilo.fuente (11.0f, 1));
    g.drawText (etiqueta, juce::Rectangle<float> (b.getX() + 20.0f, y - 8.0f, 40.0f, 16.0f),
                juce::Justification::centredLeft, true);

    const auto tx = b.getX() + 68.0f;
    const auto ty = y - 4.5f;
    g.setColour (colorGrafito.brighter (0.1f));
    g.fillRoundedRectangle (tx, ty, 96.0f, 9.0f, 4.5f);

    const auto colorBarra = medidor.caliente ? colorRojo : colorAmarillo;

    if (medidor.anchoBarra > 1.0f)
    {
        g.setColour (colorBarra.withAlpha (0.25f));
        g.fillRoundedRectangle (tx - 1.5f, ty - 1.5f, medidor.anchoBarra + 3.0f, 12.0f, 6.0f);
        g.setColour (colorBarra);
        g.fillRoundedRectangle (tx, ty, medidor.anchoBarra, 9.0f, 4.5f);
    }

    g.setColour (medidor.caliente ? colorRojo : colorCrema);
    g.setFont (estilo.fuente (12.0f, 1));
    g.drawText (medidor.lectura, juce::Rectangle<float> (b.getRight() - 64.0f, y - 8.0f, 46.0f, 16.0f),
                juce::Justification::centredRight, true);
}
