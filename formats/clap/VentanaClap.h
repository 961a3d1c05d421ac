#pragma once

// The CLAP plug-in's window and the host's main-thread services it lives on:
//  - the editor inside a component of our own, put into the host's window (X11 on Linux,
//    win32 on Windows); the host's scale is the editor's scale factor, and the component
//    is the editor's size at that scale, which is the size the host is told;
//  - on Linux, the framework's message loop served by the host: its timer (20 ms) and the
//    file descriptors the framework listens on (its message queue, the X display), which
//    are handed to the host's posix-fd-support and followed as they change. The timer
//    also tells the parameters' listeners of host values still waiting.

#include "formats/clap/InterfazClap.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class PluginClap;

class VentanaClap
{
public:
    explicit VentanaClap (PluginClap& plugin);
    ~VentanaClap();

    // The window's extensions (gui, timer-support, posix-fd-support), or null.
    static const void* extension (const char* id) noexcept;

    VentanaClap (const VentanaClap&) = delete;
    VentanaClap& operator= (const VentanaClap&) = delete;

private:
    class Contenedor;
    class Bucle;

    static VentanaClap& de (const clap_plugin* p);

    bool crear();
    void destruir();
    bool fijarEscala (double escala);
    bool tamano (uint32_t& ancho, uint32_t& alto) const;
    bool fijarPadre (const clap_window& ventana);
    bool mostrar (bool visible);

    static const clap_plugin_gui gui;
    static const clap_plugin_timer_support temporizador;
    static const clap_plugin_posix_fd_support descriptores;

    PluginClap& plugin;
    std::unique_ptr<Contenedor> contenedor;
    std::unique_ptr<Bucle> bucle;
    float escala = 1.0f;
};
