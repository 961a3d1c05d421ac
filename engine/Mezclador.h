#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// The end of the chain, per host-rate sample: the dry input delayed by the oversampler's
// latency so it meets the wet signal aligned, the linear blend (compensation on the wet
// term only), the DC blocker, the output level, the optional ceiling at 0 dBFS and the
// bypass crossfade to the delayed dry signal. It also takes the block's input and output
// peaks for the meters.
class Mezclador
{
public:
    // Allocates and clears every line and state; never on the audio thread.
    void preparar (double frecuencia, int canales, int maxMuestras, int latencia);

    // Targets for the coming samples: wet share (0 to 1), output gain and compensation
    // gain (linear), bypass.
    void fijarMezcla (float mezcla) noexcept;
    void fijarSalida (float ganancia) noexcept;
    void fijarCompensacion (float ganancia) noexcept;
    void fijarPuenteado (bool puenteado) noexcept;
    float getCompensacion() const noexcept { return compensacionSuavizada.getCurrentValue(); }

    // Copies the first canales channels of the block before it is oversampled in place.
    void guardarSeco (const juce::AudioBuffer<float>& entrada, int canales) noexcept;

    // humedo holds the wet block on entry and the finished output on return.
    void mezclar (juce::AudioBuffer<float>& humedo, int canales, bool techo,
                  float& picoEntrada, float& picoSalida) noexcept;

private:
    struct Parciales;
    void mezclarEstable (juce::AudioBuffer<float>& humedo, int canales, bool techo, Parciales&) noexcept;
    void mezclarConRampas (juce::AudioBuffer<float>& humedo, int canales, bool techo, Parciales&) noexcept;
    float retrasar (int canal, int pos, float entrada) noexcept;

    juce::SmoothedValue<float> mezclaSuavizada;
    juce::SmoothedValue<float> salidaSuavizada;
    juce::SmoothedValue<float> compensacionSuavizada;

    // Share of the delayed dry input in the output: 0 while processing, 1 while the host
    // bypasses the plug-in, ramping between the two so a toggle does not click.
    juce::SmoothedValue<float> puenteSuavizado;

    juce::AudioBuffer<float> bufferSeco;
    std::vector<std::vector<float>> retardoSeco;
    int posRetardoSeco = 0;
    int latencia = 0;

    std::vector<float> dcEntradaAnterior;
    std::vector<float> dcSalidaAnterior;
    float coeficienteDc = 0.999f;
};
