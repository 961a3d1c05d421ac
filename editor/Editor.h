#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/Cabecera.h"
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
class Editor : public juce::AudioProcessorEditor,
               public juce::Timer
{
public:
    explicit Editor (Procesador&);
    ~Editor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void timerCallback() override;

    using EnlaceLogo = ::EnlaceLogo;

private:
    void dibujarFondo (juce::Graphics&);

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
