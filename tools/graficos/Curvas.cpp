// The transfer curves the CARÁCTER knob moves between: the waveshaper's output for a
// driven input from -3 to +3, at the four named characters and at 0, 25, 50, 75 and 100 %.
// Each setting has one colour in both panels, so a named character is the same line in
// the sweep: warm to hot as the curve hardens (cream, yellow, orange, red), then the
// stone grey of the hard clip.
#include "Graficos.h"
#include "Lienzo.h"

#include "editor/Textos.h"
#include "engine/Saturacion.h"

namespace graficos
{
    namespace
    {
        constexpr double entradaMaxima = 3.0, salidaMaxima = 1.25;

        constexpr std::array<int, 5> porcentajesBarrido { 0, 25, 50, 75, 100 };

        constexpr bool nombradosEnElBarrido()
        {
            for (float v : valoresCaracter)
            {
                bool esta = false;
                for (int p : porcentajesBarrido)
                    esta = esta || v == (float) p;
                if (! esta)
                    return false;
            }
            return true;
        }

        static_assert (nombradosEnElBarrido(), "each named character is drawn in the colour of its place in the sweep");

        juce::Colour colorDe (float porcentaje)
        {
            const juce::Colour colores[] = { colorCrema, colorAmarillo, colorAmarillo.interpolatedWith (colorRojo, 0.5f),
                                             colorRojo, colorPiedra };

            for (size_t i = 0; i < porcentajesBarrido.size(); ++i)
                if (juce::roundToInt (porcentaje) == porcentajesBarrido[i])
                    return colores[i];

            return colorBlanco;   // never: every value drawn is one of the sweep's
        }

        void ejes (juce::Graphics& g, const EstiloBrasko& estilo, juce::Rectangle<float> area,
                   const Escala& x, const Escala& y)
        {
            g.setFont (estilo.fuente (10.0f, 0));

            for (int v = -3; v <= 3; ++v)
            {
                g.setColour (colorBlanco.withAlpha (v == 0 ? 0.22f : 0.07f));
                g.drawVerticalLine ((int) x (v), area.getY(), area.getBottom());
                g.setColour (colorPiedra);
                g.drawText (juce::String (v), juce::Rectangle<float> (x (v) - 15.0f, area.getBottom() + 2.0f, 30.0f, 14.0f),
                            juce::Justification::centred, false);
            }

            for (int v = -1; v <= 1; ++v)
            {
                g.setColour (colorBlanco.withAlpha (v == 0 ? 0.22f : 0.07f));
                g.drawHorizontalLine ((int) y (v), area.getX(), area.getRight());
                g.setColour (colorPiedra);
                g.drawText (juce::String (v), juce::Rectangle<float> (area.getX() - 26.0f, y (v) - 7.0f, 20.0f, 14.0f),
                            juce::Justification::centredRight, false);
            }

            g.setColour (colorPiedra);
            g.drawText (utf8 ("entrada (tras el drive)"), area.withTop (area.getBottom() + 16.0f).withHeight (14.0f),
                        juce::Justification::centredRight, false);
        }

        void curva (juce::Graphics& g, const Escala& x, const Escala& y, float caracter, juce::Colour color, float grosor)
        {
            juce::Path trazo;

            for (int i = 0; i <= 600; ++i)
            {
                const auto entrada = -entradaMaxima + 2.0 * entradaMaxima * i / 600.0;
                const juce::Point<float> punto (x (entrada), y (saturar ((float) entrada, caracter)));
                i == 0 ? trazo.startNewSubPath (punto) : trazo.lineTo (punto);
            }

            g.setColour (color);
            g.strokePath (trazo, juce::PathStrokeType (grosor, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }

        void panel (juce::Graphics& g, const EstiloBrasko& estilo, juce::Rectangle<float> zona, const juce::String& titulo,
                    const std::vector<std::pair<float, juce::Colour>>& curvas, const juce::StringArray& nombres)
        {
            auto area = marco (g, estilo, zona, titulo).withTrimmedLeft (28.0f).withTrimmedBottom (30.0f).withTrimmedRight (96.0f);
            const Escala x { -entradaMaxima, entradaMaxima, area.getX(), area.getRight() };
            const Escala y { -salidaMaxima, salidaMaxima, area.getBottom(), area.getY() };
            ejes (g, estilo, area, x, y);

            for (size_t i = 0; i < curvas.size(); ++i)
                curva (g, x, y, curvas[i].first, curvas[i].second, 2.4f);

            // The legend, one name per curve in its colour, right of the plot.
            g.setFont (estilo.fuente (12.0f, 1));
            for (size_t i = 0; i < curvas.size(); ++i)
            {
                const juce::Rectangle<float> linea (area.getRight() + 16.0f, area.getY() + 8.0f + 22.0f * (float) i, 80.0f, 16.0f);
                g.setColour (curvas[i].second);
                g.fillRoundedRectangle (linea.withWidth (14.0f).withSizeKeepingCentre (14.0f, 4.0f), 2.0f);
                g.setColour (colorCrema);
                g.drawText (nombres[(int) i], linea.withTrimmedLeft (20.0f), juce::Justification::centredLeft, false);
            }
        }
    }

    bool curvas (const juce::File& destino, juce::String& error)
    {
        return dibujarPng (destino, 860, 340, [] (juce::Graphics& g, const EstiloBrasko& estilo)
        {
            std::vector<std::pair<float, juce::Colour>> nombradas;
            juce::StringArray nombres;

            for (size_t i = 0; i < valoresCaracter.size(); ++i)
            {
                nombradas.push_back ({ valoresCaracter[i] / 100.0f, colorDe (valoresCaracter[i]) });
                nombres.add (utf8 (nombresCaracter[i]));
            }

            panel (g, estilo, { 12.0f, 12.0f, 412.0f, 316.0f }, utf8 ("LOS CUATRO CARACTERES"), nombradas, nombres);

            std::vector<std::pair<float, juce::Colour>> barrido;
            juce::StringArray porcentajes;

            for (int p : porcentajesBarrido)
            {
                barrido.push_back ({ (float) p / 100.0f, colorDe ((float) p) });
                porcentajes.add (juce::String (p) + " %");
            }

            panel (g, estilo, { 436.0f, 12.0f, 412.0f, 316.0f }, utf8 ("CARÁCTER DE 0 A 100 %"), barrido, porcentajes);
        }, error);
    }
}
