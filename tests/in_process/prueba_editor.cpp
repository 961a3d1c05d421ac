#include "AyudasEditor.h"
#include "Plataforma.h"

#include "plugin/Identidad.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <thread>

using namespace pruebas_editor;
using pruebas::preparar;

namespace
{
    // Made when a test asks for it, once the framework has started (main): a cursor made
    // while the program loads would start the framework's windowing before it.
    juce::MouseCursor mano() { return juce::MouseCursor::PointingHandCursor; }
}

//==============================================================================
TEST (EditorDisposicion, VentanaFijaDe860Por450)
{
    EditorAbierto e;
    EXPECT_EQ (e.editor->getBounds(), juce::Rectangle<int> (0, 0, 860, 450));
    EXPECT_FALSE (e.editor->isResizable());
}

TEST (EditorDisposicion, PerillasEnSuSitioConIdAyudaYGiro)
{
    EditorAbierto e;
    ASSERT_EQ (e.hijos<juce::Slider>().size(), disposicion::perillas.size());

    for (const auto* ubicacion : disposicion::perillas)
    {
        const auto& parametro = definicion (ubicacion->parametro);
        SCOPED_TRACE (parametro.id);
        auto& s = e.perilla (ubicacion->parametro);
        EXPECT_EQ (e.enVentana (s), ubicacion->area);
        EXPECT_EQ (s.getTooltip(), utf8 (parametro.ayuda));
        EXPECT_TRUE (e.visible (s));
        EXPECT_EQ (s.getMouseCursor(), mano());
        EXPECT_EQ (s.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (s.getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_FLOAT_EQ (s.getRotaryParameters().startAngleRadians, 1.25f * juce::MathConstants<float>::pi);
        EXPECT_FLOAT_EQ (s.getRotaryParameters().endAngleRadians, 2.75f * juce::MathConstants<float>::pi);
        EXPECT_TRUE (s.getRotaryParameters().stopAtEnd);
    }
}

TEST (EditorDisposicion, InterruptoresYBotonesDeCaracterEnSuSitio)
{
    EditorAbierto e;
    ASSERT_EQ (e.hijos<juce::ToggleButton>().size(), disposicion::interruptores.size());
    ASSERT_EQ (e.hijos<juce::TextButton>().size(), nombresCaracter.size());

    for (const auto* ubicacion : disposicion::interruptores)
    {
        const auto& parametro = definicion (ubicacion->parametro);
        SCOPED_TRACE (parametro.id);
        auto& b = e.boton<juce::ToggleButton> (utf8 (parametro.titulo));
        EXPECT_EQ (e.enVentana (b), ubicacion->area);
        EXPECT_EQ (b.getTooltip(), utf8 (parametro.ayuda));
        EXPECT_EQ (b.getMouseCursor(), mano());
        EXPECT_TRUE (e.visible (b));
    }

    for (int i = 0; i < (int) nombresCaracter.size(); ++i)
    {
        SCOPED_TRACE (nombresCaracter[(size_t) i]);
        auto& b = e.boton<juce::TextButton> (utf8 (nombresCaracter[(size_t) i]));
        EXPECT_EQ (e.enVentana (b), disposicion::botonCaracter (i));
        EXPECT_TRUE (b.getTooltip().isEmpty());
        EXPECT_EQ (b.getMouseCursor(), mano());
        EXPECT_FALSE (b.getClickingTogglesState());
        EXPECT_TRUE (e.visible (b));
    }
}

// The parts of the window never cover one another, so no part can hide another's
// controls or paint over them; each control lies inside its part.
TEST (EditorDisposicion, LasZonasNoSeSolapanYContienenSusControles)
{
    EditorAbierto e;
    const auto zonas = e.hijos<Zona>();
    ASSERT_EQ (zonas.size(), 5u);

    for (size_t i = 0; i < zonas.size(); ++i)
    {
        EXPECT_TRUE (e.editor->getLocalBounds().contains (zonas[i]->getBounds())) << i;
        bool propios = true, hijos = false;
        zonas[i]->getInterceptsMouseClicks (propios, hijos);
        EXPECT_FALSE (propios) << i;
        EXPECT_TRUE (hijos) << i;

        for (size_t j = i + 1; j < zonas.size(); ++j)
            EXPECT_FALSE (zonas[i]->getBounds().intersects (zonas[j]->getBounds())) << i << " and " << j;

        for (auto* control : zonas[i]->getChildren())
            EXPECT_TRUE (zonas[i]->getLocalBounds().contains (control->getBounds())) << i;
    }
}

TEST (EditorDisposicion, LogoEncimaDeTodoConElHostDelFabricante)
{
    EditorAbierto e;
    const auto logos = e.hijos<Editor::EnlaceLogo>();
    ASSERT_EQ (logos.size(), 1u);
    auto& logo = *logos.front();

    EXPECT_EQ (e.enVentana (logo), disposicion::logo);
    EXPECT_EQ (logo.getTooltip(), juce::String (identidad::hostFabricante));
    EXPECT_EQ (logo.getMouseCursor(), mano());

    // Whatever lies under it, a click anywhere on it reaches the link.
    e.editor->setVisible (true);
    for (const auto punto : { disposicion::logo.getTopLeft(), disposicion::logo.getCentre(),
                              disposicion::logo.getBottomRight() - juce::Point<int> (1, 1) })
        EXPECT_EQ (e.editor->getComponentAt (punto), &logo) << punto.toString();
}

namespace
{
    // A stand-in for the desktop's opener of web addresses: it records every address it is
    // given, one per line, in `registro`, while it exists.
    //  - Linux: the framework runs xdg-open, looked up in PATH; ours comes first in PATH.
    //  - Windows: the shell runs the command registered for the https class; ours takes its
    //    place, then the one registered before is put back. (Wine reads that class from the
    //    machine's registry only; Windows itself may prefer the user's own choice of browser.)
    class AbridorSustituto
    {
    public:
        AbridorSustituto (const juce::File& carpeta, const juce::File& registro)
        {
           #if JUCE_WINDOWS
            juce::ignoreUnused (carpeta);
            existiaOrden = juce::WindowsRegistry::valueExists (orden);
            ordenAnterior = juce::WindowsRegistry::getValue (orden);
            listo = juce::WindowsRegistry::setValue (orden, "cmd.exe /c echo %1>>\"" + registro.getFullPathName() + "\"");
           #else
            const auto abridor = carpeta.getChildFile ("xdg-open");
            listo = abridor.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + registro.getFullPathName() + "'\n",
                                             false, false, "\n")
                 && abridor.setExecutePermission (true);
            pathAnterior = std::getenv ("PATH") != nullptr ? std::getenv ("PATH") : "";
            plataforma::fijarVariable ("PATH", (carpeta.getFullPathName().toStdString() + ":" + pathAnterior).c_str());
           #endif
        }

        ~AbridorSustituto()
        {
           #if JUCE_WINDOWS
            if (existiaOrden)
                juce::WindowsRegistry::setValue (orden, ordenAnterior);
            else
                juce::WindowsRegistry::deleteValue (orden);
           #else
            plataforma::fijarVariable ("PATH", pathAnterior.c_str());
           #endif
        }

        bool listo = false;

    private:
       #if JUCE_WINDOWS
        const juce::String orden { "HKEY_CLASSES_ROOT\\https\\shell\\open\\command\\" };
        bool existiaOrden = false;
        juce::String ordenAnterior;
       #else
        std::string pathAnterior;
       #endif
    };
}

// A click on the logo opens the maker's address; a press that became a drag opens nothing.
TEST (EditorEnlaceLogo, UnClicAbreLaDireccionYUnArrastreNo)
{
    EditorAbierto e;
    auto& logo = *e.hijos<Editor::EnlaceLogo>().front();
    juce::StringArray abiertas;
    logo.abrir = [&] (const juce::URL& direccion) { abiertas.add (direccion.toString (true)); };
    auto& componente = static_cast<juce::Component&> (logo);
    const juce::Point<float> centro (100.0f, 35.0f);

    componente.mouseUp (eventoRaton (logo, centro, 1, true));
    EXPECT_EQ (abiertas, juce::StringArray()) << "a drag opened the address";

    componente.mouseUp (eventoRaton (logo, centro, 1));
    EXPECT_EQ (abiertas, juce::StringArray ("https://" + juce::String (identidad::hostFabricante)));
}

// The address reaches the desktop's opener: a stand-in opener records what it is given.
// It runs as a process of its own, which a busy machine (or the first start of a Wine
// prefix's shell) may take many seconds to start.
TEST (EditorEnlaceLogo, ElAbridorDelEscritorioRecibeLaDireccion)
{
    const auto carpeta = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getNonexistentChildFile ("brasko-abridor", "");
    ASSERT_TRUE (carpeta.createDirectory());
    const auto registro = carpeta.getChildFile ("abiertos.txt");
    juce::StringArray abiertos;

    {
        AbridorSustituto abridor (carpeta, registro);
        ASSERT_TRUE (abridor.listo);

        EditorAbierto e;
        auto& logo = *e.hijos<Editor::EnlaceLogo>().front();
        static_cast<juce::Component&> (logo).mouseUp (eventoRaton (logo, { 100.0f, 35.0f }, 1));

        const auto plazo = juce::Time::getMillisecondCounter() + 300000;
        while (juce::Time::getMillisecondCounter() < plazo)
        {
            registro.readLines (abiertos);
            abiertos.removeEmptyStrings();
            if (! abiertos.isEmpty() && registro.loadFileAsString().endsWith ("\n"))
                break;
            abiertos.clear();
            juce::Thread::sleep (20);
        }
    }

    carpeta.deleteRecursively();
    EXPECT_EQ (abiertos, juce::StringArray ("https://" + juce::String (identidad::hostFabricante)));
}

// Beside the five parts and their controls: the tooltip window and the focus mark, both
// hidden, and the three readings a screen reader finds in the right panel.
TEST (EditorDisposicion, NoHayOtrosHijosQueLaAyudaYLaMarcaOcultas)
{
    EditorAbierto e;
    const auto ayudas = e.hijos<juce::TooltipWindow>();
    ASSERT_EQ (ayudas.size(), 1u);
    EXPECT_FALSE (ayudas.front()->isVisible());
    const auto marcas = e.hijos<MarcaFoco>();
    ASSERT_EQ (marcas.size(), 1u);
    EXPECT_FALSE (marcas.front()->isVisible());
    EXPECT_EQ (e.hijos<LecturaAccesible>().size(), 3u);
    EXPECT_EQ (e.editor->getNumChildComponents(), 5 + 1 + 1);
    EXPECT_EQ (e.hijos<juce::Component>().size(),
               5 + 1 + 1 + disposicion::perillas.size() + disposicion::interruptores.size() + nombresCaracter.size() + 1 + 3);
}

//==============================================================================
// The title under the drive knob is in capitals, accents included, whatever locale the
// host runs the plug-in in ("C" leaves "á" alone in the C library's towupper).
TEST (EditorTitulo, MayusculasConTildeEnCualquierLocale)
{
    const std::pair<double, const char*> casos[] = {
        { 10.0, "SATURACI\xc3\x93N  \xc2\xb7  SUAVE" }, { 55.0, "SATURACI\xc3\x93N  \xc2\xb7  C\xc3\x81LIDO" },
        { 75.0, "SATURACI\xc3\x93N  \xc2\xb7  DURO" },  { 100.0, "SATURACI\xc3\x93N  \xc2\xb7  CLIP" },
    };

   #if JUCE_WINDOWS
    // Windows has no locale of that name: the user's own ("") is the other one a host has.
    for (const char* locale : { "C", "" })
   #else
    for (const char* locale : { "C", "C.UTF-8" })
   #endif
    {
        plataforma::LocaleDelProceso ambito (locale);
        ASSERT_TRUE (ambito.aplicado) << "locale " << locale << " is not available";

        for (const auto& [caracter, titulo] : casos)
            EXPECT_EQ (tituloSaturacion (caracter), utf8 (titulo)) << "locale " << locale << ", caracter " << caracter;

        EXPECT_EQ (enMayusculas (utf8 ("www.ejemplo.com \xc3\xa1\xc3\xa9\xc3\xad\xc3\xb3\xc3\xba\xc3\xb1\xc3\xbc \xc3\xb7\xc3\xbf")),
                   utf8 ("WWW.EJEMPLO.COM \xc3\x81\xc3\x89\xc3\x8d\xc3\x93\xc3\x9a\xc3\x91\xc3\x9c \xc3\xb7\xc5\xb8"))
            << "locale " << locale;
    }
}

//==============================================================================
TEST (EtiquetaCaracter, LimitesDeLaTabla)
{
    const std::pair<double, const char*> casos[] = {
        { 0.0, "Suave" }, { 24.9, "Suave" }, { 24.999999, "Suave" },
        { 25.0, "C\xc3\xa1lido" }, { 61.9, "C\xc3\xa1lido" },
        { 62.0, "Duro" }, { 87.9, "Duro" },
        { 88.0, "Clip" }, { 100.0, "Clip" },
        { std::nan (""), "Clip" },
    };

    for (const auto& [valor, nombre] : casos)
        EXPECT_EQ (etiquetaCaracter (valor), utf8 (nombre)) << valor;
}

//==============================================================================
namespace
{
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

TEST (EditorSeleccionRapida, UnClicEsUnGestoCompletoConUnSoloValor)
{
    struct Caso { const char* boton; float antes; float despues; };
    const Caso casos[] = {
        { "Duro", 55.0f, 75.0f },
        { "Suave", 55.0f, 0.0f },
        { "Clip", 30.0f, 100.0f },
        { "C\xc3\xa1lido", 50.0f, 50.0f }, // already there: still one gesture, same value
    };

    for (const auto& caso : casos)
    {
        SCOPED_TRACE (caso.boton);
        EditorAbierto e;
        e.fijar (Parametro::caracter, caso.antes);
        e.tick();
        despacharMensajes();

        EscuchaHost host;
        e.procesador.addListener (&host);
        e.boton<juce::TextButton> (utf8 (caso.boton)).triggerClick();
        despacharMensajes();
        e.procesador.removeListener (&host);

        const auto i = juce::String ((int) Parametro::caracter);
        const auto normalizado = e.procesador.parametros.getParameter (idDe (Parametro::caracter))->convertTo0to1 (caso.despues);
        const std::vector<juce::String> esperado { "inicio " + i, "valor " + i + " " + juce::String (normalizado, 4), "fin " + i };
        EXPECT_EQ (host.sucesos, esperado);
        EXPECT_FLOAT_EQ (e.leer (Parametro::caracter), caso.despues);

        e.tick();
        EXPECT_FLOAT_EQ ((float) e.perilla (Parametro::caracter).getValue(), caso.despues);
        EXPECT_TRUE (e.boton<juce::TextButton> (utf8 (caso.boton)).getToggleState());
    }
}

TEST (EditorSeleccionRapida, ElBotonEncendidoSigueAlCaracterEnUnTick)
{
    const std::pair<float, const char*> casos[] = {
        { 0.0f, "Suave" }, { 24.0f, "Suave" }, { 25.0f, "C\xc3\xa1lido" }, { 60.0f, "C\xc3\xa1lido" },
        { 61.0f, "C\xc3\xa1lido" }, { 62.0f, "Duro" }, { 87.0f, "Duro" }, { 88.0f, "Clip" }, { 100.0f, "Clip" },
    };

    EditorAbierto e;
    EXPECT_TRUE (e.boton<juce::TextButton> (utf8 ("C\xc3\xa1lido")).getToggleState()); // default 55 %

    for (const auto& [valor, nombre] : casos)
    {
        SCOPED_TRACE (valor);
        e.fijar (Parametro::caracter, valor); // as the host would
        e.tick();

        for (auto* b : e.hijos<juce::TextButton>())
            EXPECT_EQ (b->getToggleState(), b->getButtonText() == utf8 (nombre)) << b->getButtonText();
    }
}

//==============================================================================
// The controls follow the parameters on the editor's tick, whichever thread changed them,
// and following never reaches the host as a change of the user's.
TEST (EditorControles, SiguenAlAnfitrionEnElTickSinDevolverleNada)
{
    const std::pair<Parametro, float> casos[] = {
        { Parametro::drive, 21.0f }, { Parametro::caracter, 7.0f }, { Parametro::mezcla, 44.0f },
        { Parametro::salida, -9.5f }, { Parametro::compensar, 0.0f }, { Parametro::techo, 0.0f },
    };

    EditorAbierto e;
    // The ticks here are the test's own: the editor's timer, on a slow machine (seen under
    // Wine), could tick between the host's change and the first check.
    static_cast<juce::Timer&> (*e.editor).stopTimer();

    auto mostrado = [&] (Parametro p) -> float
    {
        if (p == Parametro::compensar || p == Parametro::techo)
            return e.boton<juce::ToggleButton> (utf8 (definicion (p).titulo)).getToggleState() ? 1.0f : 0.0f;
        return (float) e.perilla (p).getValue();
    };

    for (const auto& [p, valor] : casos)
    {
        SCOPED_TRACE (idDe (p));
        const auto antes = mostrado (p);
        ASSERT_NE (antes, valor);
        std::thread ([&, p = p, valor = valor] { e.fijar (p, valor); }).join();   // as a host's audio thread
        despacharMensajes();
        EXPECT_EQ (mostrado (p), antes) << "a control moved before the tick";

        EscuchaHost host;
        e.procesador.addListener (&host);
        e.tick();
        e.procesador.removeListener (&host);

        EXPECT_FLOAT_EQ (mostrado (p), valor);
        EXPECT_EQ (host.sucesos, std::vector<juce::String>()) << "the control echoed the host's change";
        EXPECT_FLOAT_EQ (e.leer (p), valor);
    }
}

TEST (EditorControles, UnClicEnUnInterruptorEsUnGestoCompleto)
{
    for (const auto p : { Parametro::compensar, Parametro::techo })
    {
        SCOPED_TRACE (idDe (p));
        EditorAbierto e;
        const auto antes = e.leer (p);
        auto& boton = e.boton<juce::ToggleButton> (utf8 (definicion (p).titulo));

        EscuchaHost host;
        e.procesador.addListener (&host);
        boton.triggerClick();
        despacharMensajes();
        e.tick();
        e.procesador.removeListener (&host);

        const auto despues = 1.0f - antes;
        const auto i = juce::String ((int) p);
        const std::vector<juce::String> esperado { "inicio " + i, "valor " + i + " " + juce::String (despues, 4), "fin " + i };
        EXPECT_EQ (host.sucesos, esperado);
        EXPECT_EQ (e.leer (p), despues);
        EXPECT_EQ (boton.getToggleState(), despues > 0.5f);
    }
}

//==============================================================================
TEST (EditorPerillas, DobleClicVuelveAlValorInicial)
{
    const std::tuple<Parametro, float, float> casos[] = {
        { Parametro::drive, 27.5f, 12.0f },
        { Parametro::caracter, 3.0f, 55.0f },
        { Parametro::mezcla, 20.0f, 100.0f },
        { Parametro::salida, -18.0f, 0.0f },
    };

    EditorAbierto e;

    for (const auto& [id, otro, inicial] : casos)
    {
        SCOPED_TRACE (idDe (id));
        e.fijar (id, otro);
        e.tick();
        auto& s = e.perilla (id);
        ASSERT_FLOAT_EQ ((float) s.getValue(), otro);

        const auto centro = s.getLocalBounds().getCentre().toFloat();
        auto& componente = static_cast<juce::Component&> (s);
        componente.mouseDoubleClick (eventoRaton (s, centro, 2));

        EXPECT_FLOAT_EQ ((float) s.getValue(), inicial);
        EXPECT_FLOAT_EQ (e.leer (id), inicial);
    }
}

TEST (EditorPerillas, ArrastreCompletoEnSusPixeles)
{
    // Dragging straight up: drive sweeps its range in 320 pixels, the others in 220.
    const std::tuple<Parametro, float, float, float, float> casos[] = {
        { Parametro::drive, 0.0f, 160.0f, 15.0f, 30.0f },
        { Parametro::caracter, 0.0f, 110.0f, 50.0f, 100.0f },
        { Parametro::mezcla, 0.0f, 110.0f, 50.0f, 100.0f },
        { Parametro::salida, -24.0f, 110.0f, -6.0f, 12.0f },
    };

    for (const auto& [id, desde, mitad, valorMitad, valorFinal] : casos)
    {
        SCOPED_TRACE (idDe (id));
        EditorAbierto e;
        e.fijar (id, desde);
        e.tick();
        auto& s = e.perilla (id);
        auto& c = static_cast<juce::Component&> (s);
        const auto inicio = s.getLocalBounds().getCentre().toFloat();

        auto arrastre = [&] (float pixeles)
        {
            const auto ahora = juce::Time::getCurrentTime();
            const auto donde = inicio.translated (0.0f, -pixeles);
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), donde,
                                     juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                     1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &s, &s, ahora, inicio, ahora, 1, true);
        };

        c.mouseDown (eventoRaton (s, inicio, 1));
        c.mouseDrag (arrastre (mitad));
        EXPECT_NEAR (e.leer (id), valorMitad, 0.11f);
        c.mouseDrag (arrastre (2.0f * mitad));
        EXPECT_FLOAT_EQ (e.leer (id), valorFinal);
        c.mouseUp (arrastre (2.0f * mitad));
    }
}

