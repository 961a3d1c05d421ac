// The standalone app: the framework's window around the plug-in, with its audio settings
// behind "Options" (ALSA or JACK), plus what a machine without a sound card needs: one
// clear line when no audio device opens, and a clean quit on SIGTERM as on Ctrl-C or the
// window's close button. Built into the standalone target only.
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <atomic>
#include <csignal>
#include <cstdio>

namespace
{
    std::atomic<bool> terminacionPedida { false };

    extern "C" void alRecibirSigterm (int) { terminacionPedida = true; }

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
            ventana = std::make_unique<juce::StandaloneFilterWindow> (
                getApplicationName(),
                juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                propiedades.getUserSettings(), false);
            ventana->setVisible (true);

            avisarSiNoHaySonido();

            std::signal (SIGTERM, alRecibirSigterm);
            startTimer (100);
        }

        void shutdown() override
        {
            stopTimer();
            ventana = nullptr;
            propiedades.saveIfNeeded();
        }

        // Saves the plug-in's settings, closes any open dialog first, then quits.
        void systemRequestedQuit() override
        {
            if (ventana != nullptr)
                ventana->pluginHolder->savePluginState();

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

        void avisarSiNoHaySonido()
        {
            auto& dispositivos = ventana->getDeviceManager();

            if (dispositivos.getCurrentAudioDevice() != nullptr)
                return;

            juce::StringArray probados;

            for (auto* tipo : dispositivos.getAvailableDeviceTypes())
                probados.add (tipo->getTypeName());

            const auto mensaje = getApplicationName() + ": no audio device could be opened (tried: "
                               + (probados.isEmpty() ? juce::String ("none available") : probados.joinIntoString (", "))
                               + "). The window works without sound; pick a device under Options > Audio/MIDI Settings.";
            std::fprintf (stderr, "%s\n", mensaje.toRawUTF8());
            std::fflush (stderr);
        }

        juce::ApplicationProperties propiedades;
        std::unique_ptr<juce::StandaloneFilterWindow> ventana;
    };
}

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication() { return new AplicacionAutonoma(); }
