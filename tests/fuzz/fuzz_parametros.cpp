// Fuzz target: streams of parameter values as hosts send them, NaN, infinities, values
// outside 0..1 and denormals included, set the ways the formats' clients set them
// (straight on the parameter from the audio thread, or notifying as from the window),
// between blocks of any size at any rate, bypassed or not. The audio must stay finite.
#include "Fuzz.h"

#include "plugin/Procesador.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstring>

namespace
{
    float bitsAFloat (uint32_t bits)
    {
        float v;
        std::memcpy (&v, &bits, sizeof v);
        return v;
    }

    void procesarBloque (Procesador& p, juce::AudioBuffer<float>& audio, int n, float amplitud, bool puenteado)
    {
        for (int c = 0; c < audio.getNumChannels(); ++c)
            for (int i = 0; i < n; ++i)
                audio.setSample (c, i, amplitud * std::sin (0.013f * (float) (i + 31 * c)));

        juce::AudioBuffer<float> bloque (audio.getArrayOfWritePointers(), audio.getNumChannels(), n);
        juce::MidiBuffer midi;

        if (puenteado)
            p.processBlockBypassed (bloque, midi);
        else
            p.processBlock (bloque, midi);

        for (int c = 0; c < audio.getNumChannels(); ++c)
            for (int i = 0; i < n; ++i)
                fuzz::exigir (std::isfinite (bloque.getSample (c, i)), "finite audio came out not finite");
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Never destroyed: libFuzzer ends the process from its own thread while an input may
    // still be running on this one.
    static auto* marco = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (marco);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* datos, size_t tamano)
{
    FuzzedDataProvider entrada (datos, tamano);
    const double frecuencias[] = { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };
    const auto frecuencia = entrada.PickValueInArray (frecuencias);
    // Short blocks: the streams of values are what is under test, and blocks up to twice
    // the prepared size still reach the engine's slicing.
    const auto maximo = entrada.ConsumeIntegralInRange<int> (1, 256);
    const auto canales = entrada.ConsumeBool() ? 2 : 1;

    Procesador p;
    const auto disposicion = canales == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    if (! p.setBusesLayout ({ { disposicion }, { disposicion } }))
        return 0;
    p.setRateAndBufferSizeDetails (frecuencia, maximo);
    p.prepareToPlay (frecuencia, maximo);

    juce::AudioBuffer<float> audio (canales, 2 * maximo);
    const auto& parametros = p.getParameters();

    for (int paso = 0; paso < 16 && entrada.remaining_bytes() > 0; ++paso)
    {
        switch (entrada.ConsumeIntegralInRange<int> (0, 2))
        {
            case 0:
            {
                auto* parametro = parametros[entrada.ConsumeIntegralInRange<int> (0, parametros.size() - 1)];
                const auto valor = bitsAFloat (entrada.ConsumeIntegral<uint32_t>());
                if (entrada.ConsumeBool())
                    parametro->setValue (valor);
                else
                    parametro->setValueNotifyingHost (valor);
                break;
            }
            default:
            {
                const auto n = entrada.ConsumeIntegralInRange<int> (0, 2 * maximo);
                const auto amplitud = entrada.ConsumeFloatingPointInRange<float> (0.0f, 4.0f);
                procesarBloque (p, audio, n, amplitud, entrada.ConsumeIntegralInRange<int> (0, 7) == 0);
                break;
            }
        }
    }

    p.releaseResources();
    return 0;
}
