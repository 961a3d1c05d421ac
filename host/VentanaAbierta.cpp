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

        instancia = anfitrion::cargarModulo (moduloElegido (opciones), error);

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

        // As a host does on a HiDPI screen: the plug-in draws its window that much larger.
        if (opciones.escala != 1.0f)
            editor->setScaleFactor (opciones.escala);

        anfitrion::ajustarIncrustaciones();
        vigia.startTimer (100);
        return true;
    }

    void VentanaAbierta::cerrar()
    {
        vigia.stopTimer();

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
        juce::ChildProcess guion;
        const juce::StringArray orden { "bash", BRASKO_PANTALLA_VIRTUAL, "--until-exit", juce::String (getpid()) };

        if (! guion.start (orden, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        {
            error = "there is no DISPLAY and " + juce::String (BRASKO_PANTALLA_VIRTUAL) + " could not be run";
            return false;
        }

        const auto salida = guion.readAllProcessOutput().trim();

        if (guion.getExitCode() != 0 || ! salida.startsWithChar (':'))
        {
            error = "there is no DISPLAY and no Xvfb display could be started: " + salida;
            return false;
        }

        setenv ("DISPLAY", salida.toRawUTF8(), 1);
        return true;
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
