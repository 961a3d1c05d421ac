#include "AyudasEditor.h"

#include <gtest/gtest.h>

using namespace pruebas_editor;
using pruebas::preparar;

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
