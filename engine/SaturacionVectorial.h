#pragma once

#include "engine/NucleosSimd.h"

// saturar (g * s, c) of engine/Saturacion.h over a whole oversampled block, vectorised.
// The scalar saturar stays the definition (and what the editor's curve draws); with GNU
// libc's tanhf (engine/TanhVectorial.h) this gives its very bits on every path.
class SaturacionVectorial
{
public:
    // The path is chosen here, not per block: construct it while preparing.
    explicit SaturacionVectorial (RutaSimd ruta = rutaPreferida()) noexcept;

    // Steady state: one drive gain g and character c for every sample; the curve's half
    // is chosen once for the block.
    void saturarBloque (float* muestras, int total, float g, float c) const noexcept;

    // During ramps: g[j] and c[j] serve the four oversampled samples of host sample j,
    // muestras[4j] to muestras[4j + 3].
    void saturarBloqueRampa (float* muestras, int muestrasHost, const float* g, const float* c) const noexcept;

private:
    const NucleosSimd* nucleos;
};
