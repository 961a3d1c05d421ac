#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The app's default look: the framework's own, but for what the file browser does in
// English: the file list's dates (the C library's month names; here the month comes from
// the translation table), the name screen readers give the button up to the parent
// folder, and a file name label sized for "file:" (the Spanish one gets its width).
class AparienciaAutonoma : public juce::LookAndFeel_V4
{
public:
    // "05 ene '27 14:03": the framework's layout, the month translated.
    static juce::String fechaDeArchivo (juce::Time cuando);

    juce::Button* createFileBrowserGoUpButton() override;

    void layoutFileBrowserComponent (juce::FileBrowserComponent&, juce::DirectoryContentsDisplayComponent*,
                                     juce::FilePreviewComponent*, juce::ComboBox* currentPathBox,
                                     juce::TextEditor* filenameBox, juce::Button* goUpButton) override;

    void drawFileBrowserRow (juce::Graphics&, int width, int height,
                             const juce::File& file, const juce::String& filename, juce::Image* icon,
                             const juce::String& fileSizeDescription, const juce::String& fileTimeDescription,
                             bool isDirectory, bool isItemSelected, int itemIndex,
                             juce::DirectoryContentsDisplayComponent&) override;

protected:
    // Every row's texts as they are drawn (the tests read them here).
    virtual void dibujarFila (juce::Graphics&, int ancho, int alto, const juce::File& archivo,
                              const juce::String& nombre, juce::Image* icono, const juce::String& tamano,
                              const juce::String& fecha, bool esCarpeta, bool elegida, int indice,
                              juce::DirectoryContentsDisplayComponent& lista);
};
