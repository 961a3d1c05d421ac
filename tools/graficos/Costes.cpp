// What the engine costs next to the alternatives: a bar per chain, from the table the
// benchmarks document keeps for it (after the line "<!-- brasko-charts costs -->": a
// name, microseconds per stereo block of 512 at 48 kHz, that as a multiple of the
// framework chain's, and optionally a few words on what the chain does, drawn under its
// name), so the chart always shows the figures written there.
#include "Graficos.h"
#include "Lienzo.h"

#include "editor/Textos.h"
#include "common/Numero.h"

namespace graficos
{
    namespace
    {
        struct Fila
        {
            juce::String nombre;
            double microsegundos = 0.0, veces = 0.0;
            juce::String que;
        };

        std::vector<Fila> leerTabla (const juce::File& documento, juce::String& error)
        {
            juce::StringArray lineas;
            documento.readLines (lineas);
            std::vector<Fila> filas;
            const auto inicio = lineas.indexOf ("<!-- brasko-charts costs -->");

            for (int i = inicio + 1; inicio >= 0 && i < lineas.size() && lineas[i].trim().startsWithChar ('|'); ++i)
            {
                auto celdas = juce::StringArray::fromTokens (lineas[i].trim().trimCharactersAtStart ("|").trimCharactersAtEnd ("|"), "|", "");
                celdas.trim();
                const bool forma = celdas.size() == 3 || celdas.size() == 4;
                const auto us = forma ? numero::leer (celdas[1].toStdString()) : std::nullopt;
                const auto veces = forma ? numero::leer (celdas[2].trimCharactersAtEnd ("x").toStdString()) : std::nullopt;

                if (us && veces)
                    filas.push_back ({ celdas[0], *us, *veces, celdas.size() == 4 ? celdas[3] : juce::String() });
            }

            if (filas.empty())
                error = documento.getFullPathName() + " has no costs table after \"<!-- brasko-charts costs -->\"";

            return filas;
        }
    }

    bool costes (const juce::File& documento, const juce::File& destino, juce::String& error)
    {
        const auto filas = leerTabla (documento, error);
        if (filas.empty())
            return false;

        const auto alto = 70 + 48 * (int) filas.size();
        return dibujarPng (destino, 860, alto, [&] (juce::Graphics& g, const EstiloBrasko& estilo)
        {
            const auto area = marco (g, estilo, { 12.0f, 12.0f, 836.0f, (float) alto - 24.0f },
                                     utf8 ("COSTE POR BLOQUE DE 512 MUESTRAS  ·  ESTÉREO, 48 kHz  ·  MENOS ES MEJOR"));
            double maximo = 0.0;
            for (const auto& f : filas)
                maximo = juce::jmax (maximo, f.microsegundos);

            const auto barras = area.withTrimmedLeft (220.0f).withTrimmedRight (150.0f);
            for (size_t i = 0; i < filas.size(); ++i)
            {
                const auto& f = filas[i];
                const auto fila = area.withY (area.getY() + 48.0f * (float) i).withHeight (48.0f);
                const auto esNuestra = f.nombre.startsWith ("Brasko");
                const auto nombre = f.que.isEmpty() ? fila.withWidth (210.0f) : fila.withWidth (210.0f).withTrimmedBottom (18.0f);

                g.setColour (colorCrema);
                g.setFont (estilo.fuente (13.0f, esNuestra ? 2 : 0));
                g.drawText (f.nombre, nombre, juce::Justification::bottomLeft, true);

                if (f.que.isNotEmpty())
                {
                    g.setColour (colorPiedra);
                    g.setFont (estilo.fuente (10.5f, 0));
                    g.drawText (f.que, fila.withWidth (214.0f).withTrimmedTop (30.0f), juce::Justification::topLeft, true);
                }

                const auto ancho = (float) (f.microsegundos / maximo) * barras.getWidth();
                g.setColour (esNuestra ? colorAmarillo : colorPiedra);
                g.fillRoundedRectangle ({ barras.getX(), fila.getCentreY() - 10.0f, juce::jmax (2.0f, ancho), 20.0f }, 4.0f);

                g.setColour (colorCrema);
                g.setFont (estilo.fuente (12.0f, 1));
                g.drawText (juce::String (f.microsegundos, 1) + utf8 (" µs  ·  ") + juce::String (f.veces, 2) + utf8 ("×"),
                            juce::Rectangle<float> (barras.getX() + ancho + 10.0f, fila.getY(), 150.0f, fila.getHeight()),
                            juce::Justification::centredLeft, false);
            }
        }, error);
    }
}
