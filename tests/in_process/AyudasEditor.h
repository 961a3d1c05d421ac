#pragma once

#include "Ayudas.h"
#include "editor/Editor.h"
#include "plugin/Procesador.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace juce
{
    // The framework's own message pump step (Linux); lets a test deliver the
    // asynchronous click a button posts to itself, without a modal loop.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

// Helpers of the editor tests: a real editor on a real processor, painted into an
// image, and its children found the way a user sees them.
namespace pruebas_editor
{
    // Every component of the type inside padre, at any depth, in child order.
    template <typename Tipo>
    std::vector<Tipo*> descendientes (juce::Component& padre)
    {
        std::vector<Tipo*> encontrados;
        std::function<void (juce::Component&)> buscar = [&] (juce::Component& c)
        {
            for (auto* hijo : c.getChildren())
            {
                if (auto* t = dynamic_cast<Tipo*> (hijo))
                    encontrados.push_back (t);
                buscar (*hijo);
            }
        };
        buscar (padre);
        return encontrados;
    }

    struct EditorAbierto
    {
        Procesador procesador;
        std::unique_ptr<Editor> editor { std::make_unique<Editor> (procesador) };

        void fijar (Parametro p, float valor) { pruebas::fijar (procesador, p, valor); }
        float leer (Parametro p) { return pruebas::leer (procesador, p); }

        void tick() { static_cast<juce::Timer&> (*editor).timerCallback(); }

        juce::Image pintar() const
        {
            juce::Image imagen (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
            juce::Graphics g (imagen);
            editor->paintEntireComponent (g, true);
            return imagen;
        }

        template <typename Tipo>
        std::vector<Tipo*> hijos() const { return descendientes<Tipo> (*editor); }

        // Visible, and so is every part of the window it lies in.
        bool visible (const juce::Component& c) const
        {
            for (auto* p = &c; p != nullptr && p != editor.get(); p = p->getParentComponent())
                if (! p->isVisible())
                    return false;
            return c.isVisible();
        }

        // Where a component sits in the window.
        juce::Rectangle<int> enVentana (const juce::Component& c) const
        {
            return editor->getLocalArea (&c, c.getLocalBounds());
        }

        juce::Slider& perilla (Parametro p) const
        {
            for (auto* s : hijos<juce::Slider>())
                if (s->getComponentID() == idDe (p))
                    return *s;
            throw std::runtime_error (std::string ("no knob for ") + idDe (p));
        }

        template <typename Tipo>
        Tipo& boton (const juce::String& texto) const
        {
            for (auto* b : hijos<Tipo>())
                if (b->getButtonText() == texto)
                    return *b;
            throw std::runtime_error ("no button " + texto.toStdString());
        }
    };

    inline void despacharMensajes()
    {
        while (juce::dispatchNextMessageOnSystemQueue (true)) {}
    }

    inline juce::MouseEvent eventoRaton (juce::Component& c, juce::Point<float> donde, int clics, bool arrastrado = false)
    {
        const auto ahora = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), donde, juce::ModifierKeys(),
                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                 &c, &c, ahora, donde, ahora, clics, arrastrado };
    }

    inline int pixelesDistintos (const juce::Image& a, const juce::Image& b)
    {
        int distintos = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                distintos += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return distintos;
    }

    // Red minus blue: high for the yellow and red of the palette, near zero for the
    // ink, the greys and white.
    inline int calidez (juce::Colour c) { return (int) c.getRed() - (int) c.getBlue(); }

    inline bool parecido (juce::Colour a, juce::Colour b, int tolerancia)
    {
        return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerancia
            && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerancia
            && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerancia
            && std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerancia;
    }

    // Everything the processor tells the host, in order.
    struct EscuchaHost : juce::AudioProcessorListener
    {
        std::vector<juce::String> sucesos;

        void audioProcessorParameterChanged (juce::AudioProcessor*, int indice, float valor) override
        {
            sucesos.push_back ("valor " + juce::String (indice) + " " + juce::String (valor, 4));
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int indice) override
        {
            sucesos.push_back ("inicio " + juce::String (indice));
        }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int indice) override
        {
            sucesos.push_back ("fin " + juce::String (indice));
        }
    };
}
