// AVX2 with FMA. Built with -mavx2 -mfma -ffp-contract=off and only ever called after
// the run-time check in RutaSimd.cpp.
#include "engine/NucleosSimd.h"

#if defined(__x86_64__) || defined(_M_X64)

#if ! defined(__AVX2__) || ! defined(__FMA__)
#error "engine/NucleosAvx2.cpp must be compiled with -mavx2 -mfma"
#endif

#include "engine/NucleosVectoriales.h"

namespace
{
    constexpr NucleosSimd tablaAvx2 = tablaNucleos<xsimd::fma3<xsimd::avx2>, 6, true>();
}

const NucleosSimd* nucleosAvx2() noexcept
{
    return &tablaAvx2;
}

#else

const NucleosSimd* nucleosAvx2() noexcept
{
    return nullptr;
}

#endif
