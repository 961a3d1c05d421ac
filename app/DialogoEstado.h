#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// The standalone app's state files: saved with an extension of their own, chosen in the
// framework's file browser (in Spanish through the translation table, the same on every
// system), and read only when they hold a state of this plug-in.
namespace estado_autonomo
{
    // The state files' extension.
    extern const char* const extension;

    // The file with our extension added when it has another or none ("mix" is
    // "mix.brasko808", "mix.brasko808" stays as it is).
    juce::File conExtension (const juce::File& archivo);

    // Where the dialogs start: the last file used, else a new "estado" file in the
    // documents folder (the home folder where there is none).
    juce::File archivoInicial (const juce::String& ultimo, bool guardando);

    // What went wrong, for a message box; empty when all went well.
    struct Problema
    {
        juce::String titulo, mensaje;
        bool hay() const noexcept { return titulo.isNotEmpty(); }
    };

    Problema guardar (juce::AudioProcessor& procesador, const juce::File& archivo);

    // A file that is not a state of this plug-in changes nothing and is named as such.
    Problema cargar (juce::AudioProcessor& procesador, const juce::File& archivo);
}

// The dialog that chooses a state file: the framework's file browser showing our states,
// in a window of its own (or inside `padre`, as the tests build it). Loading can still
// open any file by typing its name.
class DialogoEstado
{
public:
    enum class Modo { guardar, cargar };

    DialogoEstado (Modo modo, const juce::File& inicial, juce::Component* padre = nullptr);
    ~DialogoEstado();

    // Shows the dialog; `alElegir` gets the chosen file (with our extension when saving),
    // and is not called when the dialog is cancelled.
    void abrir (std::function<void (const juce::File&)> alElegir);

    juce::FileChooserDialogBox& getCaja() noexcept { return caja; }
    juce::FileBrowserComponent& getNavegador() noexcept { return navegador; }

    // The chosen file as `alElegir` gets it.
    juce::File getElegido() const;

    // The dialog's title and the line under it.
    static juce::String titulo (Modo modo);
    static juce::String instrucciones (Modo modo);

private:
    Modo modo;
    juce::WildcardFileFilter filtro;
    juce::FileBrowserComponent navegador;
    juce::FileChooserDialogBox caja;

    JUCE_DECLARE_NON_COPYABLE (DialogoEstado)
};
