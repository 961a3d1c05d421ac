#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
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

    // Keeps the first canales channels of the block (at most maxMuestras samples) for the
    // aligned blend, with every non-finite sample taken as 0, in the copy and in the
    // block itself: a NaN or infinity would stay in the filters' and the DC blocker's
    // memory for good. A finite sample beyond 1e30 in magnitude would overflow them: the
    // block up to the last such sample becomes silence in every channel and this end of
    // the chain's history is cleared; it then returns true, and the caller clears the
    // rest of the chain's (the oversampler's filters).
    bool guardarSeco (juce::AudioBuffer<float>& entrada, int canales) noexcept;

    // The block's own dry input as guardarSeco kept it, channel canal.
    const float* getSeco (int canal) const noexcept;

    // humedo holds the wet block on entry and the finished output on return.
    void mezclar (juce::AudioBuffer<float>& humedo, int canales, bool techo,
                  float& picoEntrada, float& picoSalida) noexcept;

private:
    void mezclarEstable (juce::AudioBuffer<float>& humedo, int canales, bool techo, float& picoSalida) noexcept;
    void mezclarConRampas (juce::AudioBuffer<float>& humedo, int canales, bool techo, float& picoSalida) noexcept;
    template <class Ganancias>
    void terminarCanales (juce::AudioBuffer<float>& humedo, int canales, const Ganancias& g, bool conPuente, bool techo,
                          float& picoSalida) noexcept;
    void avanzarSeco (int n, int canales) noexcept;
    std::int32_t silenciarHasta (juce::AudioBuffer<float>& entrada, int canales, int hasta) noexcept;

    float* lineaSeca (int canal) noexcept { return seco.data() + (size_t) canal * (size_t) anchoSeco; }

    juce::SmoothedValue<float> mezclaSuavizada;
    juce::SmoothedValue<float> salidaSuavizada;
    juce::SmoothedValue<float> compensacionSuavizada;

    // Share of the delayed dry input in the output: 0 while processing, 1 while the host
    // bypasses the plug-in, ramping between the two so a toggle does not click.
    juce::SmoothedValue<float> puenteSuavizado;

    // Per channel [latencia earlier inputs | this block]: the dry sample aligned with
    // block position i is at i, the block's own input at latencia + i. Read as plain
    // arrays, the loops carry no ring index and no read-modify-write per sample.
    std::vector<float> seco;
    int anchoSeco = 0;
    int canalesSecos = 0;
    int latencia = 0;

    // The ramps' values for one block, advanced once per sample and shared by every
    // channel.
    std::vector<float> rampaMezcla, rampaSalida, rampaCompensacion, rampaPuente;

    std::vector<float> dcEntradaAnterior;
    std::vector<float> dcSalidaAnterior;
    float coeficienteDc = 0.999f;

    // The largest magnitude of the input guardarSeco last kept, for the input meter.
    float picoSeco = 0.0f;
};
