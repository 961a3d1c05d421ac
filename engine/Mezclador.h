#pragma once

#include "engine/Rampas.h"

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
    float getCompensacion() const noexcept { return compensacionSuavizada.getActual(); }

    bool rampasEnMarcha() const noexcept;

    // The dry history and the DC blocker's state are +0 (see engine/Reposo.h).
    bool enReposo() const noexcept;

    // Keeps the first canales channels of the block (n samples, at most maxMuestras) for
    // the aligned blend, with every non-finite sample taken as 0, in the copy and in the
    // block itself: a NaN or infinity would stay in the filters' and the DC blocker's
    // memory for good. A finite sample beyond 1e30 in magnitude would overflow them: the
    // block up to the last such sample becomes silence in every channel and this end of
    // the chain's history is cleared; it then returns true, and the caller clears the
    // rest of the chain's (the oversampler's filters).
    bool guardarSeco (float* const* entrada, int canales, int n) noexcept;

    // The block's own dry input as guardarSeco kept it, channel canal.
    const float* getSeco (int canal) const noexcept;

    // humedo (canales channels of the n samples guardarSeco kept) holds the wet block on
    // entry and the finished output on return.
    void mezclar (float* const* humedo, int canales, int n, bool techo, float& picoEntrada, float& picoSalida) noexcept;

private:
    void mezclarEstable (float* const* humedo, int canales, int n, bool techo, float& picoSalida) noexcept;
    void mezclarConRampas (float* const* humedo, int canales, int n, bool techo, float& picoSalida) noexcept;
    template <class Ganancias>
    void terminarCanales (float* const* humedo, int canales, int n, const Ganancias& g, bool conPuente, bool techo,
                          float& picoSalida) noexcept;
    void avanzarSeco (int n, int canales) noexcept;
    std::int32_t silenciarHasta (float* const* entrada, int canales, int n, int hasta) noexcept;

    float* lineaSeca (int canal) noexcept { return seco.data() + (size_t) canal * (size_t) anchoSeco; }

    Rampa mezclaSuavizada;
    Rampa salidaSuavizada;
    Rampa compensacionSuavizada;

    // Share of the delayed dry input in the output: 0 while processing, 1 while the host
    // bypasses the plug-in, ramping between the two so a toggle does not click.
    Rampa puenteSuavizado;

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
