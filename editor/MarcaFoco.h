#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The keyboard's focus mark: a ring in the palette's ink round the control the keyboard
// is on, round a knob's dial or a button's pill. It lies over the window, takes no mouse
// and is no control of its own; hidden, it paints nothing, so the window looks exactly as
// it does without a keyboard.
class MarcaFoco : public juce::Component
{
public:
    MarcaFoco();

    // Puts the ring round the control, a child of the window at any depth, or hides it
    // (nullptr).
    void seguir (juce::Component* control);

    void paint (juce::Graphics&) override;

private:
    void repintarParte (juce::Component* control);

    juce::Path anillo;
    juce::Component::SafePointer<juce::Component> rodeado;
};
