#include "AyudasEditor.h"

#include <gtest/gtest.h>

#include <thread>

using namespace pruebas_editor;
using pruebas::preparar;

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
