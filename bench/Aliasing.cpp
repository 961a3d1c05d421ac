#include "bench/Aliasing.h"
#include "engine/Motor.h"

#include "CadenaReferencia.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <cstdio>
#include <functional>

namespace
{
    constexpr int ordenFft = 16;
    constexpr int tamanoFft = 1 << ordenFft;
    constexpr int periodos = 8191;  // prime: folded harmonics never land on a harmonic bin
    constexpr int asentamiento = 48000;
    constexpr int bloque = 512;
    constexpr float amplitud = 0.50118723f;  // -6 dBFS

    // Feeds the test sine through `procesar` block by block; returns the last FFT-sized stretch.
    std::vector<float> capturar (const std::function<void (juce::AudioBuffer<float>&)>& procesar)
    {
        std::vector<float> captura;
        juce::AudioBuffer<float> buffer (2, bloque);

        for (int inicio = 0; inicio < asentamiento + tamanoFft; inicio += bloque)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < bloque; ++i)
                    buffer.setSample (ch, i, amplitud * (float) std::sin (2.0 * juce::MathConstants<double>::pi
                                                                          * periodos * (double) (inicio + i) / tamanoFft));
            procesar (buffer);

            for (int i = 0; i < bloque; ++i)
                if (inicio + i >= asentamiento)
                    captura.push_back (buffer.getSample (0, i));
        }

        captura.resize (tamanoFft);
        return captura;
    }

    double razonArmonicosSobreResto (const std::vector<float>& senal)
    {
        std::vector<float> datos (2 * tamanoFft, 0.0f);
        std::copy (senal.begin(), senal.end(), datos.begin());
        juce::dsp::FFT (ordenFft).performFrequencyOnlyForwardTransform (datos.data());

        double armonicos = 0.0, resto = 0.0;
        for (int bin = 1; bin <= tamanoFft / 2; ++bin)
        {
            const double potencia = (double) datos[(size_t) bin] * datos[(size_t) bin];
            (bin % periodos == 0 ? armonicos : resto) += potencia;
        }

        return 10.0 * std::log10 (armonicos / std::max (resto, 1.0e-300));
    }
}

double medirAliasing (float caracterPorCiento, bool techo)
{
    Motor motor;
    motor.preparar (48000.0, bloque, 2);

    AjustesMotor ajustes;
    ajustes.driveDb = 12.0f;
    ajustes.caracter = caracterPorCiento;
    ajustes.mezcla = 100.0f;
    ajustes.compensar = false;
    ajustes.techo = techo;

    LecturasMotor lecturas;
    return razonArmonicosSobreResto (capturar ([&] (juce::AudioBuffer<float>& b)
    {
        motor.procesar (b.getArrayOfWritePointers(), b.getNumChannels(), b.getNumSamples(), ajustes, false, lecturas);
    }));
}

double medirAliasingReferencia (bool clip)
{
    CadenaReferencia referencia (2, bloque);
    const float ganancia = std::pow (10.0f, 12.0f / 20.0f);

    return razonArmonicosSobreResto (capturar ([&] (juce::AudioBuffer<float>& b)
    {
        referencia.procesar (b, [&] (float* m, int, int n)
        {
            for (int i = 0; i < n; ++i)
                m[i] = clip ? juce::jlimit (-1.0f, 1.0f, ganancia * m[i]) : std::tanh (ganancia * m[i]);
        });
    }));
}

void imprimirAliasing()
{
    std::printf ("\nSignal-to-aliasing ratio, %.2f Hz at -6 dBFS, 48 kHz, drive 12 dB, mix 100 %%, compensation off:\n",
                 periodos * 48000.0 / tamanoFft);
    for (float caracter : { 0.0f, 50.0f, 100.0f })
        std::printf ("  Brasko 808, caracter %3.0f %%: %6.1f dB with techo off, %6.1f dB with techo on (default)\n",
                     caracter, medirAliasing (caracter, false), medirAliasing (caracter, true));
    std::printf ("  reference chain, tanh:       %6.1f dB\n", medirAliasingReferencia (false));
    std::printf ("  reference chain, hard clip:  %6.1f dB\n", medirAliasingReferencia (true));
}
