#pragma once

// A plain X11 window for a plug-in's own window to go into, as a host gives one, and the
// host's UI loop: events drained, a tick for the plug-in's idle work and timers.

#include <chrono>
#include <functional>

namespace tiempo_real
{
    class VentanaX11
    {
    public:
        VentanaX11 (int ancho, int alto);
        ~VentanaX11();

        bool valida() const noexcept { return pantalla != nullptr && ventana != 0; }
        unsigned long id() const noexcept { return ventana; }

        // Keeps the UI going until hecho() says so: events drained, alPaso called about 60
        // times a second.
        void bucle (const std::function<bool()>& hecho, const std::function<void()>& alPaso);

        VentanaX11 (const VentanaX11&) = delete;
        VentanaX11& operator= (const VentanaX11&) = delete;

    private:
        void* pantalla = nullptr;
        unsigned long ventana = 0;
    };
}
