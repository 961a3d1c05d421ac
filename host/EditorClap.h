#pragma once

// A CLAP plug-in's window, embedded as a host embeds it through the GUI extension: created
// for the platform's window API (X11 or win32, never floating), told its scale, sized as
// the plug-in asks, and given this component's native window as its parent once it is on
// the screen.

#include <juce_audio_processors/juce_audio_processors.h>

#include "formats/clap/InterfazClap.h"

#include <memory>

namespace anfitrion
{
    class InstanciaClap;

    class EditorClap : public juce::AudioProcessorEditor
    {
    public:
        // None when the plug-in has no window for this platform's API.
        static std::unique_ptr<EditorClap> crear (InstanciaClap& instancia);

        ~EditorClap() override;

        void paint (juce::Graphics&) override {}
        void parentHierarchyChanged() override;

        // The scale a host gives the window on a HiDPI screen, and the size it then asks for.
        void setScaleFactor (float) override;

    private:
        explicit EditorClap (InstanciaClap& instancia);
        void adoptarTamano();

        InstanciaClap& instancia;
        bool adjunto = false;
    };
}
