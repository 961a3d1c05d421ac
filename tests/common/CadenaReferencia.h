#pragma once

// The framework's own 4x chain, which the engine's sampler reproduces sample for sample:
// dsp::Oversampling with two half-band equiripple FIR stages, maximum quality and
// integer latency (61 host samples), with any curve applied at the oversampled rate.
// The tests and the benchmarks measure the engine against it.

#include <juce_dsp/juce_dsp.h>

class CadenaReferencia
{
public:
    CadenaReferencia (int canales, int maxMuestras)
        : sobremuestreo ((size_t) canales, 2, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, true, true),
          numCanales (canales)
    {
        sobremuestreo.initProcessing ((size_t) maxMuestras);
    }

    double getLatencia() const { return (double) sobremuestreo.getLatencyInSamples(); }

    // n host samples of every channel, in place: up, then curva (muestras, canal, 4n) on
    // each channel's oversampled samples, then down. The framework asserts on an empty
    // block, which would change nothing: it is skipped.
    template <typename Curva>
    void procesar (float* const* canales, int n, Curva&& curva)
    {
        if (n == 0)
            return;

        juce::dsp::AudioBlock<float> bloque (canales, (size_t) numCanales, (size_t) n);
        auto alto = sobremuestreo.processSamplesUp (bloque);

        for (size_t ch = 0; ch < alto.getNumChannels(); ++ch)
            curva (alto.getChannelPointer (ch), (int) ch, (int) alto.getNumSamples());

        sobremuestreo.processSamplesDown (bloque);
    }

    template <typename Curva>
    void procesar (juce::AudioBuffer<float>& buffer, Curva&& curva)
    {
        procesar (buffer.getArrayOfWritePointers(), buffer.getNumSamples(), std::forward<Curva> (curva));
    }

private:
    juce::dsp::Oversampling<float> sobremuestreo;
    int numCanales;
};
