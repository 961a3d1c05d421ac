// The engine's core, up + shaper + down, stereo at 48 kHz, per instruction-set path,
// against the framework's chain (Oversampling with 2 half-band equiripple FIR stages,
// maximum quality, integer latency, around the scalar saturar) in the same run.
// Names: Referencia/<block>/<character %>, Nucleo/<path>/<block>/<character %>, and
// NucleoRampa/<path>/<block> with drive and character ramping all the time.
#include "engine/Saturacion.h"
#include "engine/SaturacionVectorial.h"
#include "engine/Sobremuestreador.h"

#include "CadenaReferencia.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
    constexpr double frecuencia = 48000.0;
    constexpr int canales = 2;
    const float drive = juce::Decibels::decibelsToGain (12.0f);

    struct Estereo
    {
        explicit Estereo (int n) : buffer (canales, n)
        {
            for (int ch = 0; ch < canales; ++ch)
                for (int i = 0; i < n; ++i)
                    buffer.setSample (ch, i, 0.7f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 55.0 * i / frecuencia + ch));
        }

        juce::AudioBuffer<float> buffer;
    };

    void porFrame (benchmark::State& estado, int bloque)
    {
        estado.counters["ns_per_frame"] = benchmark::Counter ((double) estado.iterations() * bloque * 1.0e-9,
                                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    void referencia (benchmark::State& estado)
    {
        const int bloque = (int) estado.range (0);
        const float c = (float) estado.range (1) / 100.0f;
        CadenaReferencia cadena (canales, bloque);
        const Estereo entrada (bloque);
        juce::AudioBuffer<float> buffer (canales, bloque);
        juce::ScopedNoDenormals sinDenormales;

        for (auto _ : estado)
        {
            buffer.makeCopyOf (entrada.buffer, true);
            cadena.procesar (buffer, [c] (float* m, int, int n)
            {
                for (int i = 0; i < n; ++i)
                    m[i] = saturar (drive * m[i], c);
            });
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        porFrame (estado, bloque);
    }

    void nucleo (benchmark::State& estado, RutaSimd ruta, bool rampa)
    {
        if (! rutaDisponible (ruta))
        {
            estado.SkipWithError ("path not available on this CPU");
            return;
        }

        const int bloque = (int) estado.range (0);
        const float c = rampa ? 0.0f : (float) estado.range (1) / 100.0f;
        Sobremuestreador sobremuestreador;
        sobremuestreador.preparar (canales, bloque, ruta);
        const SaturacionVectorial saturacion (ruta);
        const Estereo entrada (bloque);
        juce::AudioBuffer<float> buffer (canales, bloque);
        juce::ScopedNoDenormals sinDenormales;

        // Ramps across the pivot, so lanes of both halves meet in one register.
        std::vector<float> g ((size_t) bloque), cs ((size_t) bloque);
        for (int i = 0; i < bloque; ++i)
        {
            g[(size_t) i] = drive * (0.5f + (float) i / (float) bloque);
            cs[(size_t) i] = 0.3f + 0.4f * (float) i / (float) bloque;
        }

        for (auto _ : estado)
        {
            buffer.makeCopyOf (entrada.buffer, true);
            auto* const* alto = sobremuestreador.subir (buffer.getArrayOfReadPointers(), canales, bloque);

            for (int ch = 0; ch < canales; ++ch)
            {
                if (rampa)
                    saturacion.saturarBloqueRampa (alto[ch], bloque, g.data(), cs.data());
                else
                    saturacion.saturarBloque (alto[ch], 4 * bloque, drive, c);
            }

            sobremuestreador.bajar (buffer.getArrayOfWritePointers(), canales, bloque);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        porFrame (estado, bloque);
    }

    // The shaper alone on one channel's oversampled block (512 host samples at 4x), so a
    // change to the curve's code shows apart from the filters' noise.
    void curva (benchmark::State& estado, RutaSimd ruta)
    {
        if (! rutaDisponible (ruta))
        {
            estado.SkipWithError ("path not available on this CPU");
            return;
        }

        const float c = (float) estado.range (0) / 100.0f;
        const SaturacionVectorial saturacion (ruta);
        constexpr int total = 4 * 512;
        std::vector<float> entrada ((size_t) total), m ((size_t) total);
        for (int i = 0; i < total; ++i)
            entrada[(size_t) i] = 0.7f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 55.0 * i / (4.0 * frecuencia));

        for (auto _ : estado)
        {
            std::copy (entrada.begin(), entrada.end(), m.begin());
            saturacion.saturarBloque (m.data(), total, drive, c);
            benchmark::DoNotOptimize (m.data());
        }

        estado.counters["ns_per_sample"] = benchmark::Counter ((double) estado.iterations() * total * 1.0e-9,
                                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    // The framework's fractional delay line against the all-pass loop written out, on
    // what the sampler's last step sees: a stereo block at the host rate.
    void retardoFramework (benchmark::State& estado)
    {
        const int bloque = (int) estado.range (0);
        juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Thiran> retardo (8);
        retardo.prepare ({ frecuencia, (juce::uint32) bloque, (juce::uint32) canales });
        retardo.setDelay (1.5f);
        Estereo senal (bloque);

        for (auto _ : estado)
        {
            juce::dsp::AudioBlock<float> bloqueAudio (senal.buffer);
            retardo.process (juce::dsp::ProcessContextReplacing<float> (bloqueAudio));
            benchmark::DoNotOptimize (senal.buffer.getReadPointer (0));
        }

        porFrame (estado, bloque);
    }

    void retardoPropio (benchmark::State& estado)
    {
        const int bloque = (int) estado.range (0);
        const float alfa = (1.0f - 1.5f) / (1.0f + 1.5f);
        float anterior[canales] = {}, previa[canales] = {};
        Estereo senal (bloque);

        for (auto _ : estado)
        {
            for (int ch = 0; ch < canales; ++ch)
            {
                float* m = senal.buffer.getWritePointer (ch);
                for (int i = 0; i < bloque; ++i)
                {
                    const float y = anterior[ch] + alfa * (m[i] - previa[ch]);
                    anterior[ch] = m[i];
                    previa[ch] = y;
                    m[i] = y;
                }
            }

            benchmark::DoNotOptimize (senal.buffer.getReadPointer (0));
        }

        porFrame (estado, bloque);
    }

    [[maybe_unused]] const int registrados = []
    {
        for (const int bloque : { 64, 512, 2048 })
            for (const int caracter : { 25, 55 })
            {
                const auto sufijo = "/" + std::to_string (bloque) + "/" + std::to_string (caracter);
                benchmark::RegisterBenchmark (("Referencia" + sufijo).c_str(), referencia)->Args ({ bloque, caracter });

                for (const auto ruta : todasLasRutas)
                    benchmark::RegisterBenchmark ((std::string ("Nucleo/") + nombreRuta (ruta) + sufijo).c_str(),
                                                  nucleo, ruta, false)->Args ({ bloque, caracter });
            }

        for (const int bloque : { 64, 512, 2048 })
            for (const auto ruta : todasLasRutas)
                benchmark::RegisterBenchmark ((std::string ("NucleoRampa/") + nombreRuta (ruta) + "/" + std::to_string (bloque)).c_str(),
                                              nucleo, ruta, true)->Args ({ bloque, 0 });

        for (const auto ruta : todasLasRutas)
            for (const int caracter : { 25, 55 })
                benchmark::RegisterBenchmark ((std::string ("Curva/") + nombreRuta (ruta) + "/" + std::to_string (caracter)).c_str(),
                                              curva, ruta)->Arg (caracter);

        benchmark::RegisterBenchmark ("RetardoFraccional/framework", retardoFramework)->Arg (512);
        benchmark::RegisterBenchmark ("RetardoFraccional/propio", retardoPropio)->Arg (512);
        return 0;
    }();
}
