// The window from the keyboard with real key and mouse events: the editor goes into a
// plain X window of another connection, as a host embeds it, and xdotool types into the X
// server (XTEST), as a keyboard does. The server gives the keys to whichever window has
// the X focus, so these cases also show how the window gets it: a click on its
// background takes it, a click on a control does not.
#include "editor/Editor.h"
#include "editor/Textos.h"
#include "plugin/Identidad.h"
#include "plugin/Procesador.h"

#include "../realtime/VentanaX11.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <thread>

namespace juce
{
    // The framework's own message pump step (Linux): X events included.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    constexpr double plazoMs = 10000.0;   // what one event may take on a loaded machine

    struct EscuchaGestos : juce::AudioProcessorListener
    {
        juce::StringArray sucesos;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int i, float) override { sucesos.add ("valor " + juce::String (i)); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int i) override { sucesos.add ("inicio " + juce::String (i)); }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int i) override { sucesos.add ("fin " + juce::String (i)); }
    };

    juce::String nombre (juce::Component* c)
    {
        if (auto* b = dynamic_cast<juce::Button*> (c))
            return b->getButtonText();
        return c != nullptr ? c->getTitle() : juce::String ("(none)");
    }

    const juce::StringArray& ordenDeLectura()
    {
        static const juce::StringArray orden { identidad::hostFabricante, "COMPENSAR", "TECHO 0 dB", utf8 ("CARÁCTER"), "Suave",
                                               utf8 ("Cálido"), "Duro", "Clip", "DRIVE", "MEZCLA", "SALIDA" };
        return orden;
    }

    struct VentanaDeAnfitrion
    {
        VentanaDeAnfitrion()
        {
            editor.reset (dynamic_cast<Editor*> (procesador.createEditor()));
            editor->addToDesktop (0, (void*) anfitrion.id());
            editor->setVisible (true);
            esperar ([this] { return editor->isShowing() && editor->getPeer() != nullptr; });
            for (auto* hijo : editor->getChildren())
                if (auto* m = dynamic_cast<MarcaFoco*> (hijo))
                    marca = m;
        }

        ~VentanaDeAnfitrion() { editor->removeFromDesktop(); }

        bool esperar (const std::function<bool()>& hecho, double ms = plazoMs)
        {
            const auto fin = juce::Time::getMillisecondCounterHiRes() + ms;
            while (juce::Time::getMillisecondCounterHiRes() < fin)
            {
                while (juce::dispatchNextMessageOnSystemQueue (true)) {}
                if (hecho())
                    return true;
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
            return hecho();
        }

        void pausa (double ms) { esperar ([] { return false; }, ms); }

        static bool xdotool (const juce::String& orden)
        {
            return std::system (("xdotool " + orden + " > /dev/null 2>&1").toRawUTF8()) == 0;
        }

        // A click of the real mouse at a point of the window.
        bool clic (juce::Point<int> p)
        {
            const auto ventana = juce::String ((juce::uint64) (juce::pointer_sized_uint) editor->getWindowHandle());
            return xdotool ("mousemove --window " + ventana + " " + juce::String (p.x) + " " + juce::String (p.y) + " click 1");
        }

        // A click on the background (between the logo and the switches): the window takes
        // the keyboard, with no control focused.
        bool tomarTeclado()
        {
            for (int intento = 0; intento < 10; ++intento)
                if (clic ({ 450, 40 }) && esperar ([this] { return editor->hasKeyboardFocus (false); }, plazoMs / 10.0))
                    return true;
            return false;
        }

        // One key typed, and the focus or a value moved by it.
        bool tecla (const juce::String& teclas, const std::function<bool()>& hecho)
        {
            return xdotool ("key " + teclas) && esperar (hecho);
        }

        bool tab (const juce::String& teclas = "Tab")
        {
            auto* antes = juce::Component::getCurrentlyFocusedComponent();
            return tecla (teclas, [antes] { return juce::Component::getCurrentlyFocusedComponent() != antes; });
        }

        juce::String enfocado() const { return nombre (juce::Component::getCurrentlyFocusedComponent()); }
        float leer (Parametro p) { return procesador.valor (p); }

        juce::Image pintar() const
        {
            juce::Image imagen (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
            juce::Graphics g (imagen);
            editor->paintEntireComponent (g, true);
            return imagen;
        }

        tiempo_real::VentanaX11 anfitrion { 860, 450 };
        Procesador procesador;
        std::unique_ptr<Editor> editor;
        MarcaFoco* marca = nullptr;
    };

    bool iguales (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }
}

TEST (TecladoReal, TabYShiftTabRecorrenLaVentanaEnOrdenDeLectura)
{
    VentanaDeAnfitrion v;
    ASSERT_TRUE (v.anfitrion.valida());
    ASSERT_NE (v.marca, nullptr);
    const auto antes = v.pintar();

    ASSERT_TRUE (v.tomarTeclado()) << "a click on the background did not give the window the keyboard";
    EXPECT_FALSE (v.marca->isVisible());
    v.pausa (200.0);
    EXPECT_TRUE (iguales (v.pintar(), antes)) << "the window's pixels changed with no control focused";

    juce::StringArray adelante;
    for (int i = 0; i <= ordenDeLectura().size(); ++i)
    {
        ASSERT_TRUE (v.tab()) << "Tab moved nothing after " << adelante.joinIntoString (", ");
        adelante.add (v.enfocado());
        auto* foco = juce::Component::getCurrentlyFocusedComponent();
        EXPECT_TRUE (v.marca->isVisible() && v.marca->getBounds().contains (v.editor->getLocalArea (foco, foco->getLocalBounds())))
            << "no mark round " << v.enfocado();
    }

    auto vuelta = ordenDeLectura();
    vuelta.add (vuelta[0]);
    EXPECT_EQ (adelante.joinIntoString (", "), vuelta.joinIntoString (", "));

    juce::StringArray atras;
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE (v.tab ("shift+Tab"));
        atras.add (v.enfocado());
    }
    EXPECT_EQ (atras.joinIntoString (", "), "SALIDA, MEZCLA, DRIVE") << "backward from the first";
}

