#include "AyudasEditor.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pruebas_editor;

namespace
{
    const juce::Colour pistaMedidor { 0xff454448 };

    struct EditorPintado : EditorAbierto
    {
        juce::Image conNiveles (float entrada, float salida)
        {
            procesador.nivelEntrada = entrada;
            procesador.nivelSalida = salida;
            tick();
            return pintar();
        }
    };

    // Pixels of a rectangle whose colour is close to `c`.
    int contar (const juce::Image& imagen, juce::Rectangle<int> area, juce::Colour c, int tolerancia)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += parecido (imagen.getPixelAt (x, y), c, tolerancia) ? 1 : 0;
        return n;
    }
}

TEST (EditorPintura, CajasOscurasDeCurvaYMedidores)
{
    EditorPintado e;
    const auto imagen = e.pintar();

    for (const auto punto : { juce::Point<int> (58, 270), juce::Point<int> (255, 360), juce::Point<int> (100, 300) })
        EXPECT_EQ (imagen.getPixelAt (punto.x, punto.y), colorTinta) << punto.toString();

    for (const auto punto : { juce::Point<int> (605, 360), juce::Point<int> (700, 280), juce::Point<int> (800, 245) })
        EXPECT_EQ (imagen.getPixelAt (punto.x, punto.y), colorTinta) << punto.toString();

    // Just outside the boxes: the translucent panels over the yellow face.
    EXPECT_GT (calidez (imagen.getPixelAt (50, 300)), 60);
    EXPECT_GT (calidez (imagen.getPixelAt (595, 300)), 60);
}

TEST (EditorPintura, FinalDeLaBarraDelMedidor)
{
    // Bars start at x = 667 on rows centred at y = 265 (IN) and 295 (OUT); 2 px per dB
    // from -48 dBFS, so 0.5 (-6.02 dB) ends at 750.96 and 1.0 at 763.
    struct Caso { float nivel; int dentro; int fuera; juce::Colour despuesDelFinal; bool rojaALaSalida; };
    const Caso casos[] = {
        { 0.5f,    749, 755, pistaMedidor, false },
        { 0.8899f, 759, 764, colorTinta,   false },
        { 0.89f,   759, 765, colorTinta,   true },
        { 1.0f,    761, 765, colorTinta,   true },
        { 2.0f,    761, 765, colorTinta,   true },
    };

    for (const auto& caso : casos)
    {
        SCOPED_TRACE (caso.nivel);
        EditorPintado e;
        const auto imagen = e.conNiveles (caso.nivel, caso.nivel);

        EXPECT_EQ (imagen.getPixelAt (caso.dentro, 265), colorAmarillo);
        EXPECT_EQ (imagen.getPixelAt (caso.dentro, 295), caso.rojaALaSalida ? colorRojo : colorAmarillo);
        EXPECT_EQ (imagen.getPixelAt (670, 295), caso.rojaALaSalida ? colorRojo : colorAmarillo);

        if (caso.despuesDelFinal == pistaMedidor)
            EXPECT_EQ (imagen.getPixelAt (caso.fuera, 265), pistaMedidor);
        else
            EXPECT_EQ (imagen.getPixelAt (caso.fuera, 265), colorTinta);
    }
}

TEST (EditorPintura, LecturaRojaSoloEnLaSalidaCaliente)
{
    const juce::Rectangle<int> lecturaEntrada (766, 257, 21, 16), lecturaSalida (766, 287, 21, 16);

    struct Caso { float entrada; float salida; bool rojaSalida; };
    const Caso casos[] = { { 1.0f, 1.0f, true }, { 1.0f, 0.8899f, false }, { 0.5f, 0.95f, true } };

    for (const auto& caso : casos)
    {
        SCOPED_TRACE (juce::String (caso.entrada) + " " + juce::String (caso.salida));
        EditorPintado e;
        const auto imagen = e.conNiveles (caso.entrada, caso.salida);

        EXPECT_EQ (contar (imagen, lecturaEntrada, colorRojo, 40), 0);
        EXPECT_GT (contar (imagen, lecturaEntrada, colorCrema, 40), 0);

        if (caso.rojaSalida)
        {
            EXPECT_GT (contar (imagen, lecturaSalida, colorRojo, 40), 0);
            EXPECT_EQ (contar (imagen, lecturaSalida, colorCrema, 40), 0);
        }
        else
        {
            EXPECT_EQ (contar (imagen, lecturaSalida, colorRojo, 40), 0);
            EXPECT_GT (contar (imagen, lecturaSalida, colorCrema, 40), 0);
        }
    }
}

