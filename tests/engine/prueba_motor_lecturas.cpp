// What the engine reads for the window: the compensation gain, the input and output peaks.
#include "AyudasMotor.h"

#include <gtest/gtest.h>

using namespace pruebas;

namespace
{
    // Drives the engine with a steady signal for a while and returns the reading.
    float compensacionTras (MotorPrueba& p, const juce::AudioBuffer<float>& senal, int vueltas)
    {
        for (int v = 0; v < vueltas; ++v)
            p.procesar (senal, 512);
        return p.lecturas.compensacionDb;
    }
}

TEST (Motor, CompensacionLimitesSilencioYCanalCero)
{
    struct Caso { const char* nombre; float drive, caracter, amplitud, dbEsperados; };
    const Caso casos[] = {
        { "humedo mucho mas fuerte: limite 0.05", 30.0f, 55.0f, 0.001f, -26.0206f },
        { "humedo mucho mas flojo: limite 4.0",    0.0f, 100.0f, 10.0f,  12.0412f },
    };

    for (const auto& c : casos)
    {
        MotorPrueba p (48000.0, 512);
        p.ajustes.driveDb = c.drive;
        p.ajustes.caracter = c.caracter;
        

        const auto senal = seno (2, 4800, 750.0, 48000.0, c.amplitud);
        EXPECT_NEAR (compensacionTras (p, senal, 5), c.dbEsperados, 0.001f) << c.nombre;

        // Silence, and then a signal on the second channel only, hold the gain reached.
        const float alcanzada = p.lecturas.compensacionDb;
        EXPECT_EQ (compensacionTras (p, silencio (2, 4800), 3), alcanzada) << c.nombre;
        auto soloDerecho = senal;
        soloDerecho.clear (0, 0, soloDerecho.getNumSamples());
        EXPECT_EQ (compensacionTras (p, soloDerecho, 3), alcanzada) << c.nombre;
        EXPECT_GT (p.lecturas.nivelEntrada, 0.5f * c.amplitud) << "the meters do see channel 1";
    }
}

TEST (Motor, CompensacionApagadaLeeCeroYEncendidaSeDesliza)
{
    MotorPrueba p (48000.0, 512);
    p.ajustes.driveDb = 30.0f;
    
    const auto senal = seno (2, 512, 750.0, 48000.0, 0.001f);

    compensacionTras (p, senal, 100);
    const float objetivo = p.lecturas.compensacionDb;
    ASSERT_LT (objetivo, -20.0f);

    p.ajustes.compensar = false;
    for (int b = 0; b < 20; ++b)
    {
        p.procesar (senal, 512);
        ASSERT_EQ (p.lecturas.compensacionDb, 0.0f) << "block " << b;
    }

    // Back on after a long time off: it starts from unity and glides, never jumps.
    p.ajustes.compensar = true;
    p.procesar (senal, 512);
    const float primero = p.lecturas.compensacionDb;
    EXPECT_LT (primero, 0.0f);
    EXPECT_GT (primero, objetivo / 2.0f);
    EXPECT_NEAR (compensacionTras (p, senal, 20), objetivo, 0.01f);
}

TEST (Motor, MedidoresPicoYCaida)
{
    MotorPrueba p (48000.0, 256);
    p.procesar (silencio (2, 256 * 40), 256);
    ASSERT_LT (p.lecturas.nivelEntrada, 1.0e-3f);

    juce::AudioBuffer<float> bloque (2, 256);
    // Late in its block: the input reading takes the block as it arrives, not the dry copy
    // 61 samples later, which would only show the sample in the next block.
    bloque.clear();
    bloque.setSample (0, 250, -0.5f);
    p.lecturas.nivelEntrada = 0.0f;
    p.procesarBloque (bloque);
    EXPECT_EQ (p.lecturas.nivelEntrada, 0.5f);

    bloque.clear();
    p.procesarBloque (bloque);
    EXPECT_FLOAT_EQ (p.lecturas.nivelEntrada, 0.425f);
    bloque.clear();
    p.procesarBloque (bloque);
    EXPECT_FLOAT_EQ (p.lecturas.nivelEntrada, 0.36125f);

    // An empty block decays both readings by one step.
    p.lecturas.nivelSalida = 0.8f;
    juce::AudioBuffer<float> vacio (2, 0);
    p.procesarBloque (vacio);
    EXPECT_FLOAT_EQ (p.lecturas.nivelEntrada, 0.36125f * 0.85f);
    EXPECT_FLOAT_EQ (p.lecturas.nivelSalida, 0.8f * 0.85f);
}

// The input reading is the block's largest magnitude over every channel it processes,
// non-finite samples counted as the 0 they are cleared to and a subnormal largest one as
// 0, as with denormals flushed.
TEST (Motor, MedidorDeEntradaTomaElMayorValorAbsoluto)
{
    struct Muestra { int canal, indice; float valor; };
    struct Caso { const char* nombre; std::vector<Muestra> muestras; float lectura; };
    const float infinito = std::numeric_limits<float>::infinity();
    const float subnormal = std::numeric_limits<float>::denorm_min() * 1000.0f;

    const Caso casos[] = {
        { "negative, channel 1", { { 1, 100, -0.75f } }, 0.75f },
        { "larger on channel 1", { { 0, 10, 0.5f }, { 1, 11, -0.625f } }, 0.625f },
        { "larger on channel 0", { { 0, 200, -2.5f }, { 1, 3, 1.5f } }, 2.5f },
        { "non-finite cleared", { { 0, 5, infinito }, { 1, 6, std::numeric_limits<float>::quiet_NaN() }, { 1, 7, 0.25f } }, 0.25f },
        { "subnormal only", { { 0, 9, subnormal }, { 1, 9, -subnormal } }, 0.0f },
        { "last sample", { { 1, 255, -0.125f } }, 0.125f },
    };

    for (const auto& caso : casos)
    {
        MotorPrueba p (48000.0, 256);
        juce::AudioBuffer<float> bloque (2, 256);
        bloque.clear();
        for (const auto& m : caso.muestras)
            bloque.setSample (m.canal, m.indice, m.valor);

        p.procesarBloque (bloque);
        EXPECT_EQ (p.lecturas.nivelEntrada, caso.lectura) << caso.nombre;
    }
}

TEST (Motor, MedidorDeSalidaConYSinTecho)
{
    for (int techo = 0; techo < 2; ++techo)
    {
        MotorPrueba p (48000.0, 512);
        p.ajustes.salidaDb = 12.0f;
        p.ajustes.compensar = false;
        p.ajustes.techo = techo != 0;
        p.procesar (seno (2, 9600, 100.0, 48000.0, 1.0f), 512);

        if (techo == 1)
            EXPECT_LE (p.lecturas.nivelSalida, 1.0f);
        else
            EXPECT_GT (p.lecturas.nivelSalida, 2.0f);
    }
}
