// The engine's ramps against the framework's linear SmoothedValue, which they replace
// without changing a sample: the same values, bit for bit, through every kind of change.
#include "engine/Rampas.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace
{
    // The framework's ramp as the engine used it: an approximately equal target ignored.
    struct RampaDelMarco
    {
        juce::SmoothedValue<float> valor;

        void preparar (double frecuencia, double segundos)
        {
            valor.reset (frecuencia, segundos);
            valor.setCurrentAndTargetValue (valor.getTargetValue());
        }

        void fijarObjetivo (float objetivo)
        {
            if (! rampas::casiIgual (valor.getTargetValue(), objetivo))
                valor.setTargetValue (objetivo);
        }
    };

    bool mismosBits (float a, float b)
    {
        return std::memcmp (&a, &b, sizeof (float)) == 0;
    }

    // One step of a case: a new target (or a new preparation), then pasos samples.
    struct Paso
    {
        float objetivo;
        int pasos;
        double prepararA = 0.0;     // a rate: prepare again before the target
    };

    struct Caso
    {
        const char* nombre;
        double frecuencia, segundos;
        std::vector<Paso> pasos;
    };

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinito = std::numeric_limits<float>::infinity();

    const std::vector<Caso> casos = {
        { "one ramp and rest", 48000.0, 0.03, { { 3.98f, 2000 } } },
        { "changed mid-ramp", 44100.0, 0.03, { { 1.0f, 300 }, { 0.25f, 700 }, { 0.9f, 1500 } } },
        { "a target within epsilon is ignored", 48000.0, 0.03, { { 0.5f, 100 }, { 0.50000001f, 2000 } } },
        { "back to where it started", 96000.0, 0.05, { { 2.0f, 10 }, { 0.0f, 5000 } } },
        { "ramp shorter than a sample", 10.0, 0.03, { { 0.7f, 5 }, { 0.2f, 5 } } },
        { "a ramp under way jumps on preparing", 48000.0, 0.03, { { 1.5f, 700 }, { 1.5f, 10, 44100.0 }, { 0.1f, 2000 } } },
        { "odd rate, tiny steps", 22050.0, 0.03, { { 1.0e-6f, 400 }, { 1.0e-7f, 800 } } },
        { "non-finite targets", 48000.0, 0.03, { { nan, 10 }, { 1.0f, 10 }, { infinito, 10 }, { -infinito, 10 } } },
    };
}

TEST (Rampa, PasoAPasoComoElSmoothedValueDelMarco)
{
    for (const auto& caso : casos)
    {
        Rampa nuestra;
        RampaDelMarco marco;
        nuestra.preparar (caso.frecuencia, caso.segundos);
        marco.preparar (caso.frecuencia, caso.segundos);
        int muestra = 0;

        for (const auto& paso : caso.pasos)
        {
            if (paso.prepararA > 0.0)
            {
                nuestra.preparar (paso.prepararA, caso.segundos);
                marco.preparar (paso.prepararA, caso.segundos);
            }

            nuestra.fijarObjetivo (paso.objetivo);
            marco.fijarObjetivo (paso.objetivo);

            // A copy steps on as the original does (the mixer steps copies in registers).
            auto copia = nuestra;

            for (int i = 0; i < paso.pasos; ++i, ++muestra)
            {
                ASSERT_EQ (nuestra.enMarcha(), marco.valor.isSmoothing()) << caso.nombre << ", sample " << muestra;
                const float esperado = marco.valor.getNextValue();
                ASSERT_TRUE (mismosBits (nuestra.siguiente(), esperado)) << caso.nombre << ", sample " << muestra;
                ASSERT_TRUE (mismosBits (copia.siguiente(), esperado)) << caso.nombre << ", sample " << muestra;
                ASSERT_TRUE (mismosBits (nuestra.getActual(), marco.valor.getCurrentValue())) << caso.nombre;
                ASSERT_TRUE (mismosBits (nuestra.getObjetivo(), marco.valor.getTargetValue())) << caso.nombre;
            }
        }
    }
}

TEST (Rampa, FijarLlegaSinRampa)
{
    Rampa r;
    r.preparar (48000.0, rampas::segundosCompensacion);
    r.fijarObjetivo (2.0f);
    ASSERT_TRUE (r.enMarcha());

    r.fijar (1.0f);
    EXPECT_FALSE (r.enMarcha());
    EXPECT_EQ (r.siguiente(), 1.0f);
    EXPECT_EQ (r.getObjetivo(), 1.0f);
}