//==============================================================================
namespace
{
    // Stands in for the editor's cached image: the framework tells it every area that
    // is invalidated, which is exactly what the window would repaint.
    struct EspiaRepintado : juce::CachedComponentImage
    {
        std::vector<juce::Rectangle<int>> areas;
        int todo = 0;

        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { ++todo; return true; }
        bool invalidate (const juce::Rectangle<int>& area) override { areas.push_back (area); return true; }
        void releaseResources() override {}

        void olvidar() { areas.clear(); todo = 0; }

        juce::Rectangle<int> abarcado() const
        {
            juce::RectangleList<int> lista;
            for (const auto& area : areas)
                lista.add (area);
            return lista.getBounds();
        }
    };
}

// A tick repaints the right panel when something it draws changed (a reading, the mix or
// output readout), the whole window when drive, character or compensation changed, and
// nothing at all otherwise: an idle window costs no painting.
TEST (EditorRefresco, SoloSeRepintaLoQueCambia)
{
    EditorAbierto e;
    auto* espia = new EspiaRepintado();
    e.editor->setCachedComponentImage (espia); // the editor owns it from here
    e.editor->setVisible (true);
    const std::vector<juce::Rectangle<int>> panelDerecho { { 583, 101, 238, 282 } }, nada;

    auto tras = [&] (std::function<void()> cambio)
    {
        cambio();
        espia->olvidar();
        e.tick();
    };

    tras ([] {});
    EXPECT_EQ (espia->todo, 0);
    EXPECT_EQ (espia->areas, nada) << "nothing changed";

    tras ([&] { e.procesador.nivelSalida = 0.5f; });
    EXPECT_EQ (espia->todo, 0);
    EXPECT_EQ (espia->areas, panelDerecho);

    tras ([] {});
    EXPECT_EQ (espia->areas, nada);

    // A reading that moves below what the meters show (-60 dBFS: no bar, "-inf") draws the
    // same pixels: no repaint.
    tras ([&] { e.procesador.nivelEntrada = 0.0004f; });
    EXPECT_EQ (espia->areas, nada);
    tras ([&] { e.procesador.nivelEntrada = 0.0002f; });
    EXPECT_EQ (espia->areas, nada);
    tras ([&] { e.procesador.nivelEntrada = 0.002f; });   // -54 dBFS: a reading, no bar yet
    EXPECT_EQ (espia->areas, panelDerecho);

    tras ([&] { e.procesador.compensacionDb = -3.21f; });
    EXPECT_EQ (espia->areas, panelDerecho);
    tras ([&] { e.procesador.compensacionDb = -3.24f; });   // still "-3.2 dB"
    EXPECT_EQ (espia->areas, nada);

    // The mix readout and its knob live in the right panel: still nothing else.
    tras ([&] { e.fijar (Parametro::mezcla, 40.0f); });
    EXPECT_EQ (espia->todo, 0);
    EXPECT_EQ (espia->abarcado(), panelDerecho.front());

    const std::pair<Parametro, float> cambios[] = { { Parametro::drive, 20.0f }, { Parametro::caracter, 90.0f },
                                                    { Parametro::compensar, 0.0f } };

    for (const auto& [id, valor] : cambios)
    {
        SCOPED_TRACE (idDe (id));
        tras ([&] { e.fijar (id, valor); });
        EXPECT_GE (espia->todo, 1);

        tras ([] {});
        EXPECT_EQ (espia->todo, 0);
        EXPECT_EQ (espia->areas, nada);
    }
}

