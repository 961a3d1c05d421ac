// What each named character does to a spectrum: a 100 Hz sine at -6 dBFS through the
// plug-in itself (its processor, at drive 12 dB and the other parameters at their
// defaults), the output's spectrum from 20 Hz to 20 kHz with its harmonics labelled.
#include "Graficos.h"
#include "Lienzo.h"

#include "editor/Textos.h"
#include "plugin/Procesador.h"

#include <juce_dsp/juce_dsp.h>

namespace graficos
{
    namespace
    {
        // The tone is not centred on a bin: 100 Hz at 48 kHz falls at 100 / 1.4648 = 68.27 bins,
        // so the analysis relies on its window and on a peak search rather than on reading a
        // single bin.
        constexpr double frecuencia = 48000.0, tono = 100.0;
        constexpr int ordenFft = 15, tamanoFft = 1 << ordenFft, bloque = 512;
        constexpr double dbMinimo = -120.0;

        struct Analisis
        {
            std::vector<float> db;                                // per bin, in dBFS of a sine
            std::vector<std::pair<int, float>> armonicos;         // order, level in dBFS
        };

        // Takes valor in the parameter's own units (12.0f is 12 dB) and normalises it, because
        // setValueNotifyingHost expects 0 to 1. The id must belong to an existing parameter, since
        // the pointer is used directly.
        void fijar (Procesador& p, const char* id, float valor)
        {
            auto* parametro = p.parametros.getParameter (id);
            parametro->setValueNotifyingHost (parametro->convertTo0to1 (valor));
        }

        // Two seconds of the tone; the last tamanoFft samples of the left output, with a
        // Blackman-Harris window, each bin's amplitude as the level of a sine at that bin.
        Analisis analizar (float caracter)
        {
            // A new processor for each call, so no filter or smoothing state passes from one
            // character's measurement to the next. The parameters are in place before
            // prepareToPlay and the first block.
            Procesador p;
            fijar (p, "drive", 12.0f);
            fijar (p, "caracter", caracter);
            // prepareToPlay alone does not update what getSampleRate and getBlockSize return; this
            // call does.
            p.setRateAndBufferSizeDetails (frecuencia, bloque);
            p.prepareToPlay (frecuencia, bloque);

            const int total = 2 * (int) frecuencia;
            std::vector<float> salida;
            juce::AudioBuffer<float> audio (2, bloque);
            juce::MidiBuffer midi;

            // Whole blocks only: 96000 / 512 is 187.5, so 188 blocks run and 96256 samples come
            // out. The FFT takes the last 32768, which leaves about 1.3 s for the processor to
            // settle before the measured stretch.
            for (int inicio = 0; inicio < total; inicio += bloque)
            {
                // processBlock overwrites the buffer with its output, so the input is written
                // afresh for every block. The phase comes from the absolute index inicio + i,
                // which keeps the sine continuous across block edges; a jump there would add
                // spectrum of its own.
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < bloque; ++i)
                        audio.setSample (c, i, 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * tono * (inicio + i) / frecuencia));

                p.processBlock (audio, midi);
                salida.insert (salida.end(), audio.getReadPointer (0), audio.getReadPointer (0) + bloque);
            }

            // The transform works in place and needs room for twice its size, hence the doubled
            // datos with its second half at zero.
            std::vector<float> ventana ((size_t) tamanoFft), datos (2 * (size_t) tamanoFft, 0.0f);
            // The last argument leaves the window unnormalised; dividing by suma further down
            // makes up for its gain.
            juce::dsp::WindowingFunction<float>::fillWindowingTables (ventana.data(), (size_t) tamanoFft,
                                                                      juce::dsp::WindowingFunction<float>::blackmanHarris, false);
            double suma = 0.0;
            for (int i = 0; i < tamanoFft; ++i)
            {
                datos[(size_t) i] = salida[salida.size() - (size_t) tamanoFft + (size_t) i] * ventana[(size_t) i];
                suma += ventana[(size_t) i];
            }

            juce::dsp::FFT (ordenFft).performFrequencyOnlyForwardTransform (datos.data(), true);

            Analisis a;
            // Bins run from 0 to 16384, that is up to 24 kHz. A sine of amplitude A gives a
            // magnitude of about A * suma / 2, so doubling and dividing by suma recovers A: 0.5
            // reads as -6.02 dB. The inner floor keeps log10 away from zero, and the outer one
            // ends the scale at dbMinimo.
            for (int b = 0; b <= tamanoFft / 2; ++b)
                a.db.push_back ((float) juce::jmax (dbMinimo, 20.0 * std::log10 (juce::jmax (1.0e-12, 2.0 * datos[(size_t) b] / suma))));

            const auto hzPorBin = frecuencia / tamanoFft;
            for (int orden = 1; orden <= 9; ++orden)
            {
                // The peak is the highest of nine bins around the nearest one, wide enough for the
                // window's main lobe. Harmonics lie about 68 bins apart, so a neighbour never
                // enters the search, and the lowest index is 68 - 4 = 64, well inside the vector.
                const auto centro = (int) std::lround (orden * tono / hzPorBin);
                const auto pico = std::max_element (a.db.begin() + centro - 4, a.db.begin() + centro + 5);
                a.armonicos.push_back ({ orden, *pico });
            }

