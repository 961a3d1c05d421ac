// What the window repaints on its tick.
#include "AyudasEditor.h"

#include <gtest/gtest.h>

using namespace pruebas_editor;
using pruebas::preparar;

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
