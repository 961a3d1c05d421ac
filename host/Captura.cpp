// snapshot: the plug-in's window as a PNG. A hosted VST3 editor on Linux is an X
// window of its own embedded in ours, so its pixels are only on the screen: the
// screen is captured with xwd and cut down to the window. Windows has its own way
// (CapturaWindows.cpp).
#include "Comandos.h"
#include "Anfitrion.h"
#include "Demo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <unistd.h>
#include <functional>
#include <iostream>

namespace comandos
{
   #if JUCE_WINDOWS
    juce::Image capturarVentanaWindows (juce::Component& ventana, juce::String& error);
    double segundosDeCpuDeEsteHilo();
   #endif

    namespace
    {
       #if ! JUCE_WINDOWS
        // An Xvfb of our own, for machines with no display. A small shell watches this
        // process and stops Xvfb once it has gone: stopping it any earlier would cut
        // the X connection JUCE keeps open until the very end, and Xlib then exits
        // the program with an error.
        class PantallaVirtual
        {
        public:
            bool arrancar (juce::String& error)
            {
                if (! programaEnElCamino ("Xvfb"))
                {
                    error = "there is no DISPLAY and Xvfb is not installed (apt-get install xvfb)";
                    return false;
                }

                for (int numero = 90; numero < 130; ++numero)
                {
                    if (juce::File ("/tmp/.X" + juce::String (numero) + "-lock").exists() || socket (numero).exists())
                        continue;

                    const auto guion = "Xvfb :" + juce::String (numero) + " -screen 0 1280x800x24 -nolisten tcp"
                                       " >/dev/null 2>&1 & x=$!; "
                                       "while kill -0 " + juce::String (getpid()) + " 2>/dev/null"
                                       " && kill -0 $x 2>/dev/null; do sleep 0.2; done; kill $x 2>/dev/null; wait $x";

                    juce::ChildProcess vigilante;

                    if (! vigilante.start (juce::StringArray { "sh", "-c", guion }, 0))
                        break;

                    for (int espera = 0; espera < 100 && vigilante.isRunning() && ! socket (numero).exists(); ++espera)
                        juce::Thread::sleep (50);

                    if (socket (numero).exists() && vigilante.isRunning())
                    {
                        setenv ("DISPLAY", (":" + juce::String (numero)).toRawUTF8(), 1);
                        return true;
                    }
                    // Lost a race for this number, or Xvfb failed: try the next one.
                }

                error = "there is no DISPLAY and no Xvfb display could be started";
                return false;
            }

        private:
            static bool programaEnElCamino (const juce::String& nombre)
            {
                for (const auto& carpeta : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin"), ":", ""))
                    if (juce::File (carpeta).getChildFile (nombre).existsAsFile())
                        return true;

                return false;
            }

            static juce::File socket (int numero)
            {
                return juce::File ("/tmp/.X11-unix/X" + juce::String (numero));
            }
        };

        // Runs a program while the message loop keeps serving the plug-in's window.
        bool correr (const juce::StringArray& orden)
        {
            juce::ChildProcess proceso;

            if (! proceso.start (orden, 0))
                return false;

            while (proceso.isRunning())
                anfitrion::atenderMensajes (20);

            return proceso.getExitCode() == 0;
        }

        juce::Image capturarPantalla (juce::String& error)
        {
            juce::TemporaryFile captura (".png");
            const auto orden = "xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > \""
                             + captura.getFile().getFullPathName() + "\"";

            if (! correr ({ "sh", "-c", orden }))
            {
                error = "the screen could not be captured (needs xwd from x11-apps and xwdtopnm, pnmtopng from netpbm)";
                return {};
            }

            auto imagen = juce::ImageFileFormat::loadFrom (captura.getFile());

            if (! imagen.isValid())
                error = "the screen capture could not be read";

            return imagen;
        }

        // The window's pixels, cut out of a capture of the whole screen.
        juce::Image capturarVentana (juce::Component& ventana, juce::String& error)
        {
            auto pantallaEntera = capturarPantalla (error);

            if (! pantallaEntera.isValid())
                return {};

            const auto* pantallaPrincipal = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
            const auto escala = pantallaPrincipal != nullptr ? pantallaPrincipal->scale : 1.0;
            const auto zona = (ventana.getScreenBounds().toDouble() * escala).toNearestInt()
                                  .getIntersection (pantallaEntera.getBounds());
            return pantallaEntera.getClippedImage (zona);
        }
       #else
        juce::Image capturarVentana (juce::Component& ventana, juce::String& error)
        {
            return capturarVentanaWindows (ventana, error);
        }
       #endif

