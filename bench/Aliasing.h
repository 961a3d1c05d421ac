#pragma once

// Signal-to-aliasing ratio in dB: a coherently sampled sine near 6 kHz at -6 dBFS,
// 48 kHz, through the plug-in at drive 12 dB, mix 100 %, compensation off; power at
// the harmonic bins over the power of every other bin (DC left out), from a
// windowless FFT of a whole number of periods taken after the fade-in. With the
// ceiling on, the filters' overshoot above 0 dBFS is clipped at the host rate, which
// folds back; the figure with it off is the shaper and oversampler alone.
double medirAliasing (float caracterPorCiento, bool techo);

// The same measure through the bare framework chain (4x oversampling, tanh or hard clip).
double medirAliasingReferencia (bool clip);

void imprimirAliasing();
