// What snapshot and window need from Windows itself. The plug-in draws its editor into a
// child window of its own framework copy, so asking our side to paint (as
// createComponentSnapshot does) shows only the empty wrapper: the pixels are read back
// from the window's device context instead, children included.
#include "VentanaAbierta.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <windows.h>

namespace
{
    // 32-bit BGRA rows, top to bottom, as an image.
    juce::Image comoImagen (const void* pixeles, int ancho, int alto)
    {
        juce::Image imagen (juce::Image::RGB, ancho, alto, false);
        const juce::Image::BitmapData destino (imagen, juce::Image::BitmapData::writeOnly);
        const auto* bgra = static_cast<const juce::uint8*> (pixeles);

        for (int y = 0; y < alto; ++y)
            for (int x = 0; x < ancho; ++x, bgra += 4)
                destino.setPixelColour (x, y, juce::Colour (bgra[2], bgra[1], bgra[0]));

        return imagen;
    }

    // The window's client area as its device context holds it, children included; an
    // invalid image when it cannot be read.
    juce::Image leerVentana (HWND hwnd, int ancho, int alto)
    {
        BITMAPINFO formato {};
        formato.bmiHeader.biSize = sizeof (formato.bmiHeader);
        formato.bmiHeader.biWidth = ancho;
        formato.bmiHeader.biHeight = -alto;        // rows top to bottom
        formato.bmiHeader.biPlanes = 1;
        formato.bmiHeader.biBitCount = 32;
        formato.bmiHeader.biCompression = BI_RGB;

        auto* origen = GetDC (hwnd);
        auto* memoria = CreateCompatibleDC (origen);
        void* pixeles = nullptr;
        auto* mapa = CreateDIBSection (origen, &formato, DIB_RGB_COLORS, &pixeles, nullptr, 0);
        juce::Image imagen;

        if (ancho > 0 && alto > 0 && mapa != nullptr)
        {
            auto* anterior = SelectObject (memoria, mapa);

            if (BitBlt (memoria, 0, 0, ancho, alto, origen, 0, 0, SRCCOPY | CAPTUREBLT))
            {
                GdiFlush();
                imagen = comoImagen (pixeles, ancho, alto);
            }

            SelectObject (memoria, anterior);
        }

        if (mapa != nullptr)
            DeleteObject (mapa);

        DeleteDC (memoria);
        ReleaseDC (hwnd, origen);
        return imagen;
    }
}

namespace comandos
{
    juce::Image capturarVentana (juce::Component& ventana, juce::String& error)
    {
        auto* par = ventana.getPeer();

        if (par == nullptr)
        {
            error = "the plug-in's window is not on the screen";
            return {};
        }

        auto* hwnd = static_cast<HWND> (par->getNativeHandle());

        // Whatever is still waiting to be painted, the plug-in's child window included,
        // is painted now.
        RedrawWindow (hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);

        RECT cliente {};
        GetClientRect (hwnd, &cliente);
        const int ancho = cliente.right - cliente.left;
        const int alto = cliente.bottom - cliente.top;

        auto imagen = leerVentana (hwnd, ancho, alto);

        if (! imagen.isValid())
            error = "the plug-in's window could not be read back from the screen";

        return imagen;
    }

    double segundosDeCpuDeEsteHilo()
    {
        FILETIME creado {}, terminado {}, sistema {}, usuario {};

        if (! GetThreadTimes (GetCurrentThread(), &creado, &terminado, &sistema, &usuario))
            return 0.0;

        // FILETIME counts 100 ns steps.
        auto segundos = [] (const FILETIME& t)
        {
            return (double) (((juce::uint64) t.dwHighDateTime << 32) | t.dwLowDateTime) * 1.0e-7;
        };

        return segundos (sistema) + segundos (usuario);
    }
}
