#include "app/AparienciaAutonoma.h"

juce::String AparienciaAutonoma::fechaDeArchivo (juce::Time cuando)
{
    return cuando.formatted ("%d ") + juce::Time::getMonthName (cuando.getMonth(), true)
         + cuando.formatted (" '%y %H:%M");
}

juce::Button* AparienciaAutonoma::createFileBrowserGoUpButton()
{
    auto* boton = LookAndFeel_V4::createFileBrowserGoUpButton();
    boton->setButtonText ("Subir");
    return boton;
}

void AparienciaAutonoma::layoutFileBrowserComponent (juce::FileBrowserComponent& navegador,
                                                     juce::DirectoryContentsDisplayComponent* lista,
                                                     juce::FilePreviewComponent* vistaPrevia, juce::ComboBox* ruta,
                                                     juce::TextEditor* nombre, juce::Button* subir)
{
    LookAndFeel_V4::layoutFileBrowserComponent (navegador, lista, vistaPrevia, ruta, nombre, subir);

    for (auto* hijo : navegador.getChildren())
    {
        auto* etiqueta = dynamic_cast<juce::Label*> (hijo);

        if (etiqueta == nullptr || nombre == nullptr || etiqueta->getAttachedComponent() != nombre)
            continue;

        const auto ancho = juce::roundToInt (etiqueta->getFont().getStringWidthFloat (etiqueta->getText()) + 0.5f)
                         + etiqueta->getBorderSize().getLeftAndRight();
        const auto izquierda = juce::jmax (nombre->getX(), ruta != nullptr ? ruta->getX() + ancho : ancho);
        nombre->setBounds (nombre->getBounds().withLeft (izquierda));
    }
}

void AparienciaAutonoma::drawFileBrowserRow (juce::Graphics& g, int width, int height,
                                             const juce::File& file, const juce::String& filename, juce::Image* icon,
                                             const juce::String& fileSizeDescription, const juce::String& fileTimeDescription,
                                             bool isDirectory, bool isItemSelected, int itemIndex,
                                             juce::DirectoryContentsDisplayComponent& lista)
{
    // An empty date stays empty: the framework leaves it out for rows it has not read yet.
    const auto fecha = fileTimeDescription.isEmpty() ? juce::String()
                                                     : fechaDeArchivo (file.getLastModificationTime());
    dibujarFila (g, width, height, file, filename, icon, fileSizeDescription, fecha,
                 isDirectory, isItemSelected, itemIndex, lista);
}

void AparienciaAutonoma::dibujarFila (juce::Graphics& g, int ancho, int alto, const juce::File& archivo,
                                      const juce::String& nombre, juce::Image* icono, const juce::String& tamano,
                                      const juce::String& fecha, bool esCarpeta, bool elegida, int indice,
                                      juce::DirectoryContentsDisplayComponent& lista)
{
    LookAndFeel_V4::drawFileBrowserRow (g, ancho, alto, archivo, nombre, icono, tamano, fecha,
                                        esCarpeta, elegida, indice, lista);
}
