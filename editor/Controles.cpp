#include "editor/Controles.h"
#include "editor/Textos.h"
#include "plugin/Procesador.h"
#include "style/EstiloBrasko.h"

namespace
{
    constexpr float anguloInicio = 3.926991f;   // 1.25 pi: lower left
    constexpr float anguloFin = 8.63938f;       // 2.75 pi: lower right, clockwise over the top
}

// A double-click (or Alt-click) returns the knob to its parameter's default.
Perilla::Perilla (Procesador& procesador, const disposicion::Perilla& ubicacion)
{
    const auto& parametro = definicion (ubicacion.parametro);

    setComponentID (parametro.id);
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setRotaryParameters (anguloInicio, anguloFin, true);
    setMouseDragSensitivity (ubicacion.arrastre);
    setTooltip (utf8 (parametro.ayuda));
    setMouseCursor (juce::MouseCursor::PointingHandCursor);

    auto& propiedades = getProperties();
    propiedades.set (EstiloBrasko::propiedadPerillaGrande, ubicacion.grande);
    propiedades.set (EstiloBrasko::propiedadTitulo, utf8 (parametro.titulo));
    propiedades.set (EstiloBrasko::propiedadUnidad, utf8 (parametro.unidad));
    if (ubicacion.desdeCero)
        propiedades.set (EstiloBrasko::propiedadOrigenArco, 0.0);

    adjunto = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (procesador.parametros,
                                                                                      parametro.id, *this);

    if (auto* enArbol = procesador.parametros.getParameter (parametro.id))
        setDoubleClickReturnValue (true, enArbol->convertFrom0to1 (enArbol->getDefaultValue()));
}

Interruptor::Interruptor (Procesador& procesador, const disposicion::Interruptor& ubicacion)
    : juce::ToggleButton (utf8 (definicion (ubicacion.parametro).titulo))
{
    const auto& parametro = definicion (ubicacion.parametro);
    setTooltip (utf8 (parametro.ayuda));
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    adjunto = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (procesador.parametros,
                                                                                      parametro.id, *this);
}
