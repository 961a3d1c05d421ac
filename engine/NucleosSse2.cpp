// The x86-64 baseline path: every x86-64 CPU has SSE2, so this file needs no extra flags.
#include "engine/NucleosSimd.h"

#if defined(__x86_64__) || defined(_M_X64)

#include "engine/NucleosVectoriales.h"

namespace
{
    // No segment layout: a 16-byte load straddles a cache line at 3 positions in 16, too
    // few for the layout's transposes and block edges to pay off (measured slower).
    constexpr NucleosSimd tablaSse2 = tablaNucleos<xsimd::sse2, 6, false>();
}

const NucleosSimd* nucleosSse2() noexcept
{
    return &tablaSse2;
}

#else

const NucleosSimd* nucleosSse2() noexcept
{
    return nullptr;
}

#endif
