#pragma once

#include "AyudasMotor.h"

#include "plugin/Procesador.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Shared fixtures of the plug-in's in-process tests: a real Procesador, prepared the way a
// host prepares it, with helpers to set parameters and push audio through (the engine's
// own fixtures come with AyudasMotor.h).
namespace pruebas
{
    // As a host sets it: normalised, through the parameter.
    inline void fijar (Procesador& p, Parametro parametro, float valorPlano)
    {
        auto* enArbol = p.parametros.getParameter (idDe (parametro));
        enArbol->setValueNotifyingHost (enArbol->convertTo0to1 (valorPlano));
    }

    inline float leer (Procesador& p, Parametro parametro)
    {
        return p.parametros.getRawParameterValue (idDe (parametro))->load();
    }

    inline void preparar (Procesador& p, double sampleRate, int bloque, int canales = 2)
    {
        const auto conjunto = canales == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (conjunto);
        layout.outputBuses.add (conjunto);
        p.setBusesLayout (layout);
        p.setRateAndBufferSizeDetails (sampleRate, bloque);
        p.prepareToPlay (sampleRate, bloque);
    }

    // Processes `senal` (channels x samples) in blocks of `bloque` and returns the output.
    inline juce::AudioBuffer<float> procesar (Procesador& p, const juce::AudioBuffer<float>& senal, int bloque)
    {
        juce::MidiBuffer midi;
        return enBloques (senal, bloque, [&] (juce::AudioBuffer<float>& b) { p.processBlock (b, midi); });
    }
}
