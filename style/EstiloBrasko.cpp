#include "style/EstiloBrasko.h"

#include "BinaryData.h"

#if JUCE_WINDOWS
 #include "style/MetricasFuente.h"
#endif

namespace
{
    juce::Typeface::Ptr tipoDelSistema (const char* datos, int tamano)
    {
       #if JUCE_WINDOWS
        // GDI would size and place the text by the font's Windows metrics: it gets a
        // copy whose Windows metrics are the hhea ones FreeType uses on Linux, so every
        // text has the same size and position on both.
        const auto conMetricasDeLinux = metricasFuente::conMetricasWindowsDeHhea (datos, (size_t) tamano);

        if (! conMetricasDeLinux.isEmpty())
            return juce::Typeface::createSystemTypefaceFor (conMetricasDeLinux.getData(), conMetricasDeLinux.getSize());
       #endif

        return juce::Typeface::createSystemTypefaceFor (datos, (size_t) tamano);
    }

    // FreeType hands back a typeface even for data it cannot read; such a typeface
    // has no family name, and a font on it would draw nothing.
    juce::Typeface::Ptr crearTipo (const char* datos, int tamano)
    {
        auto tipo = tipoDelSistema (datos, tamano);

        if (tipo == nullptr || tipo->getName().isEmpty())
            return nullptr;

        return tipo;
    }

    juce::Point<float> puntoEnAngulo (float cx, float cy, float radio, float angulo)
    {
        return { cx + radio * std::sin (angulo), cy - radio * std::cos (angulo) };
    }

    void trazarArco (juce::Graphics& g, float cx, float cy, float radio, float desde, float hasta,
                     float grosor)
    {
        juce::Path arco;
        arco.addCentredArc (cx, cy, radio, radio, 0.0f, desde, hasta, true);
        g.strokePath (arco, juce::PathStrokeType (grosor, juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded));
    }

    void disco (juce::Graphics& g, juce::Point<float> centro, float diametro)
    {
        g.fillEllipse (centro.x - diametro / 2.0f, centro.y - diametro / 2.0f, diametro, diametro);
    }

    void cuerpoPerilla (juce::Graphics& g, float cx, float cy, float radio)
    {
        g.setGradientFill (juce::ColourGradient (colorGrafito, cx, cy - radio,
                                                 colorTinta, cx, cy + radio, false));
        g.fillEllipse (cx - radio, cy - radio, 2.0f * radio, 2.0f * radio);
    }
}

EstiloBrasko::EstiloBrasko()
    : tipoMedium (crearTipo (BinaryData::PlusJakartaSansMedium_ttf, BinaryData::PlusJakartaSansMedium_ttfSize)),
      tipoBold (crearTipo (BinaryData::PlusJakartaSansBold_ttf, BinaryData::PlusJakartaSansBold_ttfSize)),
      tipoExtraBold (crearTipo (BinaryData::PlusJakartaSansExtraBold_ttf, BinaryData::PlusJakartaSansExtraBold_ttfSize))
{
    setColour (juce::TooltipWindow::backgroundColourId, colorTinta);
    setColour (juce::TooltipWindow::textColourId, colorCrema);
}

EstiloBrasko::~EstiloBrasko()
{
    tipoExtraBold = nullptr;
    tipoBold = nullptr;
    tipoMedium = nullptr;
}

juce::Font EstiloBrasko::fuente (float altura, int peso) const
{
    const auto& tipo = peso == 0 ? tipoMedium : (peso == 1 ? tipoBold : tipoExtraBold);

    if (tipo == nullptr)
        return juce::Font (altura);

    return juce::Font (tipo).withHeight (altura);
}

float EstiloBrasko::radioCuerpoPerilla (bool grande, float lado)
{
    return grande ? lado / 2.0f - 6.0f : (lado / 2.0f - 4.0f) - 9.0f;
}

//==============================================================================
void EstiloBrasko::drawRotarySlider (juce::Graphics& g, int x, int y, int ancho, int alto, float posicion,
                                     float anguloInicio, float anguloFin, juce::Slider& perilla)
{
    const juce::Rectangle<float> area ((float) x, (float) y, (float) ancho, (float) alto);

    if (perilla.getProperties()[propiedadPerillaGrande])
        dibujarPerillaDrive (g, area, posicion, anguloInicio, anguloFin, perilla);
    else
        dibujarPerillaPequena (g, area, posicion, anguloInicio, anguloFin, perilla);
}