TEST (EditorPintura, SilencioSinBarra)
{
    EditorPintado e;
    const auto imagen = e.conNiveles (0.0f, 0.0035f); // -49 dBFS: below the bar's range

    for (const auto y : { 265, 295 })
    {
        EXPECT_EQ (imagen.getPixelAt (668, y), pistaMedidor);
        EXPECT_EQ (imagen.getPixelAt (700, y), pistaMedidor);
    }
}

TEST (EditorPintura, CompensacionApagadaDiceOffEnPiedra)
{
    const juce::Rectangle<int> lectura (721, 324, 66, 16);

    EditorPintado e;
    e.fijar (Parametro::compensar, 0.0f);
    e.procesador.compensacionDb = 4.0f; // whatever the reading, off is off
    e.tick();
    auto imagen = e.pintar();
    EXPECT_GT (contar (imagen, lectura, colorPiedra, 2), 0);
    EXPECT_EQ (contar (imagen, lectura, colorCrema, 30), 0);

    e.fijar (Parametro::compensar, 1.0f);
    e.tick();
    imagen = e.pintar();
    EXPECT_GT (contar (imagen, lectura, colorCrema, 2), 0);
}

TEST (EditorPintura, LaCurvaSigueAlDriveYAlCaracter)
{
    // Drive 0 dB: character 0 draws tanh(u), from (65, 343.42) to (249, 288.58); character
    // 100 draws the clip, from (65, 352) to (249, 280); both pass through the middle.
    // Drive 6 dB (gain 1.995), character 0: u = 0.5 gives tanh (0.998) = 0.761, drawn at
    // (203, 288.6); without the gain it would sit at y = 299.4, with a gain of 10^(6/10)
    // at y = 281.3. Drive 30 dB, character 50: the negative half reaches -1.245 and is
    // drawn limited to -1.08 at y = 354.88; without the drive it would end at y = 347.7.
    // The positive end sits at y = 288.8 (0.755) instead of 294.3 (0.603).
    struct Caso { float drive, caracter; std::vector<juce::Point<int>> encendidos, apagados; };
    const Caso casos[] = {
        { 0.0f,   0.0f, { { 65, 343 }, { 248, 288 }, { 157, 316 } }, { { 65, 351 }, { 248, 280 } } },
        { 0.0f, 100.0f, { { 65, 351 }, { 248, 280 }, { 157, 316 } }, { { 65, 343 }, { 248, 288 } } },
        { 6.0f,   0.0f, { { 203, 288 } },                            { { 203, 299 }, { 203, 281 } } },
        { 30.0f, 50.0f, { { 70, 354 }, { 248, 288 } },               { { 70, 347 }, { 248, 294 } } },
    };

    for (const auto& caso : casos)
    {
        SCOPED_TRACE (juce::String (caso.drive) + " dB, " + juce::String (caso.caracter) + " %");
        EditorPintado e;
        e.fijar (Parametro::drive, caso.drive);
        e.fijar (Parametro::caracter, caso.caracter);
        e.tick();
        const auto imagen = e.pintar();

        for (const auto p : caso.encendidos)
            EXPECT_GT (calidez (imagen.getPixelAt (p.x, p.y)), 80) << p.toString();

        for (const auto p : caso.apagados)
            EXPECT_LT (calidez (imagen.getPixelAt (p.x, p.y)), 15) << p.toString();
    }
}

TEST (EditorPintura, DosPinturasSinCambiosSonIguales)
{
    // Two paints without a resize give the same picture; no paint leaks state.
    EditorPintado e;
    EXPECT_EQ (pixelesDistintos (e.pintar(), e.pintar()), 0);
}
