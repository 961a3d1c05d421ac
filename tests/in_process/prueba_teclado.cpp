// The window's controls and the keyboard, key by key into the components (no screen
// needed): how far each key turns each knob and that it is one host gesture, Home as a
// double-click, Space and Return on every button, the order Tab goes round, and the focus
// mark's ring. The same, with real key events into a window on a screen, is in
// tests/accessibility/prueba_teclado_real.cpp.
#include "AyudasEditor.h"

#include "editor/Textos.h"
#include "plugin/Identidad.h"

#include <gtest/gtest.h>

using namespace pruebas_editor;

namespace
{
    struct EscuchaGestos : juce::AudioProcessorListener
    {
        juce::StringArray sucesos;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int i, float) override { sucesos.add ("valor " + juce::String (i)); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int i) override { sucesos.add ("inicio " + juce::String (i)); }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int i) override { sucesos.add ("fin " + juce::String (i)); }
    };

    juce::StringArray unGesto (Parametro p)
    {
        const auto i = juce::String ((int) p);
        return { "inicio " + i, "valor " + i, "fin " + i };
    }

    const juce::KeyPress arriba (juce::KeyPress::upKey), abajo (juce::KeyPress::downKey),
        derecha (juce::KeyPress::rightKey), izquierda (juce::KeyPress::leftKey),
        finoArriba (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0),
        finoAbajo (juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0),
        paginaArriba (juce::KeyPress::pageUpKey), paginaAbajo (juce::KeyPress::pageDownKey),
        inicio (juce::KeyPress::homeKey), espacio (juce::KeyPress::spaceKey), retorno (juce::KeyPress::returnKey),
        tab (juce::KeyPress::tabKey);

    // A key into a component, as the window hands it on (a button's own handler is
    // protected).
    bool enviar (juce::Component& c, const juce::KeyPress& k) { return c.keyPressed (k); }

    // What a control is called where the user sees it: its caption or its text.
    juce::String nombre (juce::Component* c)
    {
        if (auto* b = dynamic_cast<juce::Button*> (c))
            return b->getButtonText();
        return c != nullptr ? c->getTitle() : juce::String ("(none)");
    }
}

//==============================================================================
TEST (EditorTeclado, CadaTeclaGiraCadaPerillaSuPasoEnUnGesto)
{
    struct Caso { Parametro p; float desde; juce::KeyPress tecla; float hasta; };
    const Caso casos[] = {
        { Parametro::drive, 12.0f, arriba, 12.5f },      { Parametro::drive, 12.0f, derecha, 12.5f },
        { Parametro::drive, 12.0f, abajo, 11.5f },       { Parametro::drive, 12.0f, izquierda, 11.5f },
        { Parametro::drive, 12.0f, finoArriba, 12.1f },  { Parametro::drive, 12.0f, finoAbajo, 11.9f },
        { Parametro::drive, 12.0f, paginaArriba, 15.0f }, { Parametro::drive, 12.0f, paginaAbajo, 9.0f },
        { Parametro::caracter, 55.0f, arriba, 60.0f },   { Parametro::caracter, 55.0f, izquierda, 50.0f },
        { Parametro::caracter, 55.0f, finoArriba, 56.0f }, { Parametro::caracter, 55.0f, finoAbajo, 54.0f },
        { Parametro::caracter, 55.0f, paginaArriba, 75.0f }, { Parametro::caracter, 55.0f, paginaAbajo, 35.0f },
        { Parametro::mezcla, 50.0f, derecha, 55.0f },    { Parametro::mezcla, 50.0f, abajo, 45.0f },
        { Parametro::mezcla, 50.0f, finoArriba, 51.0f }, { Parametro::mezcla, 50.0f, paginaAbajo, 30.0f },
        { Parametro::salida, 0.0f, arriba, 0.5f },       { Parametro::salida, 0.0f, abajo, -0.5f },
        { Parametro::salida, 0.0f, finoAbajo, -0.1f },   { Parametro::salida, 0.0f, paginaArriba, 3.0f },
        { Parametro::salida, -1.0f, paginaAbajo, -4.0f },
    };

    for (const auto& c : casos)
    {
        SCOPED_TRACE (juce::String (idDe (c.p)) + " from " + juce::String (c.desde) + ", key " + c.tecla.getTextDescription());
        EditorAbierto e;
        e.fijar (c.p, c.desde);
        e.tick();

        EscuchaGestos host;
        e.procesador.addListener (&host);
        EXPECT_TRUE (e.perilla (c.p).keyPressed (c.tecla));
        e.procesador.removeListener (&host);

        EXPECT_NEAR (e.leer (c.p), c.hasta, 1.0e-4f);
        EXPECT_EQ (host.sucesos, unGesto (c.p));
    }
}