        bool deUnSoloColor (const juce::Image& imagen)
        {
            const auto primero = imagen.getPixelAt (0, 0);

            for (int y = 0; y < imagen.getHeight(); ++y)
                for (int x = 0; x < imagen.getWidth(); ++x)
                    if (imagen.getPixelAt (x, y) != primero)
                        return false;

            return true;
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

        // Plays the demo through the plug-in, then its opening hit once more, so the
        // meters (which decay block by block) show a hit rather than the fade-out.
        bool tocarDemo (juce::AudioPluginInstance& instancia, juce::String& error)
        {
            const auto demo = anfitrion::crearDemo();

            if (! anfitrion::preparar (instancia, anfitrion::frecuenciaDemo, 512, demo.getNumChannels(), error))
                return false;

            anfitrion::procesar (instancia, demo, 512, true);

            juce::AudioBuffer<float> golpe (demo.getNumChannels(), (int) (0.06 * anfitrion::frecuenciaDemo));

            for (int ch = 0; ch < golpe.getNumChannels(); ++ch)
                golpe.copyFrom (ch, 0, demo, ch, 0, golpe.getNumSamples());

            anfitrion::procesar (instancia, golpe, 512, true);
            return true;
        }

        // The plug-in's window on a screen (our own Xvfb when there is no display), at
        // (40, 40). `antesDeAbrir` runs on the instance first (preparing, playing the demo).
        struct VentanaAbierta
        {
           #if ! JUCE_WINDOWS
            PantallaVirtual pantalla;
           #endif
            std::unique_ptr<juce::AudioPluginInstance> instancia;
            std::unique_ptr<juce::AudioProcessorEditor> editor;

            bool abrir (const Opciones& opciones, juce::String& error,
                        const std::function<bool (juce::AudioPluginInstance&, juce::String&)>& antesDeAbrir)
            {
               #if ! JUCE_WINDOWS
                const auto* display = std::getenv ("DISPLAY");

                if ((display == nullptr || *display == 0) && ! pantalla.arrancar (error))
                    return false;
               #endif

                instancia = anfitrion::cargarModulo (opciones.modulo.value_or (anfitrion::rutaModuloPorDefecto()), error);

                if (instancia == nullptr || ! antesDeAbrir (*instancia, error))
                    return false;

                editor.reset (instancia->createEditorIfNeeded());

                if (editor == nullptr)
                {
                    error = "the plug-in has no editor";
                    return false;
                }

                editor->setTopLeftPosition (40, 40);
                editor->addToDesktop (0);
                editor->setVisible (true);
                return true;
            }

            void cerrar()
            {
                if (editor != nullptr)
                    editor->removeFromDesktop();

                editor.reset();
                instancia.reset();
            }

            ~VentanaAbierta() { cerrar(); }
        };
    }

    int snapshot (const Opciones& opciones)
    {
        if (opciones.posicionales.size() != 1)
            return fallar ("snapshot takes OUT.png (brasko-host --help)", 2);

        const auto destino = archivoDeArgumento (opciones.posicionales[0]);
        juce::String error;

        if (! comprobarDestino (destino, error))
            return fallar (error);

        VentanaAbierta ventana;

        if (! ventana.abrir (opciones, error, [&] (juce::AudioPluginInstance& instancia, juce::String& e)
                             { return ! opciones.demo || tocarDemo (instancia, e); }))
            return fallar (error);

        auto& editor = ventana.editor;

        // Time for the plug-in to attach its window, load its fonts and paint at
        // least a few of its refresh ticks.
        anfitrion::atenderMensajes (1500);

        // A window paints on its plug-in's schedule (an LV2 window only as the host's
        // idle calls reach it), and a busy machine can delay it: the picture is the
        // first one that is painted (not a single colour) and equal to the one before.
        juce::Image recorte;

        for (int intento = 0; intento < 40; ++intento)
        {
            const auto nuevo = capturarVentana (*editor, error).createCopy();

            if (! nuevo.isValid())
            {
                recorte = {};
                break;
            }

            if (recorte.isValid() && ! deUnSoloColor (nuevo) && igualesPixelAPixel (nuevo, recorte))
                break;

            recorte = nuevo;
            anfitrion::atenderMensajes (250);
        }

        ventana.cerrar();

        if (! recorte.isValid())
            return fallar (error);

        if (! escribirAtomico (destino, error, [&] (juce::OutputStream& flujo)
                               { return juce::PNGImageFormat().writeImageToStream (recorte, flujo); }))
            return fallar (error);

        std::cout << "wrote " << destino.getFullPathName() << "  (" << recorte.getWidth() << " x "
                  << recorte.getHeight() << ")\n";
        return 0;
    }
}

//==============================================================================
// window: the plug-in's window open for a while, with or without the demo playing in real
// time on an audio thread of its own, and what the message thread (the window's
// painting, its timer, the host's own loop) cost meanwhile.
#if ! JUCE_WINDOWS
 #include <sys/resource.h>
#endif
#include <atomic>
#include <thread>

namespace comandos
{
    namespace
    {
       #if ! JUCE_WINDOWS
        double segundosDeCpuDeEsteHilo()
        {
            rusage uso {};
            getrusage (RUSAGE_THREAD, &uso);
            return (double) uso.ru_utime.tv_sec + (double) uso.ru_utime.tv_usec * 1.0e-6
                 + (double) uso.ru_stime.tv_sec + (double) uso.ru_stime.tv_usec * 1.0e-6;
        }
       #endif

