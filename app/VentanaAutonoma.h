#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <memory>

class DialogoEstado;

// The standalone app's window. The framework's plug-in holder runs the audio devices and
// keeps the plug-in's state; around the plug-in's own window this adds what an effect
// on its own needs, in Spanish: a notice when there is no sound or the input is muted,
// the audio settings without a MIDI section, an options menu, and the logo as the
// window's icon.
class VentanaAutonoma : public juce::DocumentWindow,
                        private juce::ChangeListener,
                        private juce::Value::Listener
{
public:
    explicit VentanaAutonoma (juce::PropertySet* ajustes);
    ~VentanaAutonoma() override;

    juce::StandalonePluginHolder& getSoporte() noexcept { return *soporte; }

    // Shows the window and gives it the logo as its icon (the window system's, not the
    // title bar's).
    void mostrar();

    void closeButtonPressed() override;
    void resized() override;

private:
    class Contenido;

    void mostrarMenu();
    void mostrarAjustes();
    void guardarEstado();
    void cargarEstado();
    void guardarEn (const juce::File& archivo);
    void cargarDe (const juce::File& archivo);
    void volverAlEstadoInicial();
    void actualizarAviso();
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void valueChanged (juce::Value&) override;

    std::unique_ptr<juce::StandalonePluginHolder> soporte;
    juce::TextButton botonOpciones { "Opciones" };
    juce::Value entradaSilenciada;
    Contenido* contenido = nullptr;
    std::unique_ptr<DialogoEstado> dialogoEstado;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VentanaAutonoma)
};
