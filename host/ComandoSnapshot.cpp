// snapshot: the plug-in's window as a PNG (or a JPEG), once it has painted and settled.
#include "ArchivosAudio.h"
#include "Comandos.h"
#include "VentanaAbierta.h"
#include "Anfitrion.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace comandos
{
    namespace
    {
        // A window that has not painted yet: nearly all of it the colour at its centre (an
        // embedded window not yet drawn is black but for a line or two of its frame).
        bool casiDeUnSoloColor (const juce::Image& imagen)
        {
            const auto centro = imagen.getPixelAt (imagen.getWidth() / 2, imagen.getHeight() / 2);
            juce::int64 iguales = 0;

            for (int y = 0; y < imagen.getHeight(); ++y)
                for (int x = 0; x < imagen.getWidth(); ++x)
                    iguales += imagen.getPixelAt (x, y) == centro ? 1 : 0;

            return (double) iguales >= 0.98 * imagen.getWidth() * imagen.getHeight();
        }

        bool igualesPixelAPixel (const juce::Image& a, const juce::Image& b)
        {
            if (a.getBounds() != b.getBounds())
                return false;

            for (int y = 0; y < a.getHeight(); ++y)
                for (int x = 0; x < a.getWidth(); ++x)
                    if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                        return false;

            return true;
        }

        // The picture's format, from the output's extension: JPEG for .jpg and .jpeg, PNG
        // for .png; none for anything else.
        std::unique_ptr<juce::ImageFileFormat> formatoDeImagen (const juce::File& destino)
        {
            if (destino.hasFileExtension (".jpg;.jpeg"))
            {
                auto jpeg = std::make_unique<juce::JPEGImageFormat>();
                jpeg->setQuality (0.95f);
                return jpeg;
            }

            if (destino.hasFileExtension (".png"))
                return std::make_unique<juce::PNGImageFormat>();

            return {};
        }
    }

    int snapshot (const Opciones& opciones)
    {
        if (opciones.posicionales.size() != 1)
            return fallar ("snapshot takes OUT.png or OUT.jpg (brasko-host snapshot --help)", 2);

        const auto destino = archivoDeArgumento (opciones.posicionales[0]);
        const auto formato = formatoDeImagen (destino);
        juce::String error;

        if (formato == nullptr)
            return fallar ("cannot write " + destino.getFileName() + ": the picture's extension names its format, "
                           ".png (PNG) or .jpg or .jpeg (JPEG)", 2);

        if (! comprobarDestino (destino, error))
            return fallar (error);

        VentanaAbierta ventana;

        if (! ventana.abrir (opciones, error, [&] (juce::AudioPluginInstance& instancia, juce::String& e)
                             { return ! opciones.demo || tocarDemo (instancia, e); }))
            return fallar (error);

        auto& editor = ventana.editor;

        // A window paints on its plug-in's schedule (an LV2 window only as the host's
        // idle calls reach it), and a busy machine can delay it by seconds: the picture is
        // the first one that is painted (not nearly a single colour) and equal to the one taken
        // a quarter of a second before, some eight of the window's refresh ticks.
        constexpr double plazoMs = 120000.0;
        const auto inicio = juce::Time::getMillisecondCounterHiRes();
        juce::Image recorte;
        bool quieto = false;

        while (! quieto && juce::Time::getMillisecondCounterHiRes() - inicio < plazoMs)
        {
            anfitrion::atenderMensajes (250);
            const auto nuevo = capturarVentana (*editor, error).createCopy();

            if (! nuevo.isValid())
            {
                recorte = {};
                break;
            }

            quieto = recorte.isValid() && ! casiDeUnSoloColor (nuevo) && igualesPixelAPixel (nuevo, recorte);
            recorte = nuevo;
        }

        ventana.cerrar();

        if (! recorte.isValid())
            return fallar (error);

        // A picture of a window that never painted, or never settled, is no picture of it.
        if (! quieto)
            return fallar ("the window " + juce::String (casiDeUnSoloColor (recorte) ? "never painted" : "never settled")
                           + " within " + juce::String (plazoMs / 1000.0, 0) + " s: no picture written");

        if (! escribirAtomico (destino, error, [&] (juce::OutputStream& flujo)
                               { return formato->writeImageToStream (recorte, flujo); }))
            return fallar (error);

        std::cout << "wrote " << destino.getFullPathName() << "  (" << formato->getFormatName() << ", "
                  << recorte.getWidth() << " x " << recorte.getHeight() << ")\n";
        return 0;
    }
}

