// Where the window's parts and controls are, and what each control tells the user.
#include "AyudasEditor.h"

#include "plugin/Identidad.h"

#include <gtest/gtest.h>

using namespace pruebas_editor;
using pruebas::preparar;

namespace
{
    // Made when a test asks for it, once the framework has started (main): a cursor made
    // while the program loads would start the framework's windowing before it.
    juce::MouseCursor mano() { return juce::MouseCursor::PointingHandCursor; }
}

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
