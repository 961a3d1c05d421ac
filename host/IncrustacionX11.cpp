// The framework's LV2 hosting embeds the plug-in's X window in a component of its own on
// the desktop (an XEmbedComponent that lets the foreign window size it), and learns that
// window's size only from the ConfigureNotify events it asks for when it first sees the
// window. A plug-in window sized before then (a busy X server can carry out the
// plug-in's own sizing ahead of the framework's request for those events) is never seen
// at its size: the component stays empty, its X window 1 x 1, and the plug-in's window,
// clipped to it, never shows. This reads the embedded window's size from the server
// instead, as the framework does for the events it does see.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "IncrustacionX11.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace anfitrion
{
   #if JUCE_LINUX || JUCE_BSD
    namespace
    {
        // The size of the last (topmost) window embedded in `huesped`; empty when none.
        juce::Rectangle<int> tamanoIncrustado (::Display* pantalla, ::Window huesped)
        {
            auto* x = juce::X11Symbols::getInstance();
            ::Window raiz = 0, padre = 0, *hijos = nullptr;
            unsigned int cuantos = 0;

            if (x->xQueryTree (pantalla, huesped, &raiz, &padre, &hijos, &cuantos) == 0 || hijos == nullptr)
                return {};

            const auto ultimo = cuantos > 0 ? hijos[cuantos - 1] : ::Window {};
            x->xFree (hijos);
            XWindowAttributes atributos {};

            if (ultimo == 0 || x->xGetWindowAttributes (pantalla, ultimo, &atributos) == 0)
                return {};

            return { atributos.width, atributos.height };
        }
    }

    void ajustarIncrustaciones()
    {
        auto& escritorio = juce::Desktop::getInstance();
        auto* pantalla = juce::XWindowSystem::getInstance()->getDisplay();

        if (pantalla == nullptr)
            return;

        for (int i = 0; i < escritorio.getNumComponents(); ++i)
        {
            auto* incrustacion = dynamic_cast<juce::XEmbedComponent*> (escritorio.getComponent (i));
            auto* par = incrustacion != nullptr ? incrustacion->getPeer() : nullptr;

            if (par == nullptr)
                continue;

            juce::Rectangle<int> fisico;
            {
                juce::XWindowSystemUtilities::ScopedXLock bloqueo;
                fisico = tamanoIncrustado (pantalla, (::Window) incrustacion->getHostWindowID());
            }

            const auto logico = (fisico.toDouble() / par->getPlatformScaleFactor()).toNearestInt();

            // 1 x 1 is a window not sized yet: nothing to follow.
            if (fisico.getWidth() > 1 && fisico.getHeight() > 1
                    && (logico.getWidth() != incrustacion->getWidth() || logico.getHeight() != incrustacion->getHeight()))
                incrustacion->setSize (logico.getWidth(), logico.getHeight());
        }
    }
   #else
    void ajustarIncrustaciones() {}
   #endif
}
