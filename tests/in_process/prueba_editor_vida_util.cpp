// Opening and closing the window, again and again, while the audio runs.
#include "AyudasEditor.h"
#include "Plataforma.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace pruebas_editor;
using pruebas::preparar;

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
