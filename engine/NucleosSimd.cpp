// Which kernel table a path runs on.
#include "engine/NucleosSimd.h"

namespace
{
    const NucleosSimd* compilados (RutaSimd ruta) noexcept
    {
        switch (ruta)
        {
            case RutaSimd::escalar: return nucleosEscalar();
            case RutaSimd::sse2:    return nucleosSse2();
            case RutaSimd::avx2:    return nucleosAvx2();
        }

        return nullptr;
    }
}

// The CPU first: even the getter of a path's table lives in a file built for it.
const NucleosSimd& nucleosDe (RutaSimd ruta) noexcept
{
    const auto* nucleos = rutaDisponible (ruta) ? compilados (ruta) : nullptr;
    return nucleos != nullptr ? *nucleos : *nucleosEscalar();
}
