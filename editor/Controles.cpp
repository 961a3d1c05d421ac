#include "editor/Controles.h"
#include "editor/Textos.h"
#include "plugin/Procesador.h"
#include "style/EstiloBrasko.h"

#include <string_view>

namespace
{
    constexpr float anguloInicio = 3.926991f;   // 1.25 pi: lower left
    constexpr float anguloFin = 8.63938f;       // 2.75 pi: lower right, clockwise over the top
}

namespace
{
    juce::RangedAudioParameter& buscarParametro (Procesador& procesador, Parametro p)
    {
        auto* parametro = procesador.parametros.getParameter (definicion (p).id);
        jassert (parametro != nullptr);
        return *parametro;
    }

    bool conModificador (const juce::ModifierKeys& m)
    {
        return m.isCtrlDown() || m.isAltDown() || m.isCommandDown();
    }

    // Sets a value as one whole gesture, as a host expects of a single change.
    void gestoCompleto (juce::RangedAudioParameter& parametro, float normalizado)
    {
        parametro.beginChangeGesture();
        parametro.setValueNotifyingHost (normalizado);
        parametro.endChangeGesture();
    }
}

// Levels move by half a decibel, a tenth with Shift, 3 dB a page; the shares by 5 %, 1 %
// with Shift, 20 % a page. The fine steps are the parameters' own.
PasosTeclado pasosTeclado (Parametro p)
{
    if (definicion (p).unidad == std::string_view ("dB"))
        return { 0.5, 0.1, 3.0 };

    return { 5.0, 1.0, 20.0 };
}

void prepararParaTeclado (juce::Component& control, int ordenTeclado)
{
    control.setWantsKeyboardFocus (true);
    control.setMouseClickGrabsKeyboardFocus (false);
    control.setExplicitFocusOrder (ordenTeclado);
}

bool esPulsacion (const juce::KeyPress& tecla)
{
    return ! conModificador (tecla.getModifiers())
        && (tecla.isKeyCode (juce::KeyPress::spaceKey) || tecla.isKeyCode (juce::KeyPress::returnKey));
}

// A double-click (or Alt-click) returns the knob to its parameter's default.
Perilla::Perilla (Procesador& procesador, const disposicion::Perilla& ubicacion)
    : parametro (buscarParametro (procesador, ubicacion.parametro)),
      pasos (pasosTeclado (ubicacion.parametro))
{
    const auto& definida = definicion (ubicacion.parametro);

    setComponentID (definida.id);
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setRotaryParameters (anguloInicio, anguloFin, true);
    setMouseDragSensitivity (ubicacion.arrastre);
    setTooltip (utf8 (definida.ayuda));
    setMouseCursor (juce::MouseCursor::PointingHandCursor);

    // What a screen reader announces: the caption the window paints, the tooltip's help.
    setTitle (utf8 (definida.titulo));
    setHelpText (utf8 (definida.ayuda));

    auto& propiedades = getProperties();
    propiedades.set (EstiloBrasko::propiedadPerillaGrande, ubicacion.grande);
    propiedades.set (EstiloBrasko::propiedadTitulo, utf8 (definida.titulo));
    propiedades.set (EstiloBrasko::propiedadUnidad, utf8 (definida.unidad));
    if (ubicacion.desdeCero)
        propiedades.set (EstiloBrasko::propiedadOrigenArco, 0.0);

    adoptarRango (ubicacion.parametro);
    setDoubleClickReturnValue (true, parametro.convertFrom0to1 (parametro.getDefaultValue()));
    prepararParaTeclado (*this, ubicacion.ordenTeclado);
    sincronizar();
    addListener (this);
}

Perilla::~Perilla()
{
    removeListener (this);
}

// The knob moves over the parameter's own range, skew and step; its value's text is the
// window's ("12.0 dB"), and it reads the numbers a screen reader user types.
void Perilla::adoptarRango (Parametro id)
{
    auto& p = parametro;
    textFromValueFunction = [id] (double valor) { return textoValor (id, valor); };
    valueFromTextFunction = [&p] (const juce::String& texto) { return (double) p.convertFrom0to1 (p.getValueForText (texto)); };

    const auto rango = parametro.getNormalisableRange();
    juce::NormalisableRange<double> propio { (double) rango.start, (double) rango.end,
        [rango] (double, double, double normal) { return (double) rango.convertFrom0to1 ((float) normal); },
        [rango] (double, double, double valor) { return (double) rango.convertTo0to1 ((float) valor); },
        [rango] (double, double, double valor) { return (double) rango.snapToLegalValue ((float) valor); } };
    propio.interval = rango.interval;
    propio.skew = rango.skew;
    propio.symmetricSkew = rango.symmetricSkew;
    setNormalisableRange (propio);
}

