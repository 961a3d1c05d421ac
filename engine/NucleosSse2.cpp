// The x86-64 baseline path: every x86-64 CPU has SSE2, so this file needs no extra flags.
#include "engine/NucleosSimd.h"

#if defined(__x86_64__) || defined(_M_X64)

#include "engine/NucleosVectoriales.h"

namespace
{
    constexpr NucleosSimd tablaSse2 = tablaNucleos<xsimd::sse2, 6>();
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