TEST (TecladoReal, LasTeclasGiranLaPerillaEnfocadaEnGestosDelAnfitrion)
{
    VentanaDeAnfitrion v;
    ASSERT_TRUE (v.tomarTeclado());
    while (v.enfocado() != "DRIVE")
        ASSERT_TRUE (v.tab());

    EscuchaGestos host;
    v.procesador.addListener (&host);
    struct Paso { const char* teclas; float drive; };
    const Paso pasos[] = { { "Up", 12.5f }, { "shift+Up", 12.6f }, { "Page_Up", 15.6f }, { "Left", 15.1f },
                           { "Page_Down", 12.1f }, { "shift+Down", 12.0f }, { "Right", 12.5f }, { "Home", 12.0f } };

    for (const auto& p : pasos)
        EXPECT_TRUE (v.tecla (p.teclas, [&] { return std::abs (v.leer (Parametro::drive) - p.drive) < 1.0e-4f; }))
            << p.teclas << ": drive " << v.leer (Parametro::drive) << ", expected " << p.drive;
    v.procesador.removeListener (&host);

    const auto i = juce::String ((int) Parametro::drive);
    juce::StringArray esperado;
    for (size_t n = 0; n < std::size (pasos); ++n)
        esperado.addArray ({ "inicio " + i, "valor " + i, "fin " + i });
    EXPECT_EQ (host.sucesos, esperado);

    ASSERT_TRUE (v.tab());
    EXPECT_TRUE (v.tecla ("Down", [&] { return v.leer (Parametro::mezcla) == 95.0f; })) << v.leer (Parametro::mezcla);
    ASSERT_TRUE (v.tab());
    EXPECT_TRUE (v.tecla ("shift+Up", [&] { return std::abs (v.leer (Parametro::salida) - 0.1f) < 1.0e-4f; }));
    for (int n = 0; n < 7; ++n)
        ASSERT_TRUE (v.tab ("shift+Tab"));
    ASSERT_EQ (v.enfocado(), utf8 ("CARÁCTER"));
    EXPECT_TRUE (v.tecla ("Page_Down", [&] { return v.leer (Parametro::caracter) == 35.0f; }));
}

