#include "app/DialogoAudio.h"

namespace
{
    juce::String utf8 (const char* texto) { return juce::String::fromUTF8 (texto); }

    constexpr bool conEntradasMidi = false;
    constexpr bool conSalidaMidi = false;
    constexpr bool canalesEnEstereo = true;
    constexpr bool ocultarAvanzados = false;
}

DialogoAudio::DialogoAudio (juce::AudioDeviceManager& dispositivosDeAudio, int maxEntradas, int maxSalidas,
                            juce::Value& entradaSilenciada)
    : dispositivos (dispositivosDeAudio),
      selector (dispositivosDeAudio, 0, maxEntradas, 0, maxSalidas,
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
    traducirTamanos();
    dispositivos.addChangeListener (this);
}

DialogoAudio::~DialogoAudio()
{
    dispositivos.removeChangeListener (this);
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

juce::String DialogoAudio::tamanoEnEspanol (const juce::String& delMarco)
{
    const juce::String muestras (" samples (");

    if (! delMarco.contains (muestras) || ! delMarco.endsWith (" ms)"))
        return delMarco;

    const auto tiempo = delMarco.fromFirstOccurrenceOf (muestras, false, false).upToLastOccurrenceOf (" ms)", false, false);
    return delMarco.upToFirstOccurrenceOf (muestras, false, false) + " muestras (" + tiempo.replaceCharacter ('.', ',') + " ms)";
}

// Every list of the selector, at any depth: the buffer sizes' list is one of them.
void DialogoAudio::traducirTamanos()
{
    std::function<void (juce::Component&)> recorrer = [&recorrer] (juce::Component& padre)
    {
        for (auto* hijo : padre.getChildren())
        {
            if (auto* lista = dynamic_cast<juce::ComboBox*> (hijo))
            {
                // Asked first: the list reports no choice once its text differs from the item's.
                const auto elegido = lista->getSelectedId();

                for (int i = 0; i < lista->getNumItems(); ++i)
                    lista->changeItemText (lista->getItemId (i), tamanoEnEspanol (lista->getItemText (i)));

                if (elegido != 0)
                    lista->setSelectedId (elegido, juce::dontSendNotification);
            }

            recorrer (*hijo);
        }
    };

    recorrer (selector);
}

// The selector lists the sizes anew on every change of the devices, in the same round of
// messages as this one: the Spanish goes in after it.
void DialogoAudio::changeListenerCallback (juce::ChangeBroadcaster*)
{
    juce::MessageManager::callAsync ([dialogo = SafePointer<DialogoAudio> (this)]
    {
        if (dialogo != nullptr)
            dialogo->traducirTamanos();
    });
}
