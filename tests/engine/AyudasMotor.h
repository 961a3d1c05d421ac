#pragma once

#include "engine/Motor.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

// Shared fixtures of the engine's tests (and of the plug-in's, which include them): the
// engine alone, prepared the way the processor prepares it, and signals to push through.
namespace pruebas
{
    // Runs `senal` through `procesarBloque` in blocks of `bloque` and returns the output.
    template <typename Procesar>
    juce::AudioBuffer<float> enBloques (const juce::AudioBuffer<float>& senal, int bloque, Procesar&& procesarBloque)
    {
        juce::AudioBuffer<float> salida (senal);

        for (int inicio = 0; inicio < salida.getNumSamples(); inicio += bloque)
        {
            juce::AudioBuffer<float> tramo (salida.getArrayOfWritePointers(), salida.getNumChannels(), inicio,
                                            std::min (bloque, salida.getNumSamples() - inicio));
            procesarBloque (tramo);
        }

        return salida;
    }

    // The engine alone, prepared as the processor prepares it, with the six values it
    // is given and the readings it leaves.
    struct MotorPrueba
    {
        MotorPrueba (double frecuencia, int bloque, int canales = 2) { motor.preparar (frecuencia, bloque, canales); }

        void procesarBloque (juce::AudioBuffer<float>& b, bool puenteado = false)
        {
            motor.procesar (b.getArrayOfWritePointers(), b.getNumChannels(), b.getNumSamples(), ajustes, puenteado,
                            lecturas);
        }

        juce::AudioBuffer<float> procesar (const juce::AudioBuffer<float>& senal, int bloque, bool puenteado = false)
        {
            return enBloques (senal, bloque, [&] (juce::AudioBuffer<float>& b) { procesarBloque (b, puenteado); });
        }

        Motor motor;
        AjustesMotor ajustes;
        LecturasMotor lecturas;
    };

    inline juce::AudioBuffer<float> generar (int canales, int muestras, const std::function<float (int ch, int i)>& f)
    {
        juce::AudioBuffer<float> b (canales, muestras);
        for (int ch = 0; ch < canales; ++ch)
            for (int i = 0; i < muestras; ++i)
                b.setSample (ch, i, f (ch, i));
        return b;
    }

    inline juce::AudioBuffer<float> silencio (int canales, int muestras)
    {
        juce::AudioBuffer<float> b (canales, muestras);
        b.clear();
        return b;
    }

    inline juce::AudioBuffer<float> seno (int canales, int muestras, double frecuencia, double sampleRate, float amplitud)
    {
        return generar (canales, muestras, [=] (int, int i)
        {
            return amplitud * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frecuencia * i / sampleRate);
        });
    }

    inline float rms (const juce::AudioBuffer<float>& b, int ch, int desde, int hasta)
    {
        double suma = 0.0;
        for (int i = desde; i < hasta; ++i)
            suma += (double) b.getSample (ch, i) * b.getSample (ch, i);
        return (float) std::sqrt (suma / std::max (1, hasta - desde));
    }
}
