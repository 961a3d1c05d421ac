// time: what the plug-in's processing costs, in ns per stereo frame, on a steady signal.
// Any plug-in the tool hosts can be timed the same way, so other saturators are measured
// beside ours by the same harness.
#include "Comandos.h"
#include "Anfitrion.h"
#include "FormatoLv2.h"

#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <vector>

namespace comandos
{
    namespace
    {
        constexpr double frecuencia = 48000.0;
        constexpr int rondas = 5;

        std::unique_ptr<juce::AudioPluginInstance> cargar (const Opciones& opciones, int bloque, juce::String& error)
        {
            if (opciones.plugin.isNotEmpty())
                return anfitrion::cargarLv2 (moduloElegido (opciones), opciones.plugin, frecuencia, bloque, error);

            return anfitrion::cargarModulo (moduloElegido (opciones), error, frecuencia, bloque);
        }

        // The instances a stereo signal needs: one that takes two channels, else one per
        // channel.
        std::vector<std::unique_ptr<juce::AudioPluginInstance>> instancias (const Opciones& opciones, int bloque,
                                                                            juce::String& error)
        {
            std::vector<std::unique_ptr<juce::AudioPluginInstance>> lista;
            auto primera = cargar (opciones, bloque, error);

            if (primera == nullptr)
                return {};

            const bool mono = primera->getTotalNumInputChannels() < 2 || primera->getTotalNumOutputChannels() < 2;
            lista.push_back (std::move (primera));

            if (mono)
            {
                auto segunda = cargar (opciones, bloque, error);
                if (segunda == nullptr)
                    return {};

                lista.push_back (std::move (segunda));
            }

            for (auto& instancia : lista)
            {
                for (const auto& [id, valor] : opciones.ajustes)
                    if (! anfitrion::fijarParametro (*instancia, id, valor, error))
                        return {};

                instancia->setNonRealtime (false);
                instancia->prepareToPlay (frecuencia, bloque);
            }

            return lista;
        }

        // The plug-in's own channel count, at least the channels it is given.
        int canalesDe (const juce::AudioPluginInstance& instancia)
        {
            return juce::jmax (1, instancia.getTotalNumInputChannels(), instancia.getTotalNumOutputChannels());
        }

        // One block through every instance: the stereo input split among them.
        void procesar (std::vector<std::unique_ptr<juce::AudioPluginInstance>>& lista, const juce::AudioBuffer<float>& entrada,
                       std::vector<juce::AudioBuffer<float>>& buffers, juce::MidiBuffer& midi)
        {
            for (size_t k = 0; k < lista.size(); ++k)
            {
                auto& buffer = buffers[k];
                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    buffer.copyFrom (ch, 0, entrada, juce::jmin (entrada.getNumChannels() - 1, (int) k + ch), 0, entrada.getNumSamples());

                midi.clear();
                lista[k]->processBlock (buffer, midi);
            }
        }
    }

    int tiempo (const Opciones& opciones)
    {
        if (! opciones.posicionales.isEmpty())
            return fallar ("time takes no file (brasko-host --help)", 2);

        const int bloque = opciones.tamanoBloque;
        juce::String error;
        auto lista = instancias (opciones, bloque, error);

        if (lista.empty())
            return fallar (conPista (opciones, error));

        juce::AudioBuffer<float> entrada (2, bloque);
        std::vector<juce::AudioBuffer<float>> buffers;
        for (auto& instancia : lista)
            buffers.emplace_back (canalesDe (*instancia), bloque);

        juce::MidiBuffer midi;
        juce::int64 frame = 0;

        auto siguienteEntrada = [&]
        {
            for (int i = 0; i < bloque; ++i, ++frame)
                for (int ch = 0; ch < 2; ++ch)
                    entrada.setSample (ch, i, 0.7f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 55.0 * (double) frame / frecuencia));
        };

        // A second of warm-up, then the rounds; the input is made outside the timed part.
        for (int b = 0; b < (int) frecuencia / bloque; ++b)
        {
            siguienteEntrada();
            procesar (lista, entrada, buffers, midi);
        }

        const double segundosRonda = (opciones.conSegundos ? opciones.segundos : 3) / (double) rondas;
        double mejor = 0.0;

        for (int ronda = 0; ronda < rondas; ++ronda)
        {
            double ocupado = 0.0;
            juce::int64 frames = 0;

            while (ocupado < segundosRonda)
            {
                siguienteEntrada();
                const auto inicio = std::chrono::steady_clock::now();
                procesar (lista, entrada, buffers, midi);
                ocupado += std::chrono::duration<double> (std::chrono::steady_clock::now() - inicio).count();
                frames += bloque;
            }

            const double nsPorFrame = ocupado * 1.0e9 / (double) frames;
            mejor = ronda == 0 ? nsPorFrame : juce::jmin (mejor, nsPorFrame);
        }

        for (auto& instancia : lista)
            instancia->releaseResources();

        std::cout << lista.front()->getName() << ": " << juce::String (mejor, 1) << " ns per stereo frame"
                  << (lista.size() > 1 ? " (two mono instances)" : "") << ", blocks of " << bloque << "\n";
        return 0;
    }
}