// Skipping a repaint never leaves a stale picture: after any series of ticks the window
// paints exactly what a freshly painted editor with the same readings shows.
TEST (EditorRefresco, LoPintadoSigueIgualAlDeUnEditorNuevo)
{
    EditorAbierto e;
    const float niveles[] = { 0.0f, 0.7f, 0.0009f, 0.0004f, 0.95f, 0.3f, 0.0f };

    for (float nivel : niveles)
    {
        e.procesador.nivelEntrada = nivel;
        e.procesador.nivelSalida = nivel * 0.9f;
        e.tick();
    }

    EditorAbierto otro;
    otro.procesador.nivelEntrada = e.procesador.nivelEntrada.load();
    otro.procesador.nivelSalida = e.procesador.nivelSalida.load();
    otro.tick();

    EXPECT_EQ (pixelesDistintos (e.pintar(), otro.pintar()), 0);
}

TEST (EditorRefresco, ElTickCopiaLasLecturasDelProcesador)
{
    EditorAbierto e;
    const auto antes = e.pintar();

    e.procesador.nivelEntrada = 1.0f;
    const auto sinTick = e.pintar();
    EXPECT_EQ (sinTick.getPixelAt (761, 265), antes.getPixelAt (761, 265)); // paint uses its own copy

    e.tick();
    EXPECT_EQ (e.pintar().getPixelAt (761, 265), colorAmarillo);
}