void EstiloBrasko::dibujarPerillaDrive (juce::Graphics& g, juce::Rectangle<float> area, float posicion,
                                        float anguloInicio, float anguloFin, juce::Slider& perilla)
{
    const auto cx = area.getX() + area.getWidth() / 2.0f;
    const auto cy = area.getY() + area.getHeight() / 2.0f;
    const auto r = radioCuerpoPerilla (true, juce::jmin (area.getWidth(), area.getHeight()));
    const auto radioArco = 0.8f * r;
    const auto anguloValor = anguloInicio + posicion * (anguloFin - anguloInicio);

    g.setColour (colorSombra.withAlpha (0.16f));
    g.fillEllipse (cx - r, cy - r + 6.0f, 2.0f * r, 2.0f * r);

    cuerpoPerilla (g, cx, cy, r);

    g.setColour (colorGrafito.brighter (0.15f));
    trazarArco (g, cx, cy, radioArco, anguloInicio, anguloFin, 13.0f);

    if (anguloValor > anguloInicio + 0.01f)
    {
        g.setColour (colorAmarillo.withAlpha (0.18f));
        trazarArco (g, cx, cy, radioArco, anguloInicio, anguloValor, 24.0f);
        g.setColour (colorAmarillo);
        trazarArco (g, cx, cy, radioArco, anguloInicio, anguloValor, 13.0f);
    }

    g.setColour (colorPiedra.withAlpha (0.8f));

    for (int i = 0; i <= 6; ++i)
    {
        const auto a = anguloInicio + ((float) i / 6.0f) * (anguloFin - anguloInicio);
        g.drawLine ({ puntoEnAngulo (cx, cy, 0.58f * r, a), puntoEnAngulo (cx, cy, 0.64f * r, a) }, 2.0f);
    }

    const auto puntero = puntoEnAngulo (cx, cy, radioArco, anguloValor);
    g.setColour (colorAmarillo.withAlpha (0.45f));
    disco (g, puntero, 26.0f);
    g.setColour (colorBlanco);
    disco (g, puntero, 15.0f);

    g.setColour (colorPiedra);
    g.setFont (fuente (11.0f, 1).withExtraKerningFactor (0.2f));
    g.drawText (perilla.getProperties()[propiedadTitulo].toString(), juce::Rectangle<float> (cx - 60.0f, cy - 0.46f * r, 120.0f, 16.0f),
                juce::Justification::centred, false);

    g.setColour (colorBlanco);
    g.setFont (fuente (46.0f, 2));
    g.drawText (juce::String (perilla.getValue(), 1), juce::Rectangle<float> (cx - 100.0f, cy - 30.0f, 200.0f, 56.0f),
                juce::Justification::centred, true);

    g.setColour (colorAmarillo);
    g.setFont (fuente (14.0f, 1));
    g.drawText (perilla.getProperties()[propiedadUnidad].toString(), juce::Rectangle<float> (cx - 40.0f, cy + 0.27f * r, 80.0f, 18.0f),
                juce::Justification::centred, true);
}

void EstiloBrasko::dibujarPerillaPequena (juce::Graphics& g, juce::Rectangle<float> area, float posicion,
                                          float anguloInicio, float anguloFin, juce::Slider& perilla)
{
    const auto cx = area.getX() + area.getWidth() / 2.0f;
    const auto cy = area.getY() + area.getHeight() / 2.0f;
    const auto r = juce::jmin (area.getWidth(), area.getHeight()) / 2.0f - 4.0f;
    const auto anguloValor = anguloInicio + posicion * (anguloFin - anguloInicio);

    g.setColour (colorBlanco.withAlpha (0.45f));
    trazarArco (g, cx, cy, r, anguloInicio, anguloFin, 6.0f);

    // A level that can go either way (the output level) grows its arc from 0, not from
    // the minimum.
    auto origen = anguloInicio;

    if (const auto* valorOrigen = perilla.getProperties().getVarPointer (propiedadOrigenArco))
        origen = anguloInicio + (float) perilla.valueToProportionOfLength ((double) *valorOrigen) * (anguloFin - anguloInicio);

    if (std::abs (anguloValor - origen) > 0.01f)
    {
        g.setColour (colorTinta);
        trazarArco (g, cx, cy, r, juce::jmin (anguloValor, origen), juce::jmax (anguloValor, origen), 6.0f);
    }

    const auto rk = radioCuerpoPerilla (false, juce::jmin (area.getWidth(), area.getHeight()));
    g.setColour (colorSombra.withAlpha (0.18f));
    g.fillEllipse (cx - rk, cy - rk + 3.0f, 2.0f * rk, 2.0f * rk);
    cuerpoPerilla (g, cx, cy, rk);

    const auto puntero = puntoEnAngulo (cx, cy, 0.68f * rk, anguloValor);
    g.setColour (colorAmarillo.withAlpha (0.35f));
    disco (g, puntero, 9.0f);
    g.setColour (colorAmarillo);
    disco (g, puntero, 5.5f);
}

