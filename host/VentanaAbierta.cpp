#include "VentanaAbierta.h"
#include "Anfitrion.h"
#include "Demo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

#if ! JUCE_WINDOWS
 #include <sys/resource.h>
 #include <unistd.h>
#endif

namespace comandos
{
    bool VentanaAbierta::abrir (const Opciones& opciones, juce::String& error,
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

    void VentanaAbierta::cerrar()
    {
        if (editor != nullptr)
            editor->removeFromDesktop();

        editor.reset();
        instancia.reset();
    }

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

   #if ! JUCE_WINDOWS
    bool PantallaVirtual::arrancar (juce::String& error)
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

    bool PantallaVirtual::programaEnElCamino (const juce::String& nombre)
    {
        for (const auto& carpeta : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin"), ":", ""))
            if (juce::File (carpeta).getChildFile (nombre).existsAsFile())
                return true;

        return false;
    }

    juce::File PantallaVirtual::socket (int numero)
    {
        return juce::File ("/tmp/.X11-unix/X" + juce::String (numero));
    }

    namespace
    {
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

    }

    // On Linux the plug-in's window is an X window of its own embedded in ours, so its
    // pixels are only on the screen: the screen is captured with xwd and cut down to the
    // window.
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

    double segundosDeCpuDeEsteHilo()
    {
        rusage uso {};
        getrusage (RUSAGE_THREAD, &uso);
        return (double) uso.ru_utime.tv_sec + (double) uso.ru_utime.tv_usec * 1.0e-6
             + (double) uso.ru_stime.tv_sec + (double) uso.ru_stime.tv_usec * 1.0e-6;
    }
   #endif
}
