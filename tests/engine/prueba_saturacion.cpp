#include "engine/Saturacion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    constexpr float caracteres[] = { 0.0f, 0.25f, 0.5f, 0.55f, 0.75f, 1.0f };

    struct Fila
    {
        float x;
        float esperado[6];
    };

    // Worked values of the curve, five decimals, one row per input, one column per character.
    const Fila tabla[] = {
        { -2.0f, { -0.96403f, -1.07516f, -1.18629f, -1.16766f, -1.09315f, -1.00000f } },
        { -1.0f, { -0.76159f, -0.82083f, -0.88007f, -0.89206f, -0.94003f, -1.00000f } },
        { -0.5f, { -0.46212f, -0.47598f, -0.48984f, -0.49085f, -0.49492f, -0.50000f } },
        {  0.0f, {  0.00000f,  0.00000f,  0.00000f,  0.00000f,  0.00000f,  0.00000f } },
        {  0.1f, {  0.09967f,  0.09556f,  0.09146f,  0.09231f,  0.09573f,  0.10000f } },
        {  0.5f, {  0.46212f,  0.42617f,  0.39023f,  0.40121f,  0.44512f,  0.50000f } },
        {  1.0f, {  0.76159f,  0.68248f,  0.60336f,  0.64303f,  0.80168f,  1.00000f } },
        {  2.0f, {  0.96403f,  0.84857f,  0.73311f,  0.75980f,  0.86655f,  1.00000f } },
        {  4.0f, {  0.99933f,  0.87700f,  0.75467f,  0.77921f,  0.87734f,  1.00000f } },
    };
}

TEST (Saturacion, ValoresDeLaTablaACincoDecimales)
{
    for (const auto& fila : tabla)
        for (int j = 0; j < 6; ++j)
            EXPECT_NEAR (saturar (fila.x, caracteres[j]), fila.esperado[j], 0.0000051f)
                << "x = " << fila.x << ", c = " << caracteres[j];
}

TEST (Saturacion, AjustesPorDefectoConDriveDe12dB)
{
    const float g = std::pow (10.0f, 12.0f * 0.05f);
    EXPECT_NEAR (saturar (g * 0.25f, 0.55f), 0.64136f, 0.000005f);
    EXPECT_NEAR (saturar (g * -0.5f, 0.55f), -1.16669f, 0.000005f);
    EXPECT_NEAR (saturar (g * 0.5f, 0.55f), 0.75942f, 0.000005f);
}

TEST (Saturacion, ExtremosYPivoteSonLasCurvasBase)
{
    for (float x = -6.0f; x <= 6.0f; x += 0.01f)
    {
        EXPECT_EQ (saturar (x, 0.0f), std::tanh (x));
        EXPECT_EQ (saturar (x, 1.0f), std::fmax (-1.0f, std::fmin (1.0f, x)));
        EXPECT_FLOAT_EQ (saturar (x, 0.5f), std::tanh (x + 0.25f) - std::tanh (0.25f));
    }
}

TEST (Saturacion, CeroEsCeroYLaCurvaEsContinuaEnElCaracter)
{
    for (float c = 0.0f; c <= 1.0f; c += 0.01f)
        EXPECT_EQ (saturar (0.0f, c), 0.0f) << c;

    // Both halves meet at 0.5: a step just above it lands next to the value at it.
    for (float x = -4.0f; x <= 4.0f; x += 0.05f)
        EXPECT_NEAR (saturar (x, 0.5f), saturar (x, std::nextafter (0.5f, 1.0f)), 1.0e-6f) << x;
}

TEST (Saturacion, AsimetricaEntreLosExtremos)
{
    for (float c : { 0.1f, 0.25f, 0.5f, 0.55f, 0.75f, 0.9f })
    {
        for (float x = 0.05f; x <= 8.0f; x += 0.05f)
            EXPECT_GE (std::abs (saturar (-x, c)), saturar (x, c)) << "x = " << x << ", c = " << c;

        EXPECT_GT (std::abs (saturar (-4.0f, c)) - saturar (4.0f, c), 0.05f) << c;
    }

    EXPECT_NEAR (saturar (-1000.0f, 0.5f), -1.24492f, 0.00001f);
    EXPECT_NEAR (saturar (1000.0f, 0.5f), 0.75508f, 0.00001f);
}

TEST (Saturacion, FinitaConTreintaDecibelesSobreFondoDeEscala)
{
    const float g = std::pow (10.0f, 30.0f * 0.05f);

    for (float c = 0.0f; c <= 1.0f; c += 0.05f)
        for (float s : { -1.0f, -0.5f, 0.5f, 1.0f })
        {
            const float y = saturar (g * s, c);
            EXPECT_TRUE (std::isfinite (y));
            EXPECT_LE (std::abs (y), 1.245f);
        }
}
