// The standalone app's audio settings dialog, built in-process.
#include "app/DialogoAudio.h"
#include "AyudasAutonoma.h"

#include <gtest/gtest.h>

using namespace pruebas_editor;
using namespace pruebas_autonoma;

// The plug-in is an effect: the settings show no MIDI section. The same search finds
// the framework's own MIDI section in a selector built with the framework's defaults.
TEST (DialogoAudio, SinSeccionMidiYConElInterruptorDeRealimentacion)
{
    SinDispositivos dispositivos;
    juce::Value silenciada (true);
    DialogoAudio ajustes (dispositivos, 2, 2, silenciada);

    const auto textos = textosVisibles (ajustes);
    EXPECT_FALSE (algunoContiene (textos, "MIDI")) << textos.joinIntoString (" | ");

    juce::AudioDeviceSelectorComponent delMarco (dispositivos, 0, 2, 0, 2, true, false, true, false);
    EXPECT_TRUE (algunoContiene (textosVisibles (delMarco), "MIDI"));

    std::vector<juce::ToggleButton*> interruptores;
    buscar (ajustes, interruptores);
    juce::ToggleButton* silenciar = nullptr;
    for (auto* t : interruptores)
        if (t->getButtonText() == "Silenciar la entrada")
            silenciar = t;
    ASSERT_NE (silenciar, nullptr);
    EXPECT_TRUE (silenciar->getToggleState());

    silenciar->setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE ((bool) silenciada.getValue());
    EXPECT_GT (ajustes.getHeight(), 0);
}

// The framework's texts in the settings and the state dialogs come out in Spanish.
TEST (DialogoAudio, LosTextosDelMarcoEnEspanol)
{
    const char* const delMarco[] {
        "Audio device type:", "Device:", "Output:", "Input:", "Test", "Active output channels:",
        "Active input channels:", "Sample rate:", "Audio buffer size:", "Control Panel", "Reset Device",
        "Show advanced settings...", "Error when trying to open audio device!", "Save current state",
        "Load a saved state", "Error whilst saving", "Error whilst loading",
        "Couldn't write to the specified file!", "Couldn't read from the specified file!",
    };

    traducirTextosDelMarco();

    for (const auto* ingles : delMarco)
        EXPECT_NE (juce::translate (ingles), ingles) << "untranslated: " << ingles;

    EXPECT_EQ (juce::translate ("Sample rate:"), "Frecuencia de muestreo:");
    EXPECT_EQ (juce::translate ("Audio buffer size:"), juce::String::fromUTF8 ("Tama\xc3\xb1o del b\xc3\xba" "fer:"));

    SinDispositivos dispositivos;
    juce::Value silenciada (true);
    DialogoAudio ajustes (dispositivos, 2, 2, silenciada);

    for (const auto& texto : textosVisibles (ajustes))
        for (const auto* ingles : delMarco)
            EXPECT_NE (texto, ingles);

    juce::LocalisedStrings::setCurrentMappings (nullptr);
    EXPECT_EQ (juce::translate ("Sample rate:"), "Sample rate:");
}
