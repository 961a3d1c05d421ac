// The portable path: the same filter loops one sample at a time, and the waveshaper's
// scalar definition itself. Built for every architecture.
#include "engine/NucleosFiltro.h"
#include "engine/Saturacion.h"

namespace
{
    struct CarrilEscalar
    {
        using V = float;
        static constexpr int ancho = 1;

        static float cargar (const float* p) noexcept     { return *p; }
        static void guardar (float* p, float v) noexcept  { *p = v; }
        static float repetir (float x) noexcept           { return x; }

        static void entrelazar (float par, float impar, float& primero, float& segundo) noexcept
        {
            primero = par;
            segundo = impar;
        }

        static void desentrelazar (float a, float b, float& par, float& impar) noexcept
        {
            par = a;
            impar = b;
        }
    };

    void saturarConstanteEscalar (float* m, int total, float g, float c) noexcept
    {
        if (c <= 0.5f)
        {
            const float k = 2.0f * c;
            for (int i = 0; i < total; ++i)
                m[i] = saturarMitadSuave (g * m[i], k);
        }
        else
        {
            const float b = (c - 0.5f) * 2.0f;
            for (int i = 0; i < total; ++i)
                m[i] = saturarMitadDura (g * m[i], b);
        }
    }

    void saturarRampaEscalar (float* m, int muestrasHost, const float* g, const float* c) noexcept
    {
        for (int j = 0; j < muestrasHost; ++j)
            for (int k = 0; k < 4; ++k)
                m[4 * j + k] = saturar (g[j] * m[4 * j + k], c[j]);
    }

    constexpr NucleosSimd tablaEscalar {
        &subirMitad<CarrilEscalar, 4>, &separarFases<CarrilEscalar>, &bajarMitad<CarrilEscalar, 4>,
        &bajarMitadSeparando<CarrilEscalar, 4>, &saturarConstanteEscalar, &saturarRampaEscalar,
        0, nullptr, nullptr, nullptr, nullptr, nullptr
    };
}

const NucleosSimd* nucleosEscalar() noexcept
{
    return &tablaEscalar;
}
