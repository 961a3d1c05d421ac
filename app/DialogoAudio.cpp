#include "app/DialogoAudio.h"

namespace
{
    juce::String utf8 (const char* texto) { return juce::String::fromUTF8 (texto); }

    constexpr bool conEntradasMidi = false;
    constexpr bool conSalidaMidi = false;
    constexpr bool canalesEnEstereo = true;
    constexpr bool ocultarAvanzados = false;
}

DialogoAudio::DialogoAudio (juce::AudioDeviceManager& dispositivos, int maxEntradas, int maxSalidas,
                            juce::Value& entradaSilenciada)
    : selector (dispositivos, 0, maxEntradas, 0, maxSalidas,
                conEntradasMidi, conSalidaMidi, canalesEnEstereo, ocultarAvanzados),
      etiquetaSilenciar ({}, utf8 ("Realimentaci\xc3\xb3n:")),
      botonSilenciar ("Silenciar la entrada")
{
    setOpaque (true);
    botonSilenciar.setClickingTogglesState (true);
    botonSilenciar.getToggleStateValue().referTo (entradaSilenciada);
    etiquetaSilenciar.attachToComponent (&botonSilenciar, true);

    addAndMakeVisible (selector);
    addAndMakeVisible (botonSilenciar);
    addAndMakeVisible (etiquetaSilenciar);

    setSize (500, 550);
    ajustarAlto();
}

void DialogoAudio::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void DialogoAudio::resized()
{
    const juce::ScopedValueSetter<bool> enCurso (ajustando, true);
    auto area = getLocalBounds();
    const auto alto = selector.getItemHeight();
    const auto fila = area.removeFromTop (alto);

    botonSilenciar.setBounds (fila.proportionOfWidth (0.35f), alto / 2, fila.proportionOfWidth (0.6f), alto);
    area.removeFromTop (alto / 2);
    selector.setBounds (area);
}

void DialogoAudio::childBoundsChanged (juce::Component* hijo)
{
    if (! ajustando && hijo == &selector)
        ajustarAlto();
}

// The selector grows and shrinks with the device's options; the panel follows it.
void DialogoAudio::ajustarAlto()
{
    const auto alto = selector.getItemHeight();
    setSize (getWidth(), selector.getHeight() + alto + alto / 2);
}

void traducirTextosDelMarco()
{
    static const char* const traduccion =
        "language: Spanish\n"
        "countries: es\n"
        "\"Audio device type:\" = \"Tipo de dispositivo:\"\n"
        "\"Device:\" = \"Dispositivo:\"\n"
        "\"Output:\" = \"Salida:\"\n"
        "\"Input:\" = \"Entrada:\"\n"
        "\"Test\" = \"Probar\"\n"
        "\"Plays a test tone\" = \"Toca un tono de prueba\"\n"
        "\"Active output channels:\" = \"Canales de salida:\"\n"
        "\"Active input channels:\" = \"Canales de entrada:\"\n"
        "\"(no audio output channels found)\" = \"(sin canales de salida)\"\n"
        "\"(no audio input channels found)\" = \"(sin canales de entrada)\"\n"
        "\"Sample rate:\" = \"Frecuencia de muestreo:\"\n"
        "\"Audio buffer size:\" = \"Tama\xc3\xb1o del b\xc3\xba" "fer:\"\n"
        "\"Control Panel\" = \"Panel de control\"\n"
        "\"Opens the device's own control panel\" = \"Abre el panel de control del dispositivo\"\n"
        "\"Reset Device\" = \"Reiniciar el dispositivo\"\n"
        "\"Resets the audio interface - sometimes needed after changing a device's properties in its custom control panel\""
            " = \"Reinicia la interfaz de audio: a veces hace falta tras cambiarla en su propio panel de control\"\n"
        "\"Show advanced settings...\" = \"M\xc3\xa1s ajustes...\"\n"
        "\"none\" = \"ninguno\"\n"
        "\"Error when trying to open audio device!\" = \"No se pudo abrir el dispositivo de audio.\"\n"
        "\"Save current state\" = \"Guardar el estado\"\n"
        "\"Load a saved state\" = \"Cargar un estado guardado\"\n"
        "\"Error whilst saving\" = \"Error al guardar\"\n"
        "\"Error whilst loading\" = \"Error al cargar\"\n"
        "\"Couldn't write to the specified file!\" = \"No se pudo escribir el archivo.\"\n"
        "\"Couldn't read from the specified file!\" = \"No se pudo leer el archivo.\"\n";

    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (utf8 (traduccion), false));
}
