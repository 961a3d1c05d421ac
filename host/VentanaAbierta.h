#pragma once

// What snapshot and window share: the plug-in's window open on a screen (an Xvfb of the
// tool's own when there is no display), its pixels read back, the demo played through
// the plug-in, and the message thread's CPU time. The platform's own parts are in
// VentanaAbierta.cpp (Linux, X11) and CapturaWindows.cpp (Windows).
#include "Comandos.h"
#include "IncrustacionX11.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace comandos
{
   #if ! JUCE_WINDOWS
    // An X server of our own for machines with no display, started by the project's one
    // way of starting one (scripts/virtual-display.sh), which keeps it until this process
    // has gone: stopping it any earlier would cut the X connection JUCE keeps open until
    // the very end, and Xlib then exits the program with an error.
    struct PantallaVirtual
    {
        bool arrancar (juce::String& error);
    };
   #endif

    struct VigiaDeIncrustaciones : juce::Timer
    {
        void timerCallback() override { anfitrion::ajustarIncrustaciones(); }
    };

    // The plug-in's window on a screen, at (40, 40). `antesDeAbrir` runs on the instance
    // first (preparing, playing the demo). While it is open, ajustarIncrustaciones runs ten
    // times a second (an LV2 window sized before the framework looked would stay hidden).
    struct VentanaAbierta
    {
        bool abrir (const Opciones& opciones, juce::String& error,
                    const std::function<bool (juce::AudioPluginInstance&, juce::String&)>& antesDeAbrir);
        void cerrar();
        ~VentanaAbierta() { cerrar(); }

       #if ! JUCE_WINDOWS
        PantallaVirtual pantalla;
       #endif
        std::unique_ptr<juce::AudioPluginInstance> instancia;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        VigiaDeIncrustaciones vigia;
    };

    // The window's pixels as they are on the screen, children (the plug-in's own
    // window) included.
    juce::Image capturarVentana (juce::Component& ventana, juce::String& error);

    // Plays the demo through the plug-in, then its opening hit once more, so the meters
    // (which decay block by block) show a hit rather than the fade-out.
    bool tocarDemo (juce::AudioPluginInstance& instancia, juce::String& error);

    // CPU time the calling thread has used so far, in seconds.
    double segundosDeCpuDeEsteHilo();
}
