#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/Disposicion.h"

class Procesador;

// A control bound to its parameter. The control's changes reach the parameter at once, as
// host gestures; the parameter's changes (from the host, the automation, a restored state)
// reach the control when the editor's tick calls sincronizar(). Polling instead of
// listening keeps the audio thread out of the window's business: a host's change arrives
// there, and a listener would post a message (a lock, an allocation, a write) from it.
class ControlEnlazado
{
public:
    virtual ~ControlEnlazado() = default;
    virtual void sincronizar() = 0;
};

// How far one key turns a knob: an arrow (up and right turn it up), an arrow with Shift
// (the parameter's own step), Page Up or Page Down. In the parameter's units.
struct PasosTeclado
{
    double flecha, fino, pagina;
};

PasosTeclado pasosTeclado (Parametro);

// What the window's controls have in common with the keyboard: Tab reaches them in the
// window's reading order (disposicion::orden), a click does not move the keyboard to
// them (the host keeps its keys, the space bar above all, for a mouse user), and Space or
// Return press a button.
void prepararParaTeclado (juce::Component&, int ordenTeclado);
bool esPulsacion (const juce::KeyPress&);

// A knob bound to its parameter: caption, tooltip and range come from the parameter
// table, its size, drag and style from the layout table. The look and feel reads the
// style from the component's properties (propiedadPerillaGrande, propiedadOrigenArco).
// With the keyboard on it, the arrows and Page Up and Down turn it (pasosTeclado), and
// Home returns it to its default, as a double-click does; each key is one host gesture.
class Perilla : public juce::Slider,
                public ControlEnlazado,
                private juce::Slider::Listener
{
public:
    Perilla (Procesador&, const disposicion::Perilla&);
    ~Perilla() override;

    void sincronizar() override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    void adoptarRango (Parametro);

    juce::RangedAudioParameter& parametro;
    PasosTeclado pasos;
    float ultimoVisto = -1.0f;
    bool arrastrando = false, ignorarCambios = false;
};

// What a screen reader hears of a button that is on or off, in the window's language: its
// title (the text it shows), its help (its tooltip), whether it is checked, and for a
// switch (role toggleButton) its value, "activado" or "desactivado". The framework's own
// says "On" and "Off".
std::unique_ptr<juce::AccessibilityHandler> crearManejadorConEstado (juce::Button&, juce::AccessibilityRole);

// An on/off switch bound to its parameter.
class Interruptor : public juce::ToggleButton,
                    public ControlEnlazado,
                    private juce::Button::Listener
{
public:
    Interruptor (Procesador&, const disposicion::Interruptor&);
    ~Interruptor() override;

    void sincronizar() override;
    bool keyPressed (const juce::KeyPress&) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    void buttonClicked (juce::Button*) override;

    juce::RangedAudioParameter& parametro;
    float ultimoVisto = -1.0f;
    bool ignorarCambios = false;
};

// A character quick-select button: one of a group of which the lit one names the range.
class BotonCaracter : public juce::TextButton
{
public:
    bool keyPressed (const juce::KeyPress& tecla) override
    {
        if (! esPulsacion (tecla))
            return false;

        triggerClick();
        return true;
    }

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override
    {
        return crearManejadorConEstado (*this, juce::AccessibilityRole::radioButton);
    }
};