        // Feeds the demo, looping, in blocks at the pace of a real sound card.
        class HiloDeAudio
        {
        public:
            HiloDeAudio (juce::AudioPluginInstance& i) : instancia (i), demo (anfitrion::crearDemo()) {}

            void arrancar()
            {
                hilo = std::thread ([this]
                {
                    constexpr int bloque = 512;
                    juce::AudioBuffer<float> buffer (demo.getNumChannels(), bloque);
                    juce::MidiBuffer midi;
                    const auto periodo = std::chrono::duration<double> (bloque / anfitrion::frecuenciaDemo);
                    auto siguiente = std::chrono::steady_clock::now();

                    for (int inicio = 0; ! parar; inicio = (inicio + bloque) % (demo.getNumSamples() - bloque))
                    {
                        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                            buffer.copyFrom (ch, 0, demo, ch, inicio, bloque);

                        instancia.processBlock (buffer, midi);
                        siguiente += std::chrono::duration_cast<std::chrono::steady_clock::duration> (periodo);
                        std::this_thread::sleep_until (siguiente);
                    }
                });
            }

            ~HiloDeAudio()
            {
                parar = true;
                if (hilo.joinable())
                    hilo.join();
            }

        private:
            juce::AudioPluginInstance& instancia;
            juce::AudioBuffer<float> demo;
            std::atomic<bool> parar { false };
            std::thread hilo;
        };
    }

    int window (const Opciones& opciones)
    {
        if (! opciones.posicionales.isEmpty())
            return fallar ("window takes no file (brasko-host --help)", 2);

        juce::String error;
        VentanaAbierta ventana;

        if (! ventana.abrir (opciones, error, [] (juce::AudioPluginInstance& instancia, juce::String& e)
                             { return anfitrion::preparar (instancia, anfitrion::frecuenciaDemo, 512, 2, e); }))
            return fallar (error);

        HiloDeAudio audio (*ventana.instancia);

        if (opciones.demo)
            audio.arrancar();

        anfitrion::atenderMensajes (2000);   // settled: fonts loaded, first paints done

        // Waits the way a host's event loop does, asleep until the next event. The timed
        // loop of the other commands polls every millisecond, which would cost more than
        // the window itself; the quit it ends with is fine here, as nothing is dispatched
        // after the measurement.
        const double cpuAntes = segundosDeCpuDeEsteHilo();
        const auto antes = juce::Time::getMillisecondCounterHiRes();
        juce::Timer::callAfterDelay (opciones.segundos * 1000,
                                     [] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
        juce::MessageManager::getInstance()->runDispatchLoop();
        const double transcurrido = (juce::Time::getMillisecondCounterHiRes() - antes) * 0.001;
        const double cpu = segundosDeCpuDeEsteHilo() - cpuAntes;

        std::cout << "message thread: " << juce::String (100.0 * cpu / transcurrido, 2) << " % of a core over "
                  << juce::String (transcurrido, 1) << " s, window open, "
                  << (opciones.demo ? "demo playing" : "idle (no audio)") << "\n";
        return 0;
    }
}
