// Speed of processBlock against the bare framework chain (4x oversampling around a
// tanh), the cost of a silent tail after loud audio, and the aliasing figure.
#include "plugin/Procesador.h"
#include "engine/RutaSimd.h"

#include "CadenaReferencia.h"
#include "Demo.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
    constexpr double frecuenciaMuestreo = 48000.0;

    void llenarSeno (juce::AudioBuffer<float>& b, double hz, float amplitud, int desde = 0)
    {
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                b.setSample (ch, i, amplitud * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (desde + i) / frecuenciaMuestreo));
    }

    void contadores (benchmark::State& estado, int bloque)
    {
        const double frames = (double) estado.iterations() * bloque;
        estado.counters["s_por_frame"] = benchmark::Counter (frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        estado.counters["tiempo_real_x"] = benchmark::Counter (frames / frecuenciaMuestreo, benchmark::Counter::kIsRate);
    }

    // Our processBlock at default settings, stereo, 48 kHz, on the instruction set the CPU
    // offers (the name says which), and on the SSE2 every x86-64 CPU has.
    void procesarBloques (benchmark::State& estado, RutaSimd maxima)
    {
        limitarRutas (maxima);
        const int bloque = (int) estado.range (0);
        Procesador p;
        p.setRateAndBufferSizeDetails (frecuenciaMuestreo, bloque);
        p.prepareToPlay (frecuenciaMuestreo, bloque);

        juce::AudioBuffer<float> entrada (2, bloque), buffer (2, bloque);
        llenarSeno (entrada, 55.0, 0.7f);
        juce::MidiBuffer midi;

        for (auto _ : estado)
        {
            buffer.makeCopyOf (entrada, true);
            p.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        contadores (estado, bloque);
        limitarRutas (RutaSimd::avx2);
    }

    void Brasko808 (benchmark::State& estado)      { procesarBloques (estado, RutaSimd::avx2); }
    void Brasko808Sse2 (benchmark::State& estado)  { procesarBloques (estado, RutaSimd::sse2); }

    // The framework's own chain: 4x half-band equiripple FIR, maximum quality, integer
    // latency, up and down, with std::tanh at the oversampled rate.
    void Referencia (benchmark::State& estado)
    {
        const int bloque = (int) estado.range (0);
        CadenaReferencia referencia (2, bloque);

        juce::AudioBuffer<float> entrada (2, bloque), buffer (2, bloque);
        llenarSeno (entrada, 55.0, 0.7f);

        for (auto _ : estado)
        {
            buffer.makeCopyOf (entrada, true);
            referencia.procesar (buffer, [] (float* m, int, int n)
            {
                for (int i = 0; i < n; ++i)
                    m[i] = std::tanh (3.98f * m[i]);
            });
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        contadores (estado, bloque);
    }

    // The demo's loud 808 through p in blocks of 512.
    void tocarDemo (Procesador& p, int bloque)
    {
        auto demo = anfitrion::crearDemo();
        juce::MidiBuffer midi;
        for (int inicio = 0; inicio + bloque <= demo.getNumSamples(); inicio += bloque)
        {
            juce::AudioBuffer<float> tramo (demo.getArrayOfWritePointers(), demo.getNumChannels(), inicio, bloque);
            p.processBlock (tramo, midi);
        }
    }

    // Silence after the demo's loud 808, computed (the skipping of silence off): the
    // filters' decaying tails must not turn subnormal and slow the block down.
    void ColaSilenciosa (benchmark::State& estado)
    {
        const int bloque = 512;
        Procesador p;
        p.setRateAndBufferSizeDetails (anfitrion::frecuenciaDemo, bloque);
        setenv ("BRASKO_SKIP_SILENCE", "0", 1);
        p.prepareToPlay (anfitrion::frecuenciaDemo, bloque);
        unsetenv ("BRASKO_SKIP_SILENCE");

        auto demo = anfitrion::crearDemo();
        juce::MidiBuffer midi;
        for (int inicio = 0; inicio + bloque <= demo.getNumSamples(); inicio += bloque)
        {
            juce::AudioBuffer<float> tramo (demo.getArrayOfWritePointers(), demo.getNumChannels(), inicio, bloque);
            p.processBlock (tramo, midi);
        }

        juce::AudioBuffer<float> buffer (2, bloque);

        for (auto _ : estado)
        {
            buffer.clear();
            p.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        contadores (estado, bloque);
    }

    // n instances (the benchmark's argument) each given its block of 512 in turn on one
    // thread, as a host runs a session's tracks: the time is per instance and block.
    void Instancias (benchmark::State& estado)
    {
        const int cuantas = (int) estado.range (0), bloque = 512;
        std::vector<std::unique_ptr<Procesador>> instancias;
        std::vector<juce::AudioBuffer<float>> buffers;

        for (int k = 0; k < cuantas; ++k)
        {
            instancias.push_back (std::make_unique<Procesador>());
            instancias.back()->setRateAndBufferSizeDetails (frecuenciaMuestreo, bloque);
            instancias.back()->prepareToPlay (frecuenciaMuestreo, bloque);
            buffers.emplace_back (2, bloque);
        }

        // Ten blocks of the sine, taken in turn: made once, so the time is the instances'.
        constexpr int vueltas = 10;
        std::vector<juce::AudioBuffer<float>> entradas;
        for (int v = 0; v < vueltas; ++v)
        {
            entradas.emplace_back (2, bloque);
            llenarSeno (entradas.back(), 55.0, 0.7f, v * bloque);
        }

        juce::MidiBuffer midi;
        int vuelta = 0;

        for (auto _ : estado)
        {
            const auto& entrada = entradas[(size_t) (vuelta++ % vueltas)];
            for (int k = 0; k < cuantas; ++k)
            {
                buffers[(size_t) k].makeCopyOf (entrada, true);
                instancias[(size_t) k]->processBlock (buffers[(size_t) k], midi);
            }
            benchmark::DoNotOptimize (buffers[0].getReadPointer (0));
        }

        estado.SetItemsProcessed (estado.iterations() * cuantas);
        estado.counters["ns_por_instancia_y_bloque"] = benchmark::Counter ((double) estado.iterations() * cuantas,
                                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    // The same 55 Hz sine at each sample rate (the argument), blocks of 512.
    void Frecuencias (benchmark::State& estado)
    {
        const double frecuencia = (double) estado.range (0);
        const int bloque = 512;
        Procesador p;
        p.setRateAndBufferSizeDetails (frecuencia, bloque);
        p.prepareToPlay (frecuencia, bloque);

        juce::AudioBuffer<float> entrada (2, bloque), buffer (2, bloque);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < bloque; ++i)
                entrada.setSample (ch, i, 0.7f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 55.0 * i / frecuencia));
        juce::MidiBuffer midi;

        for (auto _ : estado)
        {
            buffer.makeCopyOf (entrada, true);
            p.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        const double frames = (double) estado.iterations() * bloque;
        estado.counters["s_por_frame"] = benchmark::Counter (frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        estado.counters["tiempo_real_x"] = benchmark::Counter (frames / frecuencia, benchmark::Counter::kIsRate);
    }

    // Silence once the engine is at rest after the demo: what a silent track costs. The
    // settling time (from the demo's end to the rest, in ms) is a counter of its own.
    void Silencio (benchmark::State& estado)
    {
        const int bloque = 512;
        Procesador p;
        p.setRateAndBufferSizeDetails (anfitrion::frecuenciaDemo, bloque);
        p.prepareToPlay (anfitrion::frecuenciaDemo, bloque);
        tocarDemo (p, bloque);

        juce::AudioBuffer<float> buffer (2, bloque);
        juce::MidiBuffer midi;
        int muestrasHastaReposo = 0;
        while (! p.motorEnReposo() && muestrasHastaReposo < 60 * (int) anfitrion::frecuenciaDemo)
        {
            buffer.clear();
            p.processBlock (buffer, midi);
            muestrasHastaReposo += bloque;
        }

        for (auto _ : estado)
        {
            buffer.clear();
            p.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        contadores (estado, bloque);
        estado.counters["asentamiento_ms"] = 1000.0 * muestrasHastaReposo / anfitrion::frecuenciaDemo;
    }
}

BENCHMARK (Brasko808)->Arg (1)->Arg (64)->Arg (128)->Arg (512)->Arg (2048)->Name (std::string ("Brasko808/") + nombreRuta (rutaPreferida()));
BENCHMARK (Brasko808Sse2)->Arg (1)->Arg (64)->Arg (128)->Arg (512)->Arg (2048)->Name ("Brasko808/sse2");
BENCHMARK (Referencia)->Arg (1)->Arg (64)->Arg (128)->Arg (512)->Arg (2048);
BENCHMARK (ColaSilenciosa);
BENCHMARK (Silencio);
BENCHMARK (Instancias)->Arg (1)->Arg (8)->Arg (32)->Arg (128);
BENCHMARK (Frecuencias)->Arg (44100)->Arg (48000)->Arg (96000)->Arg (192000);