            return a;
        }

        // Rounds to whole decibels and writes the sign separately as a typographic minus. The sign
        // follows the rounded value, so -0.4 prints as 0 without one.
        juce::String db (float nivel)
        {
            const auto entero = juce::roundToInt (nivel);
            return utf8 (entero < 0 ? "−" : "") + juce::String (std::abs (entero));
        }

        // Frequency lines at 100 Hz, 1 kHz and 10 kHz, level lines every 20 dB, labelled.
        void rejilla (juce::Graphics& g, juce::Rectangle<float> area, const Escala& x, const Escala& y)
        {
            for (const auto& [hz, texto] : { std::pair (100.0, "100"), std::pair (1000.0, "1k"), std::pair (10000.0, "10k") })
            {
                g.setColour (colorBlanco.withAlpha (0.1f));
                g.drawVerticalLine ((int) x (hz), area.getY(), area.getBottom());
                g.setColour (colorPiedra);
                g.drawText (texto, juce::Rectangle<float> (x (hz) - 20.0f, area.getBottom() + 2.0f, 40.0f, 12.0f),
                            juce::Justification::centred, false);
            }

            for (int nivel = 0; nivel >= (int) dbMinimo; nivel -= 20)
            {
                g.setColour (colorBlanco.withAlpha (0.07f));
                g.drawHorizontalLine ((int) y (nivel), area.getX(), area.getRight());
                g.setColour (colorPiedra);
                g.drawText (db ((float) nivel), juce::Rectangle<float> (area.getX() - 32.0f, y (nivel) - 6.0f, 28.0f, 12.0f),
                            juce::Justification::centredRight, false);
            }
        }

        // The loudest bin under each pixel column: the peaks stay whole however narrow.
        juce::Path trazoDelEspectro (juce::Rectangle<float> area, const Escala& y, const Analisis& a)
        {
            const auto hzPorBin = frecuencia / tamanoFft;
            juce::Path trazo;
            for (int columna = 0; columna < (int) area.getWidth(); ++columna)
            {
                const auto desde = std::exp (std::log (20.0) + std::log (1000.0) * columna / area.getWidth());
                const auto hasta = std::exp (std::log (20.0) + std::log (1000.0) * (columna + 1) / area.getWidth());
                float maximo = (float) dbMinimo;
                for (auto b = (int) (desde / hzPorBin); b <= (int) (hasta / hzPorBin) && b < (int) a.db.size(); ++b)
                    maximo = juce::jmax (maximo, a.db[(size_t) b]);

                const juce::Point<float> punto (area.getX() + (float) columna, y (maximo));
                columna == 0 ? trazo.startNewSubPath (punto) : trazo.lineTo (punto);
            }

            return trazo;
        }

        // Each harmonic's dot carries its order; the levels are listed at the top right,
        // where the harmonics sit too close together on a log axis to carry them.
        void armonicos (juce::Graphics& g, const EstiloBrasko& estilo, juce::Rectangle<float> area, const Escala& x,
                        const Escala& y, const Analisis& a)
        {
            auto lista = juce::Rectangle<float> (area.getRight() - 78.0f, area.getY() + 2.0f, 76.0f, 12.0f);
            for (const auto& [orden, nivel] : a.armonicos)
            {
                g.setColour (colorCrema);
                g.setFont (estilo.fuente (10.0f, 1));
                g.drawText ("H" + juce::String (orden) + "  " + (nivel < -96.0f ? utf8 ("< −96") : db (nivel)) + " dB",
                            lista, juce::Justification::centredLeft, false);
                lista.translate (0.0f, 12.0f);

                if (nivel < -96.0f)
                    continue;

                const auto px = x (orden * tono), py = y (nivel);
                g.fillEllipse (px - 2.5f, py - 2.5f, 5.0f, 5.0f);
                g.setFont (estilo.fuente (9.0f, 1));
                g.drawText (juce::String (orden), juce::Rectangle<float> (px - 8.0f, py - 15.0f, 16.0f, 11.0f),
                            juce::Justification::centred, false);
            }
        }

        void panel (juce::Graphics& g, const EstiloBrasko& estilo, juce::Rectangle<float> zona, const juce::String& titulo,
                    const Analisis& a)
        {
            const auto area = marco (g, estilo, zona, titulo).withTrimmedLeft (30.0f).withTrimmedBottom (16.0f);
            const Escala x { 20.0, 20000.0, area.getX(), area.getRight(), true };
            const Escala y { dbMinimo, 0.0, area.getBottom(), area.getY() };
            g.setFont (estilo.fuente (10.0f, 0));
            rejilla (g, area, x, y);

            g.setColour (colorAmarillo);
            g.strokePath (trazoDelEspectro (area, y, a), juce::PathStrokeType (1.4f));
            armonicos (g, estilo, area, x, y, a);
        }
    }

    bool espectro (const juce::File& destino, juce::String& error)
    {
        return dibujarPng (destino, 860, 560, [] (juce::Graphics& g, const EstiloBrasko& estilo)
        {
            // Names and values are read by the same index, so both lists must keep the same order.
            for (size_t i = 0; i < valoresCaracter.size(); ++i)
            {
                const auto titulo = enMayusculas (utf8 (nombresCaracter[i])) + utf8 ("  ·  CARÁCTER ")
                                  + juce::String ((int) valoresCaracter[i]) + utf8 (" %  ·  DRIVE 12 dB");
                // Fills two columns row by row: index 3 lands at (436, 286). Two panels of 412 x
                // 262 each way with 12 px gaps fill 860 x 560 exactly, so a fifth would start
                // below the image.
                const juce::Rectangle<float> zona (12.0f + 424.0f * (float) (i % 2), 12.0f + 274.0f * (float) (i / 2), 412.0f, 262.0f);
                panel (g, estilo, zona, titulo, analizar (valoresCaracter[i]));
            }
        }, error);
    }
}