//==============================================================================
void EstiloBrasko::drawButtonBackground (juce::Graphics& g, juce::Button& boton, const juce::Colour&,
                                         bool resaltado, bool)
{
    const juce::Rectangle<float> area (1.0f, 1.0f, (float) juce::jmax (0, boton.getWidth() - 2),
                                       (float) juce::jmax (0, boton.getHeight() - 2));
    const auto esquina = area.getHeight() / 2.0f;

    if (boton.getToggleState())
    {
        g.setColour (colorTinta);
        g.fillRoundedRectangle (area, esquina);
        return;
    }

    g.setColour (colorBlanco.withAlpha (resaltado ? 0.62f : 0.48f));
    g.fillRoundedRectangle (area, esquina);
    g.setColour (colorBlanco.withAlpha (0.8f));
    g.drawRoundedRectangle (area.reduced (0.5f), esquina, 1.2f);
}

void EstiloBrasko::drawButtonText (juce::Graphics& g, juce::TextButton& boton, bool, bool)
{
    g.setColour (boton.getToggleState() ? colorAmarillo : colorTinta);
    g.setFont (fuente (11.0f, 1));
    g.drawText (boton.getButtonText(), juce::Rectangle<float> ((float) boton.getWidth(), (float) boton.getHeight()),
                juce::Justification::centred, true);
}

void EstiloBrasko::drawToggleButton (juce::Graphics& g, juce::ToggleButton& boton, bool resaltado, bool)
{
    const auto w = (float) juce::jmax (0, boton.getWidth() - 2);
    const auto h = (float) juce::jmax (0, boton.getHeight() - 2);
    const juce::Rectangle<float> area (1.0f, 1.0f, w, h);
    const auto r = h / 2.0f;
    const auto centroY = r + 1.0f;

    juce::Colour colorPunto, colorTexto;

    if (boton.getToggleState())
    {
        g.setColour (colorSombra.withAlpha (0.12f));
        g.fillRoundedRectangle (1.0f, 3.0f, w, h, r);
        g.setColour (colorTinta);
        g.fillRoundedRectangle (area, r);
        g.setColour (colorAmarillo.withAlpha (0.35f));
        g.fillEllipse (16.0f, centroY - 7.0f, 14.0f, 14.0f);
        colorPunto = colorAmarillo;
        colorTexto = colorAmarillo;
    }
    else
    {
        g.setColour (colorBlanco.withAlpha (resaltado ? 0.5f : 0.38f));
        g.fillRoundedRectangle (area, r);
        g.setColour (colorBlanco.withAlpha (0.7f));
        g.drawRoundedRectangle (area.reduced (0.5f), r, 1.2f);
        colorPunto = colorPiedra;
        colorTexto = colorTinta;
    }

    g.setColour (colorPunto);
    g.fillEllipse (19.5f, centroY - 3.5f, 7.0f, 7.0f);

    g.setColour (colorTexto);
    g.setFont (fuente (11.5f, 2));
    const auto anchoTexto = juce::jmax (0.0f, juce::jmax (0.0f, w + 1.0f - 31.0f) - 8.0f);
    g.drawText (boton.getButtonText(), juce::Rectangle<float> (31.0f, 1.0f, anchoTexto, h),
                juce::Justification::centred, true);
}

//==============================================================================
juce::Rectangle<int> EstiloBrasko::getTooltipBounds (const juce::String& texto, juce::Point<int> puntero,
                                                     juce::Rectangle<int> areaPadre)
{
    const auto anchoTexto = fuente (12.0f, 0).getStringWidthFloat (texto);
    const auto w = juce::jmin ((int) anchoTexto + 24, 300);
    const auto lineas = (int) std::ceil (anchoTexto / (float) juce::jmax (w - 20, 1));
    const auto h = juce::jmax (lineas, 1) * 16 + 14;

    // Always below and to the right of the pointer, then pushed back inside.
    return juce::Rectangle<int> (puntero.x + 12, puntero.y + 16, w, h).constrainedWithin (areaPadre);
}

void EstiloBrasko::drawTooltip (juce::Graphics& g, const juce::String& texto, int ancho, int alto)
{
    g.setColour (colorTinta);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) ancho, (float) alto, 8.0f);

    g.setColour (colorCrema);
    g.setFont (fuente (12.0f, 0));
    g.drawFittedText (texto, juce::Rectangle<int> (10, 6, juce::jmax (0, ancho - 20), juce::jmax (0, alto - 12)),
                      juce::Justification::centredLeft, 3);
}
