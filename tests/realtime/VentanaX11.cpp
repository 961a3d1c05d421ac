#include "VentanaX11.h"

#include <X11/Xlib.h>

#include <thread>

namespace tiempo_real
{
    VentanaX11::VentanaX11 (int ancho, int alto)
    {
        // As hosts do: an X error (the plug-in's own, on its connection) is not fatal to the
        // process. Xlib's default handler would end it.
        XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });

        auto* x = XOpenDisplay (nullptr);
        pantalla = x;

        if (x == nullptr)
            return;

        ventana = XCreateSimpleWindow (x, DefaultRootWindow (x), 20, 20, (unsigned) ancho, (unsigned) alto, 0, 0, 0);
        XMapWindow (x, ventana);
        XSync (x, False);
    }

    VentanaX11::~VentanaX11()
    {
        if (auto* x = static_cast<Display*> (pantalla))
        {
            if (ventana != 0)
                XDestroyWindow (x, ventana);

            XCloseDisplay (x);
        }
    }

    void VentanaX11::bucle (const std::function<bool()>& hecho, const std::function<void()>& alPaso)
    {
        auto* x = static_cast<Display*> (pantalla);

        while (! hecho())
        {
            while (x != nullptr && XPending (x) > 0)
            {
                XEvent evento;
                XNextEvent (x, &evento);
            }

            alPaso();
            std::this_thread::sleep_for (std::chrono::milliseconds (16));
        }
    }
}
