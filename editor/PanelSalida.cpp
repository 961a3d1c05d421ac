#include "editor/PanelSalida.h"
#include "editor/Textos.h"
#include "plugin/Procesador.h"
#include "style/EstiloBrasko.h"

#include <cmath>

namespace
{
    class ValorLectura : public juce::AccessibilityTextValueInterface
    {
    public:
        explicit ValorLectura (std::function<juce::String()> v) : valor (std::move (v)) {}

        bool isReadOnly() const override { return true; }
        juce::String getCurrentValueAsString() const override { return valor(); }
        void setValueAsString (const juce::String&) override {}

    private:
        std::function<juce::String()> valor;
    };
}

LecturaAccesible::LecturaAccesible (const juce::String& titulo, std::function<juce::String()> v)
    : valor (std::move (v))
{
    setTitle (titulo);
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
}

std::unique_ptr<juce::AccessibilityHandler> LecturaAccesible::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (
        *this, juce::AccessibilityRole::staticText, juce::AccessibilityActions(),
        juce::AccessibilityHandler::Interfaces { std::make_unique<ValorLectura> (valor) });
}

// The meters' readings in dBFS, as the window writes them ("-6.0", "-∞") with the unit it
// leaves to the eye; the compensation's as it stands ("+1.5 dB", "OFF").
PanelSalida::PanelSalida (Procesador& p, const EstiloBrasko& estiloVentana)
    : procesador (p),
      estilo (estiloVentana),
      perillaMezcla (p, disposicion::perillaMezcla),
      perillaSalida (p, disposicion::perillaSalida),
      lecturaEntrada ("IN", [this] { return vista().entrada.lectura + " dB"; }),
      lecturaSalida ("OUT", [this] { return vista().salida.lectura + " dB"; }),
      lecturaCompensacion (utf8 ("COMPENSACIÓN"), [this] { return vista().compensacion; })
{
    for (auto* hijo : std::initializer_list<juce::Component*> { &perillaMezcla, &perillaSalida, &lecturaEntrada,
                                                                &lecturaSalida, &lecturaCompensacion })
        addAndMakeVisible (hijo);
}

void PanelSalida::resized()
{
    colocar (perillaMezcla, disposicion::perillaMezcla.area);
    colocar (perillaSalida, disposicion::perillaSalida.area);
    colocar (lecturaEntrada, disposicion::lecturaMedidor (disposicion::filaMedidor (0)).toNearestInt());
    colocar (lecturaSalida, disposicion::lecturaMedidor (disposicion::filaMedidor (1)).toNearestInt());
    colocar (lecturaCompensacion, disposicion::valorCompensacion.toNearestInt());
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
    const auto minimo = disposicion::dbMinimoMedidor;
    v.anchoBarra = (juce::jlimit (minimo, 0.0f, db) - minimo) * disposicion::pistaMedidor (0.0f).getWidth() / -minimo;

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
    v.mezcla = textoValor (Parametro::mezcla, procesador.valor (Parametro::mezcla));
    v.nivelSalida = textoValor (Parametro::salida, procesador.valor (Parametro::salida));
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
    g.setColour (colorTinta);
    g.fillRoundedRectangle (disposicion::panelMedidores, 14.0f);

    dibujarMedidor (g, disposicion::filaMedidor (0), "IN", v.entrada);
    dibujarMedidor (g, disposicion::filaMedidor (1), "OUT", v.salida);

    const auto regla = disposicion::reglaMedidores;

    if (regla.getEndX() > regla.getStartX())
    {
        g.setColour (colorBlanco.withAlpha (0.1f));
        g.drawHorizontalLine ((int) regla.getStartY(), regla.getStartX(), regla.getEndX());
    }

    g.setColour (colorPiedra);
    dibujarTextoEspaciado (g, utf8 ("COMPENSACIÓN"), estilo.fuente (9.5f, 1), disposicion::tituloCompensacion,
                           juce::Justification::centredLeft, 0.06f);

    g.setColour (v.compensacionActiva ? colorCrema : colorPiedra);
    g.setFont (estilo.fuente (12.0f, 1));
    g.drawText (v.compensacion, disposicion::valorCompensacion, juce::Justification::centredRight, true);
}

// One meter row around height fila: label, track, bar, readout.
void PanelSalida::dibujarMedidor (juce::Graphics& g, float fila, const juce::String& etiqueta, const VistaMedidor& medidor)
{
    g.setColour (colorPiedra);
    g.setFont (estilo.fuente (11.0f, 1));
    g.drawText (etiqueta, disposicion::etiquetaMedidor (fila), juce::Justification::centredLeft, true);

    const auto pista = disposicion::pistaMedidor (fila);
    const auto radio = pista.getHeight() / 2.0f;
    g.setColour (colorGrafito.brighter (0.1f));
    g.fillRoundedRectangle (pista, radio);

    const auto colorBarra = medidor.caliente ? colorRojo : colorAmarillo;

    if (medidor.anchoBarra > 1.0f)
    {
        const auto barra = pista.withWidth (medidor.anchoBarra);
        g.setColour (colorBarra.withAlpha (0.25f));
        g.fillRoundedRectangle (barra.expanded (1.5f), radio + 1.5f);
        g.setColour (colorBarra);
        g.fillRoundedRectangle (barra, radio);
    }

    g.setColour (medidor.caliente ? colorRojo : colorCrema);
    g.setFont (estilo.fuente (12.0f, 1));
    g.drawText (medidor.lectura, disposicion::lecturaMedidor (fila), juce::Justification::centredRight, true);
}
