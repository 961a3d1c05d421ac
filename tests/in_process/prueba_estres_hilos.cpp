// Audio, host automation and the window all at once on one processor, the way a busy
// host drives it. Fixed seeds, so a failure replays; BRASKO_STRESS scales the length.
#include "Ayudas.h"
#include "AyudasEditor.h"
#include "Estres.h"
#include "Plataforma.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <random>
#include <thread>

using namespace pruebas;

namespace
{
    struct Recuento
    {
        std::atomic<bool> parar { false };
        std::atomic<long> bloques { 0 }, muestras { 0 }, noFinitas { 0 }, sobreTecho { 0 }, cambios { 0 };
    };

    // Host audio thread: block sizes from 0 to four times the prepared maximum, loud
    // and quiet material. "techo" stays on for the whole run, so every sample must
    // stay within full scale.
    void hiloAudio (Procesador& p, Recuento& r, int maximo)
    {
        std::mt19937 azar (2024);
        juce::AudioBuffer<float> buffer (2, 4 * maximo);
        juce::MidiBuffer midi;
        double fase = 0.0;

        while (! r.parar.load())
        {
            const int n = std::uniform_int_distribution<int> (0, 4 * maximo) (azar);
            const float nivel = std::uniform_real_distribution<float> (0.0f, 2.0f) (azar);

            for (int i = 0; i < n; ++i, fase += 0.013)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, nivel * (float) std::sin (fase * (ch + 1)));

            juce::AudioBuffer<float> bloque (buffer.getArrayOfWritePointers(), 2, 0, n);
            p.processBlock (bloque, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                {
                    const float x = bloque.getSample (ch, i);
                    r.noFinitas += std::isfinite (x) ? 0 : 1;
                    r.sobreTecho += std::abs (x) > 1.0f ? 1 : 0;
                }

            ++r.bloques;
            r.muestras += n;
        }
    }

    // Host automation from its own thread. A host sets values and tells the plug-in's
    // listeners; gestures are the window's (the message thread's) to begin and end.
    void hiloAutomatizacion (Procesador& p, Recuento& r)
    {
        std::mt19937 azar (77);
        std::vector<juce::RangedAudioParameter*> automatizables;   // all but the ceiling
        for (const auto& d : tablaParametros)
            if (d.parametro != Parametro::techo)
                automatizables.push_back (p.parametros.getParameter (d.id));

        while (! r.parar.load())
        {
            auto* parametro = automatizables[azar() % automatizables.size()];
            parametro->setValueNotifyingHost (std::uniform_real_distribution<float> (0.0f, 1.0f) (azar));
            ++r.cambios;
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    }
}

TEST (EstresHilos, AudioAutomatizacionYVentanaALaVez)
{
    Procesador p;
    preparar (p, 48000.0, 512);
    Recuento r;

    std::thread audio (hiloAudio, std::ref (p), std::ref (r), 512);
    std::thread automatizacion (hiloAutomatizacion, std::ref (p), std::ref (r));

    // Message thread: the window opens and closes while everything runs, and its own
    // controls move the parameters too.
    std::mt19937 azar (9);
    long gestosDeVentana = 0;

    for (int vuelta = 0; vuelta < estres::cuantos (15); ++vuelta)
    {
        auto editor = std::make_unique<Editor> (p);
        const auto perillas = pruebas_editor::descendientes<juce::Slider> (*editor);
        const auto botones = pruebas_editor::descendientes<juce::TextButton> (*editor);
        ASSERT_FALSE (perillas.empty());
        ASSERT_FALSE (botones.empty());

        for (int paso = 0; paso < 20; ++paso)
        {
            auto* perilla = perillas[azar() % perillas.size()];
            perilla->setValue (perilla->proportionOfLengthToValue (std::uniform_real_distribution<double> (0.0, 1.0) (azar)));

            if (azar() % 4 == 0)
                botones[azar() % botones.size()]->triggerClick();

            ++gestosDeVentana;

            pruebas_editor::despacharMensajes();
            static_cast<juce::Timer&> (*editor).timerCallback();

            juce::Image imagen (juce::Image::ARGB, 860, 450, true);
            juce::Graphics g (imagen);
            editor->paintEntireComponent (g, true);
        }

        editor.reset();
        pruebas_editor::despacharMensajes();
    }

    r.parar = true;
    audio.join();
    automatizacion.join();

    std::printf ("[ stress   ] %ld blocks, %ld samples, %ld automation changes, %ld window gestures, 0 crashes\n",
                 r.bloques.load(), r.muestras.load(), r.cambios.load(), gestosDeVentana);
    EXPECT_GT (r.bloques.load(), 0);
    EXPECT_GT (gestosDeVentana, 0);
    EXPECT_EQ (r.noFinitas.load(), 0);
    EXPECT_EQ (r.sobreTecho.load(), 0);
    EXPECT_EQ (p.getLatencySamples(), 61);
    EXPECT_TRUE (std::isfinite (p.nivelSalida.load()));
    EXPECT_LE (p.nivelSalida.load(), 1.0f);
}
