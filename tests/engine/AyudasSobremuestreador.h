#pragma once

// Shared by the oversampler's tests: our 4x sampler and vector shaper against the
// framework's chain, Oversampling (2 stages, half-band equiripple FIR, maximum quality,
// integer latency) around the scalar saturar, g and c advanced once per host sample.
#include "engine/Saturacion.h"
#include "engine/SaturacionVectorial.h"
#include "engine/Sobremuestreador.h"

#include "AyudasRutas.h"
#include "CadenaReferencia.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace pruebas_sobremuestreo
{
    using Canales = std::vector<std::vector<float>>;

    constexpr double frecuencia = 48000.0;

    // Where the build can fuse products and sums in hardware, the framework's own loops
    // may be compiled with fused operations and round differently from ours.
   #if defined(__FP_FAST_FMAF)
    constexpr float toleranciaIdentidad = 2.0e-7f;
   #else
    constexpr float toleranciaIdentidad = 0.0f;
   #endif

    // With the shaper: its vector paths replicate GNU libc's tanhf operation for operation,
    // so with that library the whole wet signal is the framework chain's, sample for sample.
    // With another library, or where the tests' saturar may be fused, the two curves
    // differ by a few units in the last place.
   #if defined(__GLIBC__) && ! defined(__FP_FAST_FMAF)
    constexpr float toleranciaCadena = 0.0f;
   #else
    constexpr float toleranciaCadena = 1.0e-6f;
   #endif

    // Kick-like decaying sine sweeps (some loud enough to clip), a partial near the top of
    // the band and noise, limited to full scale.
    inline Canales senalDePrueba (int canales, int n, unsigned semilla)
    {
        std::mt19937 azar (semilla);
        std::uniform_real_distribution<float> ruido (-1.0f, 1.0f);
        const float amplitudes[] = { 1.0f, 0.55f, 1.4f, 0.2f };
        Canales s ((size_t) canales, std::vector<float> ((size_t) n));

        for (int ch = 0; ch < canales; ++ch)
        {
            double fase = 0.0;

            for (int i = 0; i < n; ++i)
            {
                const int desplazado = i + 211 * ch;
                const int golpe = desplazado / 2750;
                const double t = desplazado % 2750;

                if (t == 0.0)
                    fase = 0.0;

                fase += 2.0 * juce::MathConstants<double>::pi * (45.0 + 110.0 * std::exp (-t / 300.0)) / frecuencia;
                const double bombo = amplitudes[golpe % 4] * std::exp (-t / 3000.0) * std::sin (fase);
                const double alto = 0.05 * std::sin (2.0 * juce::MathConstants<double>::pi * 17000.0 * i / frecuencia + ch);
                const double valor = bombo + alto + 0.08 * (1 + (i / 5000) % 3) * ruido (azar);

                s[(size_t) ch][(size_t) i] = (float) std::clamp (valor, -1.0, 1.0);
            }
        }

        return s;
    }

    // Block lengths for a run: one fixed size, or (0) a random mix that includes empty blocks.
    inline std::vector<int> bloquesPara (int esquema, int total, unsigned semilla)
    {
        const int mezcla[] = { 0, 1, 2, 3, 5, 7, 16, 31, 64, 100, 257, 512, 1000, 4096 };
        std::mt19937 azar (semilla);
        std::vector<int> bloques;

        for (int hecho = 0; hecho < total;)
        {
            const int n = std::min (total - hecho, esquema > 0 ? esquema : mezcla[azar() % std::size (mezcla)]);
            bloques.push_back (n);
            hecho += n;
        }

        return bloques;
    }

    inline int mayorBloque (const std::vector<int>& bloques)
    {
        return std::max (1, *std::max_element (bloques.begin(), bloques.end()));
    }

    // Drive gain and character for every host sample.
    struct Controles
    {
        std::vector<float> g, c;
    };

    inline float driveDeSegmento (int s, int segmentos)
    {
        return juce::Decibels::decibelsToGain (30.0f * (float) s / (float) (segmentos - 1));
    }

    inline float caracterDeSegmento (int s)
    {
        return (float) (5 * (s % 21)) / 100.0f;
    }

    // Linear ramps of the engine's kind (the framework's smoother, a new target every
    // segment): 0 to 100 % in steps of 5 over and over, drive swept from 0 to 30 dB.
    // Ramps are 53 samples long and start every 160, so they begin and end mid-block.
    inline Controles controlesEnRampa (int segmentos)
    {
        constexpr int largo = 160;
        juce::SmoothedValue<float> drive, caracter;
        drive.reset (53);
        caracter.reset (53);
        drive.setCurrentAndTargetValue (1.0f);
        caracter.setCurrentAndTargetValue (0.0f);

        Controles k;
        for (int s = 0; s < segmentos; ++s)
        {
            drive.setTargetValue (driveDeSegmento (s, segmentos));
            caracter.setTargetValue (caracterDeSegmento (s));

            for (int i = 0; i < largo; ++i)
            {
                k.g.push_back (drive.getNextValue());
                k.c.push_back (caracter.getNextValue());
            }
        }

        return k;
    }

    // The same sweep held steady, each value for `largo` samples.
    inline Controles controlesFijos (int segmentos, int largo)
    {
        Controles k;
        for (int s = 0; s < segmentos; ++s)
        {
            k.g.insert (k.g.end(), (size_t) largo, driveDeSegmento (s, segmentos));
            k.c.insert (k.c.end(), (size_t) largo, caracterDeSegmento (s));
        }

        return k;
    }

    inline std::vector<float*> punteros (Canales& s)
    {
        std::vector<float*> p;
        for (auto& canal : s)
            p.push_back (canal.data());
        return p;
    }

    // The framework's chain, in place.
    inline Canales procesarReferencia (Canales s, const std::vector<int>& bloques, const Controles* k)
    {
        CadenaReferencia referencia ((int) s.size(), mayorBloque (bloques));
        auto p = punteros (s);
        size_t inicio = 0;

        for (const int n : bloques)
        {
            std::vector<float*> desde;
            for (auto* canal : p)
                desde.push_back (canal + inicio);

            referencia.procesar (desde.data(), n, [&] (float* alto, int, int)
            {
                if (k != nullptr)
                    for (size_t j = 0; j < (size_t) n; ++j)
                        for (size_t q = 0; q < 4; ++q)
                            alto[4 * j + q] = saturar (k->g[inicio + j] * alto[4 * j + q], k->c[inicio + j]);
            });

            inicio += (size_t) n;
        }

        return s;
    }

    // Ours, in place: a block whose controls are all equal uses the steady-state shaper.
    inline Canales procesarNuestro (Canales s, const std::vector<int>& bloques, const Controles* k, RutaSimd ruta)
    {
        const int canales = (int) s.size();
        Sobremuestreador sobremuestreador;
        sobremuestreador.preparar (canales, mayorBloque (bloques), ruta);
        const SaturacionVectorial saturacion (ruta);
        auto p = punteros (s);
        size_t inicio = 0;

        for (const int n : bloques)
        {
            std::vector<float*> desde;
            for (auto* canal : p)
                desde.push_back (canal + inicio);

            auto* const* alto = sobremuestreador.subir (desde.data(), canales, n);

            if (k != nullptr && n > 0)
            {
                const float* g = k->g.data() + inicio;
                const float* c = k->c.data() + inicio;
                const bool fijo = std::all_of (g, g + n, [g] (float v) { return v == g[0]; })
                               && std::all_of (c, c + n, [c] (float v) { return v == c[0]; });

                for (int ch = 0; ch < canales; ++ch)
                {
                    if (fijo)
                        saturacion.saturarBloque (alto[ch], 4 * n, g[0], c[0]);
                    else
                        saturacion.saturarBloqueRampa (alto[ch], n, g, c);
                }
            }

            sobremuestreador.bajar (desde.data(), canales, n);
            inicio += (size_t) n;
        }

        return s;
    }

    // Largest |a - b|, and a failure naming the first sample beyond the tolerance.
    inline float compararMuestras (const Canales& nuestro, const Canales& referencia, float tolerancia)
    {
        float peor = 0.0f;

        for (size_t ch = 0; ch < referencia.size(); ++ch)
        {
            bool informado = false;

            for (size_t i = 0; i < referencia[ch].size(); ++i)
            {
                const float diferencia = std::abs (nuestro[ch][i] - referencia[ch][i]);
                peor = std::max (peor, diferencia);

                if (! (diferencia <= tolerancia) && ! informado)
                {
                    ADD_FAILURE() << "channel " << ch << ", sample " << i << ": ours " << nuestro[ch][i]
                                  << ", framework " << referencia[ch][i] << ", difference " << diferencia;
                    informado = true;
                }
            }
        }

        return peor;
    }
}
