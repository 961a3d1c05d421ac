// render: an audio file (or the built-in demo) through the plug-in, offline.
#include "ArchivosAudio.h"
#include "Comandos.h"
#include "Anfitrion.h"

#include <iostream>

#include <unistd.h>

namespace comandos
{
    namespace
    {
        // A bar on stderr that redraws itself in place, one step per percent on a
        // terminal and every ten percent into a log.
        struct BarraProgreso
        {
            int ultimo = -1;
            const int paso = isatty (STDERR_FILENO) ? 1 : 10;

            void operator() (double fraccion)
            {
                const int porcentaje = juce::jlimit (0, 100, (int) (fraccion * 100.0)) / paso * paso;

                if (porcentaje == ultimo)
                    return;

                ultimo = porcentaje;
                const int llenos = porcentaje * 40 / 100;
                std::cerr << "\rrendering [" << juce::String::repeatedString ("#", llenos)
                          << juce::String::repeatedString ("-", 40 - llenos) << "] "
                          << juce::String (porcentaje).paddedLeft (' ', 3) << "%"
                          << (porcentaje == 100 ? "\n" : "") << std::flush;
            }
        };

        juce::File archivoSeco (const juce::File& salida)
        {
            return salida.getSiblingFile (salida.getFileNameWithoutExtension() + "-dry.wav");
        }
    }

    int render (const Opciones& opciones)
    {
        const auto& posicionales = opciones.posicionales;

        if (posicionales.isEmpty() || posicionales.size() > 2)
            return fallar ("render takes [IN] OUT (brasko-host --help)", 2);

        const bool conDemo = posicionales.size() == 1;
        const auto destino = archivoDeArgumento (posicionales[posicionales.size() - 1]);
        juce::String error;

        if (! comprobarDestino (destino, error) || (conDemo && ! comprobarDestino (archivoSeco (destino), error)))
            return fallar (error);

        AudioLeido entrada;

        if (conDemo)
        {
            entrada.muestras = anfitrion::crearDemo();
            entrada.frecuencia = anfitrion::frecuenciaDemo;
        }
        else if (auto leido = leerAudio (archivoDeArgumento (posicionales[0]), error))
        {
            entrada = std::move (*leido);
        }
        else
        {
            return fallar (error);
        }

        auto instancia = anfitrion::cargarModulo (moduloElegido (opciones), error,
                                                  entrada.frecuencia, opciones.tamanoBloque);

        if (instancia == nullptr)
            return fallar (conPista (opciones, error));

        for (const auto& [id, valor] : opciones.ajustes)
            if (! anfitrion::fijarParametro (*instancia, id, valor, error))
                return fallar (error);

        instancia->setNonRealtime (true);

        if (! anfitrion::preparar (*instancia, entrada.frecuencia, opciones.tamanoBloque,
                                   entrada.muestras.getNumChannels(), error))
            return fallar (error);

        const double segundos = entrada.muestras.getNumSamples() / entrada.frecuencia;
        BarraProgreso barra;
        std::function<void (double)> progreso;

        if (segundos > 5.0)
            progreso = std::ref (barra);

        // The plug-in fades in over its first 30 ms after preparing; that happens on
        // 0.1 s of silence, so the file's opening attack comes through whole.
        const auto salida = anfitrion::procesar (*instancia, entrada.muestras, opciones.tamanoBloque,
                                                 opciones.conservarLatencia, progreso,
                                                 juce::roundToInt (0.1 * entrada.frecuencia));
        const int latencia = instancia->getLatencySamples();
        instancia->releaseResources();

        if (! escribirWav (destino, salida, entrada.frecuencia, error))
            return fallar (error);

        std::cout << "wrote " << destino.getFullPathName() << "  (" << salida.getNumChannels() << " ch, "
                  << entrada.frecuencia << " Hz, " << salida.getNumSamples() << " samples, 32-bit float; latency "
                  << latencia << " samples " << (opciones.conservarLatencia ? "kept" : "trimmed") << ")\n";

        if (conDemo)
        {
            if (! escribirWav (archivoSeco (destino), entrada.muestras, entrada.frecuencia, error))
                return fallar (error);

            std::cout << "wrote " << archivoSeco (destino).getFullPathName() << "  (the dry demo, to compare)\n";
        }

        // A CLAP's value text carries its unit already.
        for (auto* parametro : instancia->getParameters())
        {
            const auto texto = parametro->getCurrentValueAsText();
            const auto unidad = parametro->getLabel();
            std::cout << "  " << parametro->getName (64) << " = " << texto
                      << (unidad.isNotEmpty() && ! texto.endsWith (unidad) ? " " + unidad : juce::String()) << "\n";
        }

        return 0;
    }
}
