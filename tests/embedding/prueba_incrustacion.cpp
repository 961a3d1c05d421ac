// The framework's embedding of a foreign X window that sizes the embedding (as its LV2
// hosting embeds a plug-in's window), with the window made and sized by another X
// connection (a plug-in's own copy of the framework has one) before this one reads the
// window's arrival: the framework never hears of that size, so the embedding stays empty
// and its X window 1 x 1, the plug-in's window clipped to nothing. ajustarIncrustaciones
// reads the size from the server.
#include <gtest/gtest.h>

// The X headers come with the framework's here, after the test framework's (their macros,
// None among them, would break it).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "IncrustacionX11.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace
{
    juce::Rectangle<int> tamanoEnElServidor (::Display* pantalla, ::Window ventana)
    {
        XWindowAttributes atributos {};
        XGetWindowAttributes (pantalla, ventana, &atributos);
        return { atributos.width, atributos.height };
    }

    void atender (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }
}

TEST (Incrustacion, UnaVentanaDimensionadaAntesDeVerseSeMuestraASuTamano)
{
    juce::XEmbedComponent incrustacion (true, true);
    incrustacion.addToDesktop (0);
    atender (200);
    incrustacion.setSize (0, 0);   // as the framework's LV2 hosting leaves it until the plug-in's size comes

    auto* otra = XOpenDisplay (nullptr);
    ASSERT_NE (otra, nullptr);
    const auto huesped = (::Window) incrustacion.getHostWindowID();
    const auto ventana = XCreateSimpleWindow (otra, huesped, 0, 0, 1, 1, 0, 0, 0);
    XResizeWindow (otra, ventana, 300, 200);
    XMapWindow (otra, ventana);
    XSync (otra, False);
    atender (500);

    anfitrion::ajustarIncrustaciones();
    atender (200);

    EXPECT_EQ (incrustacion.getLocalBounds(), juce::Rectangle<int> (300, 200));
    EXPECT_EQ (tamanoEnElServidor (otra, huesped), juce::Rectangle<int> (300, 200))
        << "the embedding's own X window, which clips the embedded one";
    EXPECT_EQ (tamanoEnElServidor (otra, ventana), juce::Rectangle<int> (300, 200));

    XDestroyWindow (otra, ventana);
    XCloseDisplay (otra);
    incrustacion.removeFromDesktop();
    atender (100);
}