TEST (EditorTeclado, EnElTopeLaTeclaNoMueveNadaNiAvisaAlAnfitrion)
{
    const std::tuple<Parametro, float, juce::KeyPress> casos[] = {
        { Parametro::drive, 30.0f, arriba }, { Parametro::drive, 0.0f, paginaAbajo },
        { Parametro::mezcla, 100.0f, paginaArriba }, { Parametro::salida, -24.0f, finoAbajo },
    };

    for (const auto& [p, tope, tecla] : casos)
    {
        SCOPED_TRACE (idDe (p));
        EditorAbierto e;
        e.fijar (p, tope);
        e.tick();

        EscuchaGestos host;
        e.procesador.addListener (&host);
        EXPECT_TRUE (e.perilla (p).keyPressed (tecla)) << "the key would reach the host";
        e.procesador.removeListener (&host);

        EXPECT_FLOAT_EQ (e.leer (p), tope);
        EXPECT_TRUE (host.sucesos.isEmpty()) << host.sucesos.joinIntoString (", ");
    }
}

TEST (EditorTeclado, InicioVuelveAlValorInicialComoElDobleClic)
{
    const std::pair<Parametro, float> casos[] = {
        { Parametro::drive, 12.0f }, { Parametro::caracter, 55.0f }, { Parametro::mezcla, 100.0f }, { Parametro::salida, 0.0f },
    };

    for (const auto& [p, inicial] : casos)
    {
        SCOPED_TRACE (idDe (p));
        EditorAbierto e;
        e.fijar (p, inicial == 0.0f ? 7.0f : inicial / 2.0f);
        e.tick();

        EscuchaGestos host;
        e.procesador.addListener (&host);
        EXPECT_TRUE (e.perilla (p).keyPressed (inicio));
        e.procesador.removeListener (&host);

        EXPECT_FLOAT_EQ (e.leer (p), inicial);
        EXPECT_DOUBLE_EQ (e.perilla (p).getDoubleClickReturnValue(), (double) inicial);
        EXPECT_EQ (host.sucesos, unGesto (p));
    }
}

// Tab goes on to the window (which moves the focus); keys with Ctrl or Alt are the host's.
TEST (EditorTeclado, TabYLosAtajosNoSonDeLosControles)
{
    EditorAbierto e;
    const juce::KeyPress ajenas[] = { tab, juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0),
                                      juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::ctrlModifier, 0),
                                      juce::KeyPress (juce::KeyPress::homeKey, juce::ModifierKeys::altModifier, 0),
                                      juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys::ctrlModifier, 0),
                                      juce::KeyPress ('a') };
    std::vector<juce::Component*> controles;
    for (auto* s : e.hijos<juce::Slider>()) controles.push_back (s);
    for (auto* b : e.hijos<juce::Button>()) controles.push_back (b);
    for (auto* l : e.hijos<EnlaceLogo>()) controles.push_back (l);
    ASSERT_EQ (controles.size(), 11u);

    for (auto* c : controles)
        for (const auto& k : ajenas)
            EXPECT_FALSE (enviar (*c, k)) << nombre (c) << " took " << k.getTextDescription();

    EXPECT_FLOAT_EQ (e.leer (Parametro::drive), 12.0f);
}

