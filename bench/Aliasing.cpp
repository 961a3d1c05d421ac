#include "bench/Aliasing.h"
#include "plugin/Procesador.h"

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
    Procesador p;
    auto fijar = [&p] (const char* id, float v)
    {
        auto* par = p.parametros.getParameter (id);
        par->setValueNotifyingHost (par->convertTo0to1 (v));
    };
    fijar ("drive", 12.0f);
    fijar ("caracter", caracterPorCiento);
    fijar ("mezcla", 100.0f);
    fijar ("compensar", 0.0f);
    fijar ("techo", techo ? 1.0f : 0.0f);
    p.setRateAndBufferSizeDetails (48000.0, bloque);
    p.prepareToPlay (48000.0, bloque);

    juce::MidiBuffer midi;
    return razonArmonicosSobreResto (capturar ([&] (juce::AudioBuffer<float>& b) { p.processBlock (b, midi); }));
}

double medirAliasingReferencia (bool clip)
{
    juce::dsp::Oversampling<float> sobremuestreo (2, 2, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, true, true);
    sobremuestreo.initProcessing (bloque);
    const float ganancia = std::pow (10.0f, 12.0f / 20.0f);

    return razonArmonicosSobreResto (capturar ([&] (juce::AudioBuffer<float>& b)
    {
        juce::dsp::AudioBlock<float> bloqueAudio (b);
        auto alto = sobremuestreo.processSamplesUp (bloqueAudio);
        for (size_t ch = 0; ch < alto.getNumChannels(); ++ch)
        {
            auto* m = alto.getChannelPointer (ch);
            for (size_t i = 0; i < alto.getNumSamples(); ++i)
                m[i] = clip ? juce::jlimit (-1.0f, 1.0f, ganancia * m[i]) : std::tanh (ganancia * m[i]);
        }
        sobremuestreo.processSamplesDown (bloqueAudio);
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
