#include "engine/SaturacionVectorial.h"

// A path this CPU cannot run falls back to the scalar kernels.
SaturacionVectorial::SaturacionVectorial (RutaSimd ruta) noexcept
    : nucleos (&nucleosDe (ruta))
{
}

void SaturacionVectorial::saturarBloque (float* muestras, int total, float g, float c) const noexcept
{
    if (total > 0)
        nucleos->saturarConstante (muestras, total, g, c);
}

void SaturacionVectorial::saturarBloqueRampa (float* muestras, int muestrasHost, const float* g, const float* c) const noexcept
{
    if (muestrasHost > 0)
        nucleos->saturarRampa (muestras, muestrasHost, g, c);
}