TEST (EditorTeclado, EspacioYRetornoPulsanCadaBoton)
{
    for (const auto& pulsacion : { espacio, retorno })
    {
        SCOPED_TRACE (pulsacion.getTextDescription());
        EditorAbierto e;
        juce::StringArray abiertas;
        e.hijos<EnlaceLogo>().front()->abrir = [&] (const juce::URL& u) { abiertas.add (u.toString (false)); };

        EXPECT_TRUE (enviar (e.boton<juce::ToggleButton> ("COMPENSAR"), pulsacion));
        EXPECT_TRUE (enviar (e.boton<juce::ToggleButton> ("TECHO 0 dB"), pulsacion));
        EXPECT_TRUE (enviar (e.boton<juce::TextButton> ("Duro"), pulsacion));
        EXPECT_TRUE (enviar (*e.hijos<EnlaceLogo>().front(), pulsacion));
        despacharMensajes();

        EXPECT_FLOAT_EQ (e.leer (Parametro::compensar), 0.0f);
        EXPECT_FLOAT_EQ (e.leer (Parametro::techo), 0.0f);
        EXPECT_FLOAT_EQ (e.leer (Parametro::caracter), 75.0f);
        EXPECT_EQ (abiertas, juce::StringArray ("https://" + juce::String (identidad::hostFabricante)));

        EXPECT_TRUE (enviar (e.boton<juce::TextButton> (utf8 ("Cálido")), pulsacion));
        despacharMensajes();
        EXPECT_FLOAT_EQ (e.leer (Parametro::caracter), 50.0f);
    }
}

// The window read as rows: the header, then the panels left to right, each whole.
TEST (EditorTeclado, TabRecorreLosControlesEnOrdenDeLectura)
{
    EditorAbierto e;
    const juce::StringArray orden { identidad::hostFabricante, "COMPENSAR", "TECHO 0 dB", utf8 ("CARÁCTER"), "Suave",
                                    utf8 ("Cálido"), "Duro", "Clip", "DRIVE", "MEZCLA", "SALIDA" };
    auto recorrido = e.editor->createKeyboardFocusTraverser();
    ASSERT_NE (recorrido, nullptr);

    juce::StringArray adelante, atras;
    juce::Component* c = e.editor.get();
    for (int i = 0; i < orden.size() + 1; ++i)
        adelante.add (nombre (c = recorrido->getNextComponent (c)));
    c = e.editor.get();
    for (int i = 0; i < orden.size(); ++i)
        atras.insert (0, nombre (c = recorrido->getPreviousComponent (c)));

    auto vuelta = orden;
    vuelta.add (orden[0]);
    EXPECT_EQ (adelante, vuelta) << "forward, once round and back to the first";
    EXPECT_EQ (atras, orden) << "backward from the window: from the last";

    juce::StringArray todos;
    for (auto* control : recorrido->getAllComponents (e.editor.get()))
        todos.add (nombre (control));
    EXPECT_EQ (todos, orden);
}

// Round each control the ring is drawn in the ink of the palette, only near the control,
// and over no other control.
TEST (EditorTeclado, LaMarcaEsUnAnilloDeTintaJuntoAlControl)
{
    EditorAbierto e;
    auto& marca = *e.hijos<MarcaFoco>().front();
    const auto sinMarca = e.pintar();
    auto recorrido = e.editor->createKeyboardFocusTraverser();
    const auto controles = recorrido->getAllComponents (e.editor.get());

    for (auto* control : controles)
    {
        SCOPED_TRACE (nombre (control));
        marca.seguir (control);
        ASSERT_TRUE (marca.isVisible());
        const auto conMarca = e.pintar();
        const auto cerca = e.enVentana (*control).expanded (6);
        int tinta = 0, fuera = 0;

        for (int y = 0; y < conMarca.getHeight(); ++y)
            for (int x = 0; x < conMarca.getWidth(); ++x)
                if (conMarca.getPixelAt (x, y) != sinMarca.getPixelAt (x, y))
                {
                    fuera += cerca.contains (x, y) ? 0 : 1;
                    tinta += conMarca.getPixelAt (x, y) == colorTinta ? 1 : 0;
                }

        EXPECT_EQ (fuera, 0);
        EXPECT_GT (tinta, 100) << "no ring of ink";

        for (auto* otro : controles)
        {
            if (otro == control)
                continue;
            EXPECT_FALSE (marca.getBounds().reduced (1).intersects (e.enVentana (*otro))) << "over " << nombre (otro);
        }
    }

    marca.seguir (nullptr);
    EXPECT_FALSE (marca.isVisible());
    EXPECT_EQ (pixelesDistintos (e.pintar(), sinMarca), 0);
}
