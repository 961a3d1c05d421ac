#pragma once

// How long the stress suites run: BRASKO_STRESS is a factor (1 by default; 0.1 in the
// sanitizer stages, 20 for a long local run). Parsed as a real number, so fractions
// shorten a run instead of being read as 0.

#include "common/Numero.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace estres
{
    inline double escala()
    {
        const char* valor = std::getenv ("BRASKO_STRESS");

        if (valor == nullptr || *valor == '\0')
            return 1.0;

        const auto factor = numero::leer (valor);
        return factor && *factor > 0.0 ? *factor : 1.0;
    }

    // `base` scaled, never less than one round.
    inline int cuantos (int base)
    {
        return std::max (1, (int) std::lround (base * escala()));
    }

    // The stride of a sweep over float bit patterns: widened when the run is shortened,
    // never narrowed, and kept odd so the low mantissa bits still vary along the sweep.
    inline std::uint32_t paso (std::uint32_t base)
    {
        const double factor = std::max (1.0, 1.0 / escala());
        return (std::uint32_t) std::lround (base * factor) | 1u;
    }
}
