#include "Render.h"
#include "Formato.h"

namespace anfitrion
{
    void atenderMensajes (int milisegundos)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milisegundos);
    }

    bool atenderPendientes()
    {
        // The loop serves its own queue in order, and in each round the file descriptors a
        // plug-in's own framework posts through (the host's run loop): two markers, each
        // posted once the one before has arrived, come after everything posted until now.
        constexpr double plazoMs = 120000.0;   // a deadline for a loop that never serves us
        const auto inicio = juce::Time::getMillisecondCounterHiRes();

        for (int ronda = 0; ronda < 2; ++ronda)
        {
            auto llegado = std::make_shared<bool> (false);
            juce::MessageManager::callAsync ([llegado] { *llegado = true; });

            while (! *llegado)
            {
                if (juce::Time::getMillisecondCounterHiRes() - inicio > plazoMs)
                    return false;
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            }
        }

        return true;
    }

    bool preparar (juce::AudioPluginInstance& instancia, double frecuencia, int tamanoBloque,
                   int canales, juce::String& error)
    {
        const auto conjunto = juce::AudioChannelSet::canonicalChannelSet (canales);
        auto disposicion = instancia.getBusesLayout();

        for (auto* buses : { &disposicion.inputBuses, &disposicion.outputBuses })
            for (int i = 0; i < buses->size(); ++i)
                buses->getReference (i) = (i == 0 ? conjunto : juce::AudioChannelSet::disabled());

        if (conjunto.isDisabled() || ! instancia.setBusesLayout (disposicion))
        {
            error = "the plug-in does not take " + juce::String (canales) + " channel"
                  + (canales == 1 ? "" : "s") + " in and out";
            return false;
        }

        instancia.prepareToPlay (frecuencia, tamanoBloque);

        // The latency reaches the host asynchronously in some formats, after a first run in
        // others.
        if (const auto* formato = formatoDe (instancia))
            formato->trasPreparar (instancia);

        atenderPendientes();

        return true;
    }

    juce::AudioBuffer<float> procesar (juce::AudioPluginInstance& instancia,
                                       const juce::AudioBuffer<float>& entrada,
                                       int tamanoBloque, bool conservarLatencia,
                                       const std::function<void (double)>& progreso,
                                       int silencioPrevio)
    {
        const int latencia = juce::jmax (0, instancia.getLatencySamples());
        const int previo = juce::jmax (0, silencioPrevio);
        const int muestras = entrada.getNumSamples();
        const int total = previo + muestras + latencia;
        const int canalesSalida = instancia.getTotalNumOutputChannels();
        const int canalesBloque = juce::jmax (canalesSalida, instancia.getTotalNumInputChannels());
        const int desplazamiento = previo + (conservarLatencia ? 0 : latencia);

        juce::AudioBuffer<float> salida (canalesSalida, muestras + (conservarLatencia ? latencia : 0));
        juce::AudioBuffer<float> bloque (canalesBloque, tamanoBloque);
        juce::MidiBuffer midi;

        for (int inicio = 0; inicio < total; inicio += tamanoBloque)
        {
            const int n = juce::jmin (tamanoBloque, total - inicio);
            bloque.setSize (canalesBloque, n, false, false, true);
            bloque.clear();

            // Input sample k goes in at previo + k.
            const int desdeEntrada = juce::jmax (inicio, previo);
            const int hastaEntrada = juce::jmin (inicio + n, previo + muestras);

            for (int ch = 0; ch < juce::jmin (canalesBloque, entrada.getNumChannels()); ++ch)
                if (hastaEntrada > desdeEntrada)
                    bloque.copyFrom (ch, desdeEntrada - inicio, entrada, ch, desdeEntrada - previo,
                                     hastaEntrada - desdeEntrada);

            instancia.processBlock (bloque, midi);
            midi.clear();

            // Output sample t of this block lands at t - desplazamiento.
            const int desde = juce::jmax (inicio, desplazamiento);
            const int hasta = juce::jmin (inicio + n, desplazamiento + salida.getNumSamples());

            for (int ch = 0; ch < canalesSalida && hasta > desde; ++ch)
                salida.copyFrom (ch, desde - desplazamiento, bloque, ch, desde - inicio, hasta - desde);

            if (progreso)
                progreso ((double) (inicio + n) / (double) total);
        }

        return salida;
    }
}
