#pragma once

// Shared by the standalone app's in-process tests: components found and read as a user
// sees them, a device manager with no devices, a component painted.
#include "AyudasEditor.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <vector>

namespace pruebas_autonoma
{
    template <typename Tipo>
    inline void buscar (juce::Component& raiz, std::vector<Tipo*>& encontrados)
    {
        for (auto* hijo : raiz.getChildren())
        {
            if (auto* t = dynamic_cast<Tipo*> (hijo))
                encontrados.push_back (t);

            buscar (*hijo, encontrados);
        }
    }

    // Every text a user can read in the component: labels and buttons, at any depth.
    inline juce::StringArray textosVisibles (juce::Component& raiz)
    {
        std::vector<juce::Label*> etiquetas;
        std::vector<juce::Button*> botones;
        buscar (raiz, etiquetas);
        buscar (raiz, botones);

        juce::StringArray textos;
        for (auto* e : etiquetas)
            textos.add (e->getText());
        for (auto* b : botones)
            textos.add (b->getButtonText());
        return textos;
    }

    inline bool algunoContiene (const juce::StringArray& textos, const juce::String& parte)
    {
        for (const auto& t : textos)
            if (t.containsIgnoreCase (parte))
                return true;
        return false;
    }

    // No audio device types: the panel is built without asking ALSA or JACK anything.
    struct SinDispositivos : juce::AudioDeviceManager
    {
        void createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>&) override {}
    };

    inline juce::Image pintar (juce::Component& c)
    {
        juce::Image imagen (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (imagen);
        c.paintEntireComponent (g, true);
        return imagen;
    }
}
