// window: the plug-in's window open for a while, with or without the demo playing in real
// time on an audio thread of its own, and what the message thread (the window's
// painting, its timer, the host's own loop) cost meanwhile.
#include "Comandos.h"
#include "VentanaAbierta.h"
#include "Anfitrion.h"
#include "Demo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

namespace comandos
{
    namespace
    {
        // Feeds the demo, looping, in blocks at the pace of a real sound card.
        class HiloDeAudio
        {
        public:
            HiloDeAudio (juce::AudioPluginInstance& i) : instancia (i), demo (anfitrion::crearDemo()) {}

            void arrancar()
            {
                hilo = std::thread ([this]
                {
                    constexpr int bloque = 512;
                    juce::AudioBuffer<float> buffer (demo.getNumChannels(), bloque);
                    juce::MidiBuffer midi;
                    const auto periodo = std::chrono::duration<double> (bloque / anfitrion::frecuenciaDemo);
                    auto siguiente = std::chrono::steady_clock::now();

                    for (int inicio = 0; ! parar; inicio = (inicio + bloque) % (demo.getNumSamples() - bloque))
                    {
                        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                            buffer.copyFrom (ch, 0, demo, ch, inicio, bloque);

                        instancia.processBlock (buffer, midi);
                        siguiente += std::chrono::duration_cast<std::chrono::steady_clock::duration> (periodo);
                        std::this_thread::sleep_until (siguiente);
                    }
                });
            }

            ~HiloDeAudio()
            {
                parar = true;
                if (hilo.joinable())
                    hilo.join();
            }

        private:
            juce::AudioPluginInstance& instancia;
            juce::AudioBuffer<float> demo;
            std::atomic<bool> parar { false };
            std::thread hilo;
        };
    }

    int window (const Opciones& opciones)
    {
        if (! opciones.posicionales.isEmpty())
            return fallar ("window takes no file (brasko-host --help)", 2);

        juce::String error;
        VentanaAbierta ventana;

        if (! ventana.abrir (opciones, error, [] (juce::AudioPluginInstance& instancia, juce::String& e)
                             { return anfitrion::preparar (instancia, anfitrion::frecuenciaDemo, 512, 2, e); }))
            return fallar (error);

        HiloDeAudio audio (*ventana.instancia);

        if (opciones.demo)
            audio.arrancar();

        anfitrion::atenderMensajes (2000);   // settled: fonts loaded, first paints done

        // Waits the way a host's event loop does, asleep until the next event. The timed
        // loop of the other commands polls every millisecond, which would cost more than
        // the window itself; the quit it ends with is fine here, as nothing is dispatched
        // after the measurement.
        const double cpuAntes = segundosDeCpuDeEsteHilo();
        const auto antes = juce::Time::getMillisecondCounterHiRes();
        juce::Timer::callAfterDelay (opciones.segundos * 1000,
                                     [] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
        juce::MessageManager::getInstance()->runDispatchLoop();
        const double transcurrido = (juce::Time::getMillisecondCounterHiRes() - antes) * 0.001;
        const double cpu = segundosDeCpuDeEsteHilo() - cpuAntes;

        std::cout << "message thread: " << juce::String (100.0 * cpu / transcurrido, 2) << " % of a core over "
                  << juce::String (transcurrido, 1) << " s, window open, "
                  << (opciones.demo ? "demo playing" : "idle (no audio)") << "\n";
        return 0;
    }
}
