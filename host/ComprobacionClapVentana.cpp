// The window through the GUI extension: created, shown, hidden and destroyed, twice, in a
// window of the host's own; what the plug-in took from the host (timers, file
// descriptors) given back each time.
#include "ComprobacionClapComun.h"
#include "Render.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace anfitrion::comprobacion
{
    namespace
    {
       #if JUCE_WINDOWS
        constexpr const char* api = CLAP_WINDOW_API_WIN32;
       #else
        constexpr const char* api = CLAP_WINDOW_API_X11;
       #endif

        struct Marco : juce::Component
        {
            Marco (int ancho, int alto)
            {
                setOpaque (true);
                setBounds (40, 40, ancho, alto);
                addToDesktop (juce::ComponentPeer::windowIsTemporary);
                setVisible (true);
            }

            void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
        };

        juce::String unaVez (SujetoClap& s, uint32_t& ancho, uint32_t& alto)
        {
            if (! s.gui->create (s.plugin, api, false))
                return juce::String ("create (") + api + ") failed";

            // Destroyed on every way out, as a host does when it closes the window.
            const auto* gui = s.gui;
            const auto* plugin = s.plugin;
            std::unique_ptr<const clap_plugin, std::function<void (const clap_plugin*)>> creada (
                plugin, [gui] (const clap_plugin* p) { gui->destroy (p); });

            s.gui->set_scale (s.plugin, 1.0);

            if (! s.gui->get_size (s.plugin, &ancho, &alto) || ancho == 0 || alto == 0)
                return "get_size gave no size";

            {
                Marco marco ((int) ancho, (int) alto);
                clap_window ventana {};
                ventana.api = api;
               #if JUCE_WINDOWS
                ventana.win32 = marco.getPeer()->getNativeHandle();
               #else
                ventana.x11 = (clap_xwnd) (juce::pointer_sized_uint) marco.getPeer()->getNativeHandle();
               #endif

                if (! s.gui->set_parent (s.plugin, &ventana) || ! s.gui->show (s.plugin))
                    return "set_parent or show failed";

                atenderMensajes (400);

                if (! s.gui->hide (s.plugin))
                    return "hide failed";

                atenderMensajes (100);
                creada.reset();
            }

            atenderMensajes (100);
            return {};
        }
    }

    juce::String ventana (Entorno& e, juce::String& detalle)
    {
        const auto s = e.nuevo();

        if (s->gui == nullptr || ! s->gui->is_api_supported (s->plugin, api, false))
            return juce::String ("no GUI for ") + api;

        uint32_t ancho[2] {}, alto[2] {};
        int temporizadores[2] {}, descriptores[2] {};

        for (int vez = 0; vez < 2; ++vez)
        {
            if (auto fallo = unaVez (*s, ancho[vez], alto[vez]); fallo.isNotEmpty())
                return fallo + (vez == 0 ? " (first time)" : " (second time)");

            temporizadores[vez] = s->anfitrion.numTemporizadores();
            descriptores[vez] = s->anfitrion.numDescriptores();
        }

        if (ancho[0] != ancho[1] || alto[0] != alto[1])
            return "the window's size changed between the two times";

        // What the framework keeps for the plug-in's life (its display connection) may stay
        // after the first window; a second window must not leave more. All of it goes at
        // the plug-in's destroy (SujetoClap).
        if (temporizadores[1] != temporizadores[0] || descriptores[1] != descriptores[0])
            return "each window left timers or file descriptors registered: " + juce::String (temporizadores[0]) + " and "
                 + juce::String (descriptores[0]) + " after the first, " + juce::String (temporizadores[1]) + " and "
                 + juce::String (descriptores[1]) + " after the second";

        detalle = juce::String (api) + " window of " + juce::String (ancho[0]) + "x" + juce::String (alto[0])
                + " created, shown, hidden and destroyed twice";
        return {};
    }
}