// The new value goes the way every change that is not a drag goes: one gesture of its own
// (sliderValueChanged). A key that would take the knob past its end is still the knob's.
bool Perilla::keyPressed (const juce::KeyPress& tecla)
{
    if (conModificador (tecla.getModifiers()))
        return false;

    const auto codigo = tecla.getKeyCode();

    if (codigo == juce::KeyPress::homeKey)
    {
        setValue (getDoubleClickReturnValue(), juce::sendNotificationSync);
        return true;
    }

    const auto flecha = tecla.getModifiers().isShiftDown() ? pasos.fino : pasos.flecha;
    double cambio = 0.0;

    if (codigo == juce::KeyPress::upKey || codigo == juce::KeyPress::rightKey)         cambio = flecha;
    else if (codigo == juce::KeyPress::downKey || codigo == juce::KeyPress::leftKey)   cambio = -flecha;
    else if (codigo == juce::KeyPress::pageUpKey)                                      cambio = pasos.pagina;
    else if (codigo == juce::KeyPress::pageDownKey)                                    cambio = -pasos.pagina;
    else                                                                               return false;

    setValue (getValue() + cambio, juce::sendNotificationSync);
    return true;
}

void Perilla::sincronizar()
{
    const auto normal = parametro.getValue();
    if (normal == ultimoVisto)
        return;

    ultimoVisto = normal;
    const juce::ScopedValueSetter<bool> ignorar (ignorarCambios, true);
    setValue (parametro.convertFrom0to1 (normal), juce::sendNotificationSync);
}

// A drag is one gesture; any other change (a double-click's reset, a screen reader
// setting the value) is a gesture of its own.
void Perilla::sliderValueChanged (juce::Slider*)
{
    if (ignorarCambios)
        return;

    const auto normal = parametro.convertTo0to1 ((float) getValue());
    if (normal == parametro.getValue())
        return;

    ultimoVisto = normal;
    if (arrastrando)
        parametro.setValueNotifyingHost (normal);
    else
        gestoCompleto (parametro, normal);
}

void Perilla::sliderDragStarted (juce::Slider*)
{
    arrastrando = true;
    parametro.beginChangeGesture();
}

void Perilla::sliderDragEnded (juce::Slider*)
{
    parametro.endChangeGesture();
    arrastrando = false;
}

Interruptor::Interruptor (Procesador& procesador, const disposicion::Interruptor& ubicacion)
    : juce::ToggleButton (utf8 (definicion (ubicacion.parametro).titulo)),
      parametro (buscarParametro (procesador, ubicacion.parametro))
{
    setTooltip (utf8 (definicion (ubicacion.parametro).ayuda));
    setHelpText (utf8 (definicion (ubicacion.parametro).ayuda));
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    prepararParaTeclado (*this, ubicacion.ordenTeclado);
    sincronizar();
    addListener (this);
}

Interruptor::~Interruptor()
{
    removeListener (this);
}

void Interruptor::sincronizar()
{
    const auto normal = parametro.getValue();
    if (normal == ultimoVisto)
        return;

    ultimoVisto = normal;
    const juce::ScopedValueSetter<bool> ignorar (ignorarCambios, true);
    setToggleState (normal >= 0.5f, juce::sendNotificationSync);
}

void Interruptor::buttonClicked (juce::Button*)
{
    if (ignorarCambios)
        return;

    ultimoVisto = getToggleState() ? 1.0f : 0.0f;
    gestoCompleto (parametro, ultimoVisto);
}

bool Interruptor::keyPressed (const juce::KeyPress& tecla)
{
    if (! esPulsacion (tecla))
        return false;

    triggerClick();
    return true;
}

std::unique_ptr<juce::AccessibilityHandler> Interruptor::createAccessibilityHandler()
{
    return crearManejadorConEstado (*this, juce::AccessibilityRole::toggleButton);
}

namespace
{
    class ValorInterruptor : public juce::AccessibilityTextValueInterface
    {
    public:
        explicit ValorInterruptor (juce::Button& b) : boton (b) {}

        bool isReadOnly() const override { return true; }
        juce::String getCurrentValueAsString() const override { return utf8 (boton.getToggleState() ? "activado" : "desactivado"); }
        void setValueAsString (const juce::String&) override {}

    private:
        juce::Button& boton;
    };

    class ManejadorConEstado : public juce::AccessibilityHandler
    {
    public:
        ManejadorConEstado (juce::Button& b, juce::AccessibilityRole papel)
            : AccessibilityHandler (b, papel, acciones (b),
                                    papel == juce::AccessibilityRole::toggleButton
                                        ? Interfaces { std::make_unique<ValorInterruptor> (b) } : Interfaces {}),
              boton (b)
        {
        }

        juce::AccessibleState getCurrentState() const override
        {
            auto estado = AccessibilityHandler::getCurrentState().withCheckable();
            return boton.getToggleState() ? estado.withChecked() : estado;
        }

        juce::String getTitle() const override { return boton.getButtonText(); }
        juce::String getHelp() const override { return boton.getTooltip(); }

    private:
        static juce::AccessibilityActions acciones (juce::Button& b)
        {
            return juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press, [&b] { b.triggerClick(); });
        }

        juce::Button& boton;
    };
}

std::unique_ptr<juce::AccessibilityHandler> crearManejadorConEstado (juce::Button& boton, juce::AccessibilityRole papel)
{
    return std::make_unique<ManejadorConEstado> (boton, papel);
}
