#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/Cabecera.h"
#include "editor/MarcaFoco.h"
#include "editor/PanelCaracter.h"
#include "editor/PanelDrive.h"
#include "editor/PanelSalida.h"
#include "editor/Pie.h"
#include "editor/Textos.h"
#include "style/EstiloBrasko.h"

class Procesador;

// The plug-in's window: 860 x 450, fixed, in five parts (editor/Disposicion.h). It
// paints the background, and it reaches the processor only through the parameter tree
// and the three published readings, which it polls about 30 times a second.
//
// From the keyboard: Tab and Shift+Tab go round the controls in the window's reading
// order (disposicion::orden), and the control they reach shows the focus mark. A press
// of the mouse never gives a control the keyboard: it gives it to the window itself (no
// control, no mark), so that a key meant for the host (Space for its transport) never
// presses, unseen, a control the mouse used.
class Editor : public juce::AudioProcessorEditor,
               public juce::Timer,
               private juce::FocusChangeListener
{
public:
    explicit Editor (Procesador&);
    ~Editor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void timerCallback() override;

    bool keyPressed (const juce::KeyPress&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void focusGained (FocusChangeType) override;
    void focusOfChildComponentChanged (FocusChangeType) override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

    using EnlaceLogo = ::EnlaceLogo;

private:
    void dibujarFondo (juce::Graphics&);

    void globalFocusChanged (juce::Component*) override;
    bool esControl (juce::Component*) const;
    void mostrarMarca();

    // While the window is on screen the tick rides on the display's vertical blank, which
    // the framework wakes up for anyway; the timer then only watches, twice a second, for
    // the window leaving the screen (and takes the tick back).
    void alSincronismoDePantalla();
    void buscarControles (juce::Component&);

    Procesador& procesador;
    EstiloBrasko estilo;
    juce::TooltipWindow ventanaAyuda;

    Cabecera cabecera;
    PanelCaracter panelCaracter;
    PanelDrive panelDrive;
    PanelSalida panelSalida;
    Pie pie;
    MarcaFoco marca;
    bool conTeclado = false;   // the keyboard moved the focus, and the mouse has not been pressed since
    double ultimaPulsacion = -1.0e9;
    juce::Component::SafePointer<juce::Component> ultimoControl;   // the last control the keyboard came to from outside, and when
    double momentoUltimoControl = -1.0e9;

    juce::Image texturaFondo;
    float escalaTextura = 1.0f;
    std::vector<ControlEnlazado*> controles;

    LecturasVentana lecturas;
    float ultimoDrive = -1.0f;
    float ultimoCaracter = -1.0f;
    bool ultimoCompensar = false;

    double ultimoTick = 0.0, ultimoSincronismo = -1.0e9;
    juce::VBlankAttachment sincronismo { this, [this] { alSincronismoDePantalla(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
