// The window as a screen reader sees it: the editor on the screen (a virtual one here),
// its accessibility tree walked from the top. Every control has its role, its title as the
// window paints it and its value as the window writes it; a knob set through the value
// interface reaches its parameter as one host gesture, and the logo link opens when pressed.
#include "editor/Editor.h"
#include "editor/Textos.h"
#include "plugin/Identidad.h"
#include "plugin/Procesador.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    struct Visto
    {
        juce::AccessibilityRole papel;
        juce::String valor;
        bool marcado = false;
        juce::AccessibilityHandler* manejador = nullptr;
    };

    // Every handler under the top one with a title, by title.
    void recorrer (juce::AccessibilityHandler& h, std::map<juce::String, Visto>& vistos)
    {
        for (auto* hijo : h.getChildren())
        {
            if (const auto titulo = hijo->getTitle(); titulo.isNotEmpty())
            {
                const auto* valor = hijo->getValueInterface();
                vistos[titulo] = { hijo->getRole(), valor != nullptr ? valor->getCurrentValueAsString() : juce::String(),
                                   hijo->getCurrentState().isChecked(), hijo };
            }
            recorrer (*hijo, vistos);
        }
    }

    struct EscuchaGestos : juce::AudioProcessorListener
    {
        juce::StringArray sucesos;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int i, float v) override { sucesos.add ("valor " + juce::String (i) + " " + juce::String (v, 4)); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int i) override { sucesos.add ("inicio " + juce::String (i)); }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int i) override { sucesos.add ("fin " + juce::String (i)); }
    };

    struct VentanaEnPantalla
    {
        VentanaEnPantalla()
        {
            editor.reset (dynamic_cast<Editor*> (procesador.createEditor()));
            editor->addToDesktop (0);
            editor->setVisible (true);
        }

        ~VentanaEnPantalla() { editor->removeFromDesktop(); }

        std::map<juce::String, Visto> arbol()
        {
            std::map<juce::String, Visto> vistos;
            recorrer (*editor->getAccessibilityHandler(), vistos);
            return vistos;
        }

        Procesador procesador;
        std::unique_ptr<Editor> editor;
    };
}

TEST (Accesibilidad, CadaControlConSuPapelTituloYValor)
{
    VentanaEnPantalla v;
    ASSERT_NE (v.editor->getPeer(), nullptr) << "the window is not on a screen";
    ASSERT_NE (v.editor->getAccessibilityHandler(), nullptr);
    EXPECT_EQ (v.editor->getAccessibilityHandler()->getTitle(), "Brasko 808");

    using R = juce::AccessibilityRole;
    struct Esperado { const char* titulo; R papel; const char* valor; bool marcado; };
    const Esperado esperados[] = {
        { "DRIVE", R::slider, "12.0 dB", false },      { "CARÁCTER", R::slider, "55 %", false },
        { "MEZCLA", R::slider, "100 %", false },       { "SALIDA", R::slider, "0.0 dB", false },
        { "COMPENSAR", R::toggleButton, "activado", true }, { "TECHO 0 dB", R::toggleButton, "activado", true },
        { "Suave", R::radioButton, "", false },       { "Cálido", R::radioButton, "", true },
        { "Duro", R::radioButton, "", false },        { "Clip", R::radioButton, "", false },
        { identidad::hostFabricante, R::hyperlink, "", false },
        { "IN", R::staticText, "-∞ dB", false },       { "OUT", R::staticText, "-∞ dB", false },
        { "COMPENSACIÓN", R::staticText, "+0.0 dB", false },
    };

    const auto vistos = v.arbol();
    for (const auto& e : esperados)
    {
        const auto titulo = utf8 (e.titulo);
        SCOPED_TRACE (titulo);
        const auto it = vistos.find (titulo);
        ASSERT_NE (it, vistos.end()) << "no control with this title";
        EXPECT_EQ (it->second.papel, e.papel);
        EXPECT_EQ (it->second.valor, utf8 (e.valor));
        EXPECT_EQ (it->second.marcado, e.marcado);
    }
}

TEST (Accesibilidad, UnaPerillaFijadaPorSuValorEsUnGestoDelAnfitrion)
{
    VentanaEnPantalla v;
    auto* drive = v.arbol().at ("DRIVE").manejador;
    ASSERT_NE (drive->getValueInterface(), nullptr);

    EscuchaGestos host;
    v.procesador.addListener (&host);
    drive->getValueInterface()->setValue (20.0);
    v.procesador.removeListener (&host);

    const auto i = juce::String ((int) Parametro::drive);
    const juce::StringArray esperado { "inicio " + i, "valor " + i + " " + juce::String (20.0f / 30.0f, 4), "fin " + i };
    EXPECT_EQ (host.sucesos, esperado);
    EXPECT_FLOAT_EQ (v.procesador.valor (Parametro::drive), 20.0f);
    EXPECT_EQ (drive->getValueInterface()->getCurrentValueAsString(), "20.0 dB");

    // Typed as the window writes it, unit included.
    drive->getValueInterface()->setValueAsString ("7.5 dB");
    EXPECT_FLOAT_EQ (v.procesador.valor (Parametro::drive), 7.5f);
}

// The readings the right panel paints, in the units it shows them in, for reading only.
TEST (Accesibilidad, LasLecturasDeNivelYCompensacionSonValoresDeSoloLectura)
{
    VentanaEnPantalla v;
    v.procesador.nivelEntrada = 0.5f;
    v.procesador.nivelSalida = 1.0f;
    v.procesador.compensacionDb = -3.24f;
    static_cast<juce::Timer&> (*v.editor).timerCallback();

    auto vistos = v.arbol();
    const std::pair<const char*, const char*> esperados[] = { { "IN", "-6.0 dB" }, { "OUT", "0.0 dB" }, { "COMPENSACIÓN", "-3.2 dB" } };
    for (const auto& [titulo, valor] : esperados)
    {
        SCOPED_TRACE (titulo);
        auto* valorAccesible = vistos.at (utf8 (titulo)).manejador->getValueInterface();
        ASSERT_NE (valorAccesible, nullptr);
        EXPECT_EQ (valorAccesible->getCurrentValueAsString(), utf8 (valor));
        EXPECT_TRUE (valorAccesible->isReadOnly());
        valorAccesible->setValueAsString ("0 dB");
        EXPECT_EQ (valorAccesible->getCurrentValueAsString(), utf8 (valor));
    }

    auto* compensar = v.procesador.parametros.getParameter ("compensar");
    compensar->setValueNotifyingHost (0.0f);
    static_cast<juce::Timer&> (*v.editor).timerCallback();
    EXPECT_EQ (v.arbol().at (utf8 ("COMPENSACIÓN")).valor, "OFF");
}

TEST (Accesibilidad, ElEnlaceDelLogoSeAbreAlPulsarlo)
{
    VentanaEnPantalla v;
    juce::StringArray abiertas;
    for (auto* c : v.editor->getChildren())
        for (auto* nieto : c->getChildren())
            if (auto* enlace = dynamic_cast<EnlaceLogo*> (nieto))
                enlace->abrir = [&] (const juce::URL& u) { abiertas.add (u.toString (false)); };

    auto* enlace = v.arbol().at (identidad::hostFabricante).manejador;
    ASSERT_TRUE (enlace->getActions().contains (juce::AccessibilityActionType::press));
    EXPECT_TRUE (enlace->getActions().invoke (juce::AccessibilityActionType::press));
    EXPECT_EQ (abiertas, juce::StringArray ("https://" + juce::String (identidad::hostFabricante)));
}
