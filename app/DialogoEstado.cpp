#include "app/DialogoEstado.h"
#include "plugin/Procesador.h"

namespace
{
    juce::String utf8 (const char* texto) { return juce::String::fromUTF8 (texto); }

    juce::String comillas (const juce::File& archivo)
    {
        return utf8 ("\xc2\xab") + archivo.getFileName() + utf8 ("\xc2\xbb");
    }

    int banderas (DialogoEstado::Modo modo)
    {
        using B = juce::FileBrowserComponent;
        return (modo == DialogoEstado::Modo::guardar ? B::saveMode : B::openMode) | B::canSelectFiles;
    }
}

namespace estado_autonomo
{
    const char* const extension = ".brasko808";

    juce::File conExtension (const juce::File& archivo)
    {
        if (archivo.hasFileExtension (extension))
            return archivo;

        return archivo.getSiblingFile (archivo.getFileName() + extension);
    }

    juce::File archivoInicial (const juce::String& ultimo, bool guardando)
    {
        const juce::File anterior (juce::File::isAbsolutePath (ultimo) ? juce::File (ultimo) : juce::File());

        if (anterior != juce::File() && anterior.getParentDirectory().isDirectory())
            return guardando ? conExtension (anterior) : anterior;

        auto carpeta = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);

        if (! carpeta.isDirectory())
            carpeta = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

        return guardando ? carpeta.getChildFile (juce::String ("estado") + extension) : carpeta;
    }

    Problema guardar (juce::AudioProcessor& procesador, const juce::File& archivo)
    {
        juce::MemoryBlock datos;
        procesador.getStateInformation (datos);

        // A folder that is not there is told at once: the framework's writer would first
        // try, and fail, to write a temporary file in it.
        if (archivo.getParentDirectory().isDirectory() && archivo.replaceWithData (datos.getData(), datos.getSize()))
            return {};

        return { "Error al guardar", "No se pudo escribir " + comillas (archivo) + "." };
    }

    Problema cargar (juce::AudioProcessor& procesador, const juce::File& archivo)
    {
        juce::MemoryBlock datos;

        if (! archivo.existsAsFile() || ! archivo.loadFileAsData (datos))
            return { "Error al cargar", "No se pudo leer " + comillas (archivo) + "." };

        if (Procesador::leerEstado (datos.getData(), (int) datos.getSize()) == nullptr)
            return { "No es un estado de Brasko 808",
                     comillas (archivo) + utf8 (" no es un estado guardado de Brasko 808: no se ha cambiado nada.") };

        procesador.setStateInformation (datos.getData(), (int) datos.getSize());
        return {};
    }
}

juce::String DialogoEstado::titulo (Modo modo)
{
    return modo == Modo::guardar ? "Guardar el estado" : "Cargar un estado guardado";
}

juce::String DialogoEstado::instrucciones (Modo modo)
{
    if (modo == Modo::guardar)
        return utf8 ("Los estados se guardan con la extensi\xc3\xb3n ") + estado_autonomo::extension + ".";

    return utf8 ("Se muestran los estados de Brasko 808 (") + estado_autonomo::extension
         + utf8 ("). Para abrir otro archivo, escribe su nombre.");
}

DialogoEstado::DialogoEstado (Modo m, const juce::File& inicial, juce::Component* padre)
    : modo (m),
      filtro (juce::String ("*") + estado_autonomo::extension, "*", "Estados de Brasko 808"),
      navegador (banderas (m), inicial, &filtro, nullptr),
      caja (titulo (m), instrucciones (m), navegador, false,
            navegador.findColour (juce::AlertWindow::backgroundColourId), padre)
{
    // The framework names the list for screen readers in English.
    for (auto* hijo : navegador.getChildren())
        if (dynamic_cast<juce::DirectoryContentsDisplayComponent*> (hijo) != nullptr)
            hijo->setTitle ("Archivos");
}

DialogoEstado::~DialogoEstado()
{
    caja.exitModalState (0);
}

juce::File DialogoEstado::getElegido() const
{
    const auto elegido = navegador.getSelectedFile (0);
    return modo == Modo::guardar ? estado_autonomo::conExtension (elegido) : elegido;
}

void DialogoEstado::abrir (std::function<void (const juce::File&)> alElegir)
{
    caja.centreWithDefaultSize (nullptr);
    juce::Component::SafePointer<juce::FileChooserDialogBox> viva (&caja);

    caja.enterModalState (true, juce::ModalCallbackFunction::create ([this, viva, alElegir] (int resultado)
    {
        if (viva != nullptr && resultado != 0 && alElegir != nullptr)
            alElegir (getElegido());
    }), false);
}
