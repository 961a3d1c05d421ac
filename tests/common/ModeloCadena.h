#pragma once

// An independent model of the plug-in's signal chain, written from the design and
// not from the plug-in's code: linear ramps that restart on a new target, the 4x
// half-band oversampler of the framework, the morphing curve, the aligned dry path,
// loudness compensation on channel 0, DC blocker, output level and ceiling, and the
// decaying peak readings. The tests feed it and the built module the same audio and
// the same parameter changes and compare them sample by sample.

#include "CadenaReferencia.h"

#include <cmath>
#include <memory>
#include <limits>
#include <vector>

namespace modelo
{
    struct Ajustes
    {
        float driveDb = 12.0f, caracter = 55.0f, mezcla = 100.0f, salidaDb = 0.0f;
        bool compensar = true, techo = true;
    };

    class Rampa
    {
    public:
        void preparar (double frecuencia, double segundos)
        {
            pasos = (int) std::floor (segundos * frecuencia);
            actual = objetivo;
            restantes = 0;
        }

        void fijarTodo (float v) { actual = objetivo = v; restantes = 0; }

        void nuevoObjetivo (float v)
        {
            const float diferencia = std::abs (v - objetivo);
            if (diferencia <= std::numeric_limits<float>::min()
                || diferencia <= std::numeric_limits<float>::epsilon() * std::max (std::abs (v), std::abs (objetivo)))
                return;

            objetivo = v;
            restantes = pasos;
            paso = (objetivo - actual) / (float) pasos;
        }

        float siguiente()
        {
            if (restantes <= 0)
                return objetivo;

            if (--restantes > 0)
                actual += paso;
            else
                actual = objetivo;

            return actual;
        }

        float valor() const { return restantes > 0 ? actual : objetivo; }

    private:
        float actual = 0.0f, objetivo = 0.0f, paso = 0.0f;
        int pasos = 0, restantes = 0;
    };

    inline float curva (float x, float c)
    {
        const float calida = std::tanh (x + 0.25f) - std::tanh (0.25f);
        if (c <= 0.5f)
            return (1.0f - 2.0f * c) * std::tanh (x) + calida * (2.0f * c);
        const float b = (c - 0.5f) * 2.0f;
        return (1.0f - b) * calida + std::min (1.0f, std::max (-1.0f, x)) * b;
    }

    class Cadena
    {
    public:
        static constexpr int latencia = 61;

        void preparar (double frecuencia, int maximo, int canalesNuevos)
        {
            canales = canalesNuevos;
            sobremuestreo = std::make_unique<CadenaReferencia> (canales, maximo);

            for (auto* rampa : { &drive, &caracter, &mezcla, &salida })
                rampa->preparar (frecuencia, 0.03);
            compensacion.preparar (frecuencia, 0.05);
            compensacion.fijarTodo (1.0f);

            r = (float) std::exp (-2.0 * juce::MathConstants<double>::pi * 8.0 / frecuencia);
            dcEntrada.assign ((size_t) canales, 0.0f);
            dcSalida.assign ((size_t) canales, 0.0f);
            lineas.assign ((size_t) canales, std::vector<float> (latencia, 0.0f));
            posicion = 0;
        }

        void procesar (juce::AudioBuffer<float>& b, const Ajustes& a)
        {
            const int n = b.getNumSamples();
            drive.nuevoObjetivo (a.driveDb > -100.0f ? std::pow (10.0f, a.driveDb * 0.05f) : 0.0f);
            caracter.nuevoObjetivo (a.caracter / 100.0f);
            mezcla.nuevoObjetivo (a.mezcla / 100.0f);
            salida.nuevoObjetivo (std::pow (10.0f, a.salidaDb * 0.05f));

            juce::AudioBuffer<float> seco;
            seco.makeCopyOf (b);
            const double rmsEntrada = rms (b, n);

            // Drive and character advance once per host sample and serve its four
            // oversampled neighbours.
            std::vector<float> g ((size_t) n), c ((size_t) n);
            for (int j = 0; j < n; ++j)
            {
                g[(size_t) j] = drive.siguiente();
                c[(size_t) j] = caracter.siguiente();
            }

            sobremuestreo->procesar (b, [&] (float* alto, int, int)
            {
                for (int j = 0; j < n; ++j)
                    for (int k = 0; k < 4; ++k)
                        alto[4 * j + k] = curva (g[(size_t) j] * alto[4 * j + k], c[(size_t) j]);
            });
            const double rmsHumedo = rms (b, n);

            if (! a.compensar)
                compensacion.nuevoObjetivo (1.0f);
            else if (rmsHumedo > 0.00001 && rmsEntrada > 0.00001)
                compensacion.nuevoObjetivo (std::min (4.0f, std::max (0.05f, (float) rmsEntrada / (float) rmsHumedo)));

            float picoEntrada = 0.0f, picoSalida = 0.0f;
            gananciaPosterior.resize ((size_t) n);

            for (int i = 0; i < n; ++i)
            {
                const float m = mezcla.siguiente(), o = salida.siguiente(), k = compensacion.siguiente();
                gananciaPosterior[(size_t) i] = k * o;
                for (int ch = 0; ch < canales; ++ch)
                {
                    const float x = seco.getSample (ch, i);
                    const float d = lineas[(size_t) ch][(size_t) posicion];
                    lineas[(size_t) ch][(size_t) posicion] = x;
                    picoEntrada = std::max (picoEntrada, std::abs (x));

                    const float y = (m * b.getSample (ch, i)) * k + (1.0f - m) * d;
                    const float z = r * dcSalida[(size_t) ch] + (y - dcEntrada[(size_t) ch]);
                    dcEntrada[(size_t) ch] = y;
                    dcSalida[(size_t) ch] = z;
                    float q = z * o;
                    if (a.techo)
                        q = std::min (1.0f, std::max (-1.0f, q));
                    picoSalida = std::max (picoSalida, std::abs (q));
                    b.setSample (ch, i, q);
                }
                posicion = (posicion + 1) % latencia;
            }

            nivelEntrada = std::max (0.85f * nivelEntrada, picoEntrada);
            nivelSalida = std::max (0.85f * nivelSalida, picoSalida);
        }

        float nivelEntrada = 0.0f, nivelSalida = 0.0f;

        // The gain after the shaper for each sample of the last block: compensation times
        // output level.
        std::vector<float> gananciaPosterior;

    private:
        static double rms (const juce::AudioBuffer<float>& b, int n)
        {
            double suma = 0.0;
            for (int i = 0; i < n; ++i)
            {
                const float x = b.getSample (0, i);
                suma += x * x;
            }
            return n > 0 ? std::sqrt (suma / n) : 0.0;
        }

        int canales = 2;
        std::unique_ptr<CadenaReferencia> sobremuestreo;
        Rampa drive, caracter, mezcla, salida, compensacion;
        float r = 0.0f;
        std::vector<float> dcEntrada, dcSalida;
        std::vector<std::vector<float>> lineas;
        int posicion = 0;
    };
}