TEST (TecladoReal, EspacioYRetornoPulsanElBotonEnfocado)
{
    VentanaDeAnfitrion v;
    juce::StringArray abiertas;
    for (auto* c : v.editor->getChildren())
        for (auto* nieto : c->getChildren())
            if (auto* enlace = dynamic_cast<EnlaceLogo*> (nieto))
                enlace->abrir = [&] (const juce::URL& u) { abiertas.add (u.toString (false)); };

    ASSERT_TRUE (v.tomarTeclado());
    ASSERT_TRUE (v.tab() && v.tab());
    ASSERT_EQ (v.enfocado(), "COMPENSAR");
    EXPECT_TRUE (v.tecla ("space", [&] { return v.leer (Parametro::compensar) == 0.0f; }));
    EXPECT_TRUE (v.tecla ("Return", [&] { return v.leer (Parametro::compensar) == 1.0f; }));

    while (v.enfocado() != "Duro")
        ASSERT_TRUE (v.tab());
    EXPECT_TRUE (v.tecla ("space", [&] { return v.leer (Parametro::caracter) == 75.0f; }));

    while (v.enfocado() != identidad::hostFabricante)
        ASSERT_TRUE (v.tab ("shift+Tab"));
    EXPECT_TRUE (v.tecla ("Return", [&] { return ! abiertas.isEmpty(); }));
    EXPECT_EQ (abiertas, juce::StringArray ("https://" + juce::String (identidad::hostFabricante)));
}

// The mark shows where the keyboard moved the focus, never where the mouse did, and a
// control has the keyboard only while it shows it: a press of the mouse anywhere gives
// the keyboard back to the window itself, so Space, say, meant for the host's transport
// never presses a control the mouse used.
TEST (TecladoReal, LaMarcaSoloDondeLlevoElTeclado)
{
    VentanaDeAnfitrion v;
    const auto sinFoco = v.pintar();
    const auto suave = disposicion::botonCaracter (0).getCentre();

    ASSERT_TRUE (v.clic (suave));
    EXPECT_TRUE (v.esperar ([&] { return v.leer (Parametro::caracter) == 0.0f; }));
    v.pausa (200.0);
    EXPECT_NE (v.enfocado(), "Suave") << "a click moved the keyboard to the control";
    EXPECT_FALSE (v.marca->isVisible());
    v.procesador.parametros.getParameter ("caracter")->setValueNotifyingHost (0.55f);
    v.pausa (200.0);

    ASSERT_TRUE (v.tomarTeclado());
    ASSERT_TRUE (v.tab() && v.tab());
    ASSERT_EQ (v.enfocado(), "COMPENSAR");
    EXPECT_TRUE (v.marca->isVisible());
    EXPECT_FALSE (iguales (v.pintar(), sinFoco)) << "the mark is not painted";

    ASSERT_TRUE (v.clic (suave));
    EXPECT_TRUE (v.esperar ([&] { return v.editor->hasKeyboardFocus (false); })) << v.enfocado();
    EXPECT_FALSE (v.marca->isVisible()) << "a mark after a click";
    ASSERT_TRUE (v.xdotool ("key space"));
    v.pausa (200.0);
    EXPECT_FLOAT_EQ (v.leer (Parametro::compensar), 1.0f) << "Space pressed the switch the keyboard had left";

    ASSERT_TRUE (v.tab());
    EXPECT_EQ (v.enfocado(), identidad::hostFabricante);
    EXPECT_TRUE (v.marca->isVisible());
}

// A screen reader moves the keyboard to a knob by its own commands, not by Tab, here with
// the window in the background: the knob keeps the keyboard once the native window has
// it, shows the mark, and the arrows turn it.
TEST (TecladoReal, UnLectorDePantallaLlevaElTecladoAUnaPerilla)
{
    VentanaDeAnfitrion v;
    juce::Component* drive = nullptr;
    std::function<void (juce::Component&)> buscar = [&] (juce::Component& c)
    {
        for (auto* hijo : c.getChildren())
        {
            if (hijo->getComponentID() == "drive")
                drive = hijo;
            buscar (*hijo);
        }
    };
    buscar (*v.editor);
    ASSERT_NE (drive, nullptr);
    ASSERT_NE (drive->getAccessibilityHandler(), nullptr);

    // Once the window is on the screen (the X server gives no focus to a window not yet
    // viewable).
    bool enfocada = false;
    for (int intento = 0; intento < 20 && ! enfocada; ++intento)
    {
        drive->getAccessibilityHandler()->grabFocus();
        enfocada = v.esperar ([&] { return v.enfocado() == "DRIVE"; }, plazoMs / 20.0);
    }
    ASSERT_TRUE (enfocada) << v.enfocado();
    EXPECT_TRUE (v.esperar ([&] { return v.marca->isVisible(); }));
    EXPECT_TRUE (v.tecla ("Up", [&] { return v.leer (Parametro::drive) == 12.5f; })) << v.leer (Parametro::drive);
}