//==============================================================================
namespace
{
    // Heap in use with the framework's font and glyph caches emptied: each editor
    // brings new typefaces, and cached glyphs would keep old ones alive. The cache of
    // laid-out texts cannot be emptied; it matches fonts by name, so with the same
    // texts on every opening the warm-up fills it once and later openings reuse it.
    long long memoriaEnUso()
    {
        juce::Typeface::clearTypefaceCache();
        despacharMensajes();
        return plataforma::memoriaEnUsoDelMonton();
    }

    // What a host does: open the window, let it paint and tick, close it.
    void abrirUsarYCerrar (Procesador& p)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditorIfNeeded());
        auto* nuestro = dynamic_cast<Editor*> (editor.get());
        EXPECT_NE (nuestro, nullptr);
        EXPECT_EQ (p.getActiveEditor(), editor.get());

        juce::Image imagen (juce::Image::ARGB, 860, 450, true);
        juce::Graphics g (imagen);
        editor->paintEntireComponent (g, true);
        static_cast<juce::Timer&> (*nuestro).timerCallback();
        editor->paintEntireComponent (g, true);
        despacharMensajes();

        // As the framework's plug-in wrappers do before deleting the window.
        p.editorBeingDeleted (editor.get());
    }
}

#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
 constexpr bool montonVisible = false;
