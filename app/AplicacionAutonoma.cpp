// The standalone app: the plug-in's window with the audio settings behind "Opciones"
// (ALSA or JACK), plus what a machine without a sound card needs: one clear line on the
// terminal and a notice in the window when no audio device opens, and a clean quit on
// SIGTERM as on Ctrl-C or the window's close button. Built into the standalone target only.
#include "app/AparienciaAutonoma.h"
#include "app/TraduccionMarco.h"
#include "app/VentanaAutonoma.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>

#if JUCE_LINUX || JUCE_BSD
 #include <dlfcn.h>
#endif

namespace
{
    std::atomic<bool> terminacionPedida { false };

    extern "C" void alRecibirSigterm (int) { terminacionPedida = true; }

   #if JUCE_LINUX || JUCE_BSD
    extern "C" void callarMensajeJack (const char*) {}
   #endif

    // libjack reports a missing server through its default error and info callbacks,
    // five lines on stderr each time the framework looks for JACK. The framework loads
    // libjack itself at run time; the same library's callbacks are set here first, so
    // the terminal keeps to our own line.
    void callarJack()
    {
       #if JUCE_LINUX || JUCE_BSD
        using Fijar = void (*) (void (*) (const char*));

        // Kept open for good: the framework opens the same library.
        if (auto* jack = dlopen ("libjack.so.0", RTLD_LAZY))
        {
            if (auto fijar = reinterpret_cast<Fijar> (dlsym (jack, "jack_set_error_function")))
                fijar (callarMensajeJack);

            if (auto fijar = reinterpret_cast<Fijar> (dlsym (jack, "jack_set_info_function")))
                fijar (callarMensajeJack);
        }
       #endif
    }

    class AplicacionAutonoma : public juce::JUCEApplication,
                               private juce::Timer
    {
    public:
        AplicacionAutonoma()
        {
            juce::PropertiesFile::Options opciones;
            opciones.applicationName = getApplicationName();
            opciones.filenameSuffix = ".settings";
           #if ! JUCE_WINDOWS
            opciones.folderName = "~/.config";     // Windows: %APPDATA%\Brasko 808
           #endif
            propiedades.setStorageParameters (opciones);
        }

        const juce::String getApplicationName() override           { return JucePlugin_Name; }
        const juce::String getApplicationVersion() override        { return JucePlugin_VersionString; }
        bool moreThanOneInstanceAllowed() override                 { return true; }
        void anotherInstanceStarted (const juce::String&) override {}

        void initialise (const juce::String&) override
        {
            callarJack();
            traducirTextosDelMarco();
            juce::LookAndFeel::setDefaultLookAndFeel (&apariencia);

            ventana = std::make_unique<VentanaAutonoma> (propiedades.getUserSettings());
            ventana->mostrar();

            avisarSiNoHaySonido();

            std::signal (SIGTERM, alRecibirSigterm);
            startTimer (100);
        }

        void shutdown() override
        {
            stopTimer();
            ventana = nullptr;
            propiedades.saveIfNeeded();
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
            juce::LocalisedStrings::setCurrentMappings (nullptr);
        }

        // Saves the plug-in's settings, closes any open dialog first, then quits.
        void systemRequestedQuit() override
        {
            if (ventana != nullptr)
                ventana->getSoporte().savePluginState();

            if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
            {
                juce::Timer::callAfterDelay (100, []
                {
                    if (auto* app = juce::JUCEApplicationBase::getInstance())
                        app->systemRequestedQuit();
                });
            }
            else
            {
                quit();
            }
        }

    private:
        // A signal handler may only set a flag; the quit itself happens here, on the
        // message thread.
        void timerCallback() override
        {
            if (terminacionPedida.exchange (false))
                systemRequestedQuit();
        }

        // The window shows the notice; the terminal gets this one line.
        void avisarSiNoHaySonido()
        {
            auto& dispositivos = ventana->getSoporte().deviceManager;

            if (dispositivos.getCurrentAudioDevice() != nullptr)
                return;

            juce::StringArray probados;

            for (auto* tipo : dispositivos.getAvailableDeviceTypes())
                probados.add (tipo->getTypeName());

            const auto mensaje = getApplicationName() + ": no audio device could be opened (tried: "
                               + (probados.isEmpty() ? juce::String ("none available") : probados.joinIntoString (", "))
                               + "). The window works without sound; pick a device under Opciones > Ajustes de audio.";
            std::fprintf (stderr, "%s\n", mensaje.toRawUTF8());
            std::fflush (stderr);
        }

        juce::ApplicationProperties propiedades;
        AparienciaAutonoma apariencia;
        std::unique_ptr<VentanaAutonoma> ventana;
    };
}

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication() { return new AplicacionAutonoma(); }
