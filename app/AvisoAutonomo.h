#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "style/EstiloBrasko.h"

#include <functional>

// The standalone app's notice above the plug-in's window: why there is no sound, or
// that the input is muted, with a button to the audio settings. In the plug-in's
// palette and fonts; hidden when there is nothing to say.
class AvisoAutonomo : public juce::Component
{
public:
    enum class Motivo { ninguno, sinDispositivo, entradaSilenciada };

    static constexpr int alto = 40;

    AvisoAutonomo();
    ~AvisoAutonomo() override;

    void mostrar (Motivo nuevo);
    Motivo getMotivo() const noexcept { return motivo; }

    juce::String getTitulo() const;
    juce::String getMensaje() const;

    // Called when the user asks for the audio settings.
    std::function<void()> alPedirAjustes;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Where the title and the message are drawn; the tests check that they fit.
    juce::Rectangle<float> areaTitulo() const;
    juce::Rectangle<float> areaMensaje() const;
    juce::Font fuenteTitulo() const;
    juce::Font fuenteMensaje() const;

private:
    EstiloBrasko estilo;
    Motivo motivo = Motivo::ninguno;
    juce::TextButton botonAjustes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AvisoAutonomo)
};