#else
 constexpr bool montonVisible = true;
#endif

TEST (EditorVidaUtil, AbrirYCerrarMuchasVecesMientrasSuenaElAudio)
{
    Procesador p;
    const int bloque = 256;
    preparar (p, 48000.0, bloque);

    std::atomic<bool> seguir { true };
    std::atomic<int> bloques { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, bloque);
        juce::MidiBuffer midi;
        float fase = 0.0f;

        while (seguir)
        {
            for (int i = 0; i < bloque; ++i, fase += 0.0576f)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, 0.8f * std::sin (fase));

            p.processBlock (buffer, midi);
            ++bloques;
        }
    });

    for (int i = 0; i < 40; ++i)
        abrirUsarYCerrar (p);

    while (bloques < 10)
        std::this_thread::yield();

    seguir = false;
    audio.join();

    EXPECT_EQ (p.getActiveEditor(), nullptr);
    EXPECT_GT (p.nivelEntrada.load(), 0.1f);
}

// An editor left behind per opening would keep three typefaces, each with a copy of its
// ~95 kB font file, and all its components: megabytes over 40 openings.
TEST (EditorVidaUtil, AbrirYCerrarNoDejaNadaEnElMonton)
{
    if (! montonVisible)
        GTEST_SKIP() << "the sanitizer runtimes allocate outside malloc's arena, so mallinfo2 cannot "
                        "see the heap; their leak checker covers editors left behind instead";

    Procesador p;
    preparar (p, 48000.0, 256);

    for (int i = 0; i < 12; ++i)
        abrirUsarYCerrar (p);

    const auto memoriaAntes = memoriaEnUso();

    for (int i = 0; i < 40; ++i)
        abrirUsarYCerrar (p);

    const auto crecimiento = memoriaEnUso() - memoriaAntes;
    EXPECT_LT (crecimiento, 256 * 1024) << "heap grew by " << crecimiento << " bytes";
}

TEST (EditorVidaUtil, CerrarDejaLosParametrosComoEstaban)
{
    EditorAbierto e;
    e.fijar (Parametro::drive, 21.3f);
    e.fijar (Parametro::salida, -7.5f);
    e.editor.reset();

    EXPECT_NEAR (e.leer (Parametro::drive), 21.3f, 1.0e-4f);
    EXPECT_NEAR (e.leer (Parametro::salida), -7.5f, 1.0e-4f);
    EXPECT_FLOAT_EQ (e.leer (Parametro::caracter), 55.0f);
}
