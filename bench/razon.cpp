// brasko_razon: the engine's cost over the framework chain's, without Google Benchmark, so
// the same measurement is cross-built for Windows and run under Wine. processBlock at
// default settings, stereo, 48 kHz, blocks of 512, on the instruction set the CPU offers
// and on SSE2, against the framework chain (4x half-band equiripple FIR, maximum quality,
// integer latency, std::tanh); rounds interleaved, best of each kept.
#include "plugin/Procesador.h"
#include "engine/RutaSimd.h"

#include "CadenaReferencia.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <memory>

namespace
{
    constexpr double frecuencia = 48000.0;
    constexpr int bloque = 512;
    constexpr int rondas = 15;
    constexpr int bloquesPorRonda = 400;

    void llenarSeno (juce::AudioBuffer<float>& b)
    {
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                b.setSample (ch, i, 0.7f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 55.0 * i / frecuencia));
    }

    // ns per block of one round.
    double ronda (const std::function<void()>& bloqueUno)
    {
        const auto inicio = std::chrono::steady_clock::now();
        for (int b = 0; b < bloquesPorRonda; ++b)
            bloqueUno();
        return std::chrono::duration<double, std::nano> (std::chrono::steady_clock::now() - inicio).count() / bloquesPorRonda;
    }

    struct Medida
    {
        const char* nombre;
        std::function<void()> bloqueUno;
        double mejor = 1.0e300;
    };
}

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::AudioBuffer<float> entrada (2, bloque), buffer (2, bloque);
    llenarSeno (entrada);
    juce::MidiBuffer midi;

    auto preparado = [] (RutaSimd ruta)
    {
        limitarRutas (ruta);
        auto p = std::make_unique<Procesador>();
        p->setRateAndBufferSizeDetails (frecuencia, bloque);
        p->prepareToPlay (frecuencia, bloque);
        return p;
    };

    auto preferido = preparado (RutaSimd::avx2);
    const auto nombrePreferido = juce::String (nombreRuta (rutaPreferida()));
    auto sse2 = preparado (RutaSimd::sse2);
    limitarRutas (RutaSimd::avx2);
    CadenaReferencia referencia (2, bloque);

    Medida medidas[] = {
        { "ours", [&] { buffer.makeCopyOf (entrada, true); preferido->processBlock (buffer, midi); } },
        { "ours (sse2)", [&] { buffer.makeCopyOf (entrada, true); sse2->processBlock (buffer, midi); } },
        { "framework chain", [&]
          {
              buffer.makeCopyOf (entrada, true);
              referencia.procesar (buffer, [] (float* m, int, int n)
              {
                  for (int i = 0; i < n; ++i)
                      m[i] = std::tanh (3.98f * m[i]);
              });
          } },
    };

    for (int r = 0; r < rondas; ++r)
        for (auto& m : medidas)
            m.mejor = std::min (m.mejor, ronda (m.bloqueUno));

    const double ref = medidas[2].mejor;
    std::printf ("blocks of %d, stereo, 48 kHz, best of %d interleaved rounds:\n", bloque, rondas);
    std::printf ("  %-6s %8.1f ns per frame, %.3fx the framework chain\n", nombrePreferido.toRawUTF8(),
                 medidas[0].mejor / bloque, medidas[0].mejor / ref);
    std::printf ("  %-6s %8.1f ns per frame, %.3fx the framework chain\n", "sse2", medidas[1].mejor / bloque, medidas[1].mejor / ref);
    std::printf ("  framework chain %.1f ns per frame\n", ref / bloque);
    return 0;
}
