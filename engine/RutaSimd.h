#pragma once

// The instruction sets the engine's vector kernels are compiled for. A plain x86-64
// build carries every x86 path and picks one at run time, so the module still loads on
// CPUs without AVX; other architectures get the scalar path only.
enum class RutaSimd
{
    escalar,
    sse2,
    avx2
};

// Every path, slowest first.
inline constexpr RutaSimd todasLasRutas[] = { RutaSimd::escalar, RutaSimd::sse2, RutaSimd::avx2 };

// Compiled into this build, and both the CPU and the operating system support it (the
// OS must save the wider registers on context switches, hence the XCR0 check).
bool rutaDisponible (RutaSimd ruta) noexcept;

// The fastest available path. The first call probes the CPU; call it once from
// preparation code, not from the audio thread.
RutaSimd rutaPreferida() noexcept;

// Caps what rutaPreferida picks from then on, so a benchmark or a test can run the whole
// plug-in on a narrower path (for example the SSE2 every x86-64 CPU has).
void limitarRutas (RutaSimd maxima) noexcept;

// "scalar", "sse2" or "avx2", for benchmark labels and test output.
const char* nombreRuta (RutaSimd ruta) noexcept;
