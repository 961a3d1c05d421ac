// The whole plug-in against an independent model of its chain built on the framework's
// own oversampler and std::tanh (tests/common/ModeloCadena.h). The engine computes the
// oversampling and the curve with vector instructions, so every output sample must stay
// within 1e-6 (full scale 1.0; 4e-6 with another C library than GNU libc, see below) times
// the gain applied after the shaper; each line printed says how close it came.
#include "Ayudas.h"
#include "Demo.h"
#include "ModeloCadena.h"

#include <gtest/gtest.h>

using namespace pruebas;

namespace
{
    // The engine's vector tanh performs GNU libc's float tanh operation for operation
    // (engine/TanhVectorial.h); the model calls the platform's std::tanh. Another library's
    // tanh (MinGW's goes through the Windows C runtime) differs from it by up to 4e-7 per
    // oversampled sample (the shaper tests' bound), and the two downsampling filters and the
    // DC blocker add such differences up over their taps: up to 1.63e-6 times the gain after
    // the shaper was measured under Wine, so 4e-6 there. With GNU libc the model's curve is
    // the engine's.
   #if defined(__GLIBC__) && ! defined(__FP_FAST_FMAF)
    constexpr float tolerancia = 1.0e-6f;
   #else
    constexpr float tolerancia = 4.0e-6f;
   #endif
    constexpr int tramos = 21;           // character 0, 5, ... 100 %
    constexpr int muestrasPorTramo = 1500;

    // Segment k: character 5k %, drive swept from 0 to 30 dB; output level, mix and the two
    // switches moved now and then, so the ramps restart mid-block at every block size.
    modelo::Ajustes ajustesDelTramo (int k)
    {
        modelo::Ajustes a;
        a.caracter = 5.0f * (float) k;
        a.driveDb = 1.5f * (float) k;
        a.salidaDb = (k % 3 == 0) ? -6.0f : (k % 3 == 1 ? 0.0f : 6.0f);
        a.mezcla = (k % 4 == 3) ? 50.0f : 100.0f;
        a.compensar = k % 5 != 4;
        a.techo = k % 2 == 0;
        return a;
    }

    void aplicar (Procesador& p, const modelo::Ajustes& a)
    {
        fijar (p, Parametro::drive, a.driveDb);
        fijar (p, Parametro::caracter, a.caracter);
        fijar (p, Parametro::mezcla, a.mezcla);
        fijar (p, Parametro::salida, a.salidaDb);
        fijar (p, Parametro::compensar, a.compensar ? 1.0f : 0.0f);
        fijar (p, Parametro::techo, a.techo ? 1.0f : 0.0f);
    }

    // The demo's kick and sub-bass, pushed 4 dB over full scale now and then.
    juce::AudioBuffer<float> material (int canales, int muestras)
    {
        const auto demo = anfitrion::crearDemo();
        juce::AudioBuffer<float> b (canales, muestras);
        for (int ch = 0; ch < canales; ++ch)
            for (int i = 0; i < muestras; ++i)
                b.setSample (ch, i, 1.6f * demo.getSample (ch % demo.getNumChannels(), i % demo.getNumSamples()));
        return b;
    }
}

class Equivalencia : public ::testing::TestWithParam<std::tuple<double, int, int>> {};

TEST_P (Equivalencia, CadaMuestraDentroDeUnaMillonesimaPorLaGananciaPosterior)
{
    const auto [frecuencia, bloque, canales] = GetParam();
    Procesador p;
    aplicar (p, ajustesDelTramo (0));
    preparar (p, frecuencia, bloque, canales);

    modelo::Cadena cadena;
    cadena.preparar (frecuencia, bloque, canales);

    const int total = tramos * muestrasPorTramo;
    const auto entrada = material (canales, total);
    juce::MidiBuffer midi;
    modelo::Ajustes ajustes = ajustesDelTramo (0);
    float peorRelativo = 0.0f;

    for (int inicio = 0; inicio < total; inicio += bloque)
    {
        const int n = std::min (bloque, total - inicio);
        const int tramo = inicio / muestrasPorTramo;

        if (tramo != (inicio - bloque) / muestrasPorTramo || inicio == 0)
        {
            ajustes = ajustesDelTramo (tramo);
            aplicar (p, ajustes);
        }

        juce::AudioBuffer<float> real (canales, n), esperado (canales, n);
        for (int ch = 0; ch < canales; ++ch)
        {
            real.copyFrom (ch, 0, entrada, ch, inicio, n);
            esperado.copyFrom (ch, 0, entrada, ch, inicio, n);
        }

        p.processBlock (real, midi);
        cadena.procesar (esperado, ajustes);

        for (int i = 0; i < n; ++i)
        {
            const float permitido = tolerancia * cadena.gananciaPosterior[(size_t) i];

            for (int ch = 0; ch < canales; ++ch)
            {
                const float diferencia = std::abs (real.getSample (ch, i) - esperado.getSample (ch, i));
                ASSERT_LE (diferencia, permitido) << "sample " << inicio + i << ", channel " << ch
                                                  << ", segment " << tramo << " (caracter " << ajustes.caracter
                                                  << " %, drive " << ajustes.driveDb << " dB)";
                peorRelativo = std::max (peorRelativo, diferencia / cadena.gananciaPosterior[(size_t) i]);
            }
        }
    }

    std::printf ("[ equal    ] %.0f Hz, blocks of %d, %d channel(s): largest difference %.3g times the gain after the shaper\n",
                 frecuencia, bloque, canales, (double) peorRelativo);
}

INSTANTIATE_TEST_SUITE_P (TasasBloquesYCanales, Equivalencia,
                          ::testing::Combine (::testing::Values (44100.0, 48000.0, 96000.0, 192000.0),
                                              ::testing::Values (1, 7, 64, 512, 4096),
                                              ::testing::Values (1, 2)));
