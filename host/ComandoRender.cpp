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

        // The dry demo beside OUT, in OUT's format: "demo.aiff" gets "demo-dry.aiff".
        juce::File archivoSeco (const juce::File& salida)
        {
            return salida.getSiblingFile (salida.getFileNameWithoutExtension() + "-dry" + salida.getFileExtension());
        }

        // What the positional arguments ask for: the demo into OUT, or IN into OUT. Nothing
        // a user already has is taken for an output unless asked plainly: a lone existing
        // file is refused, and the output is never the input.
        bool leerArchivos (const Opciones& opciones, bool& conDemo, juce::File& origen, juce::File& destino,
                           juce::String& error)
        {
            const auto& posicionales = opciones.posicionales;
            conDemo = opciones.demo || posicionales.size() == 1;

            if (opciones.demo ? posicionales.size() != 1 : (posicionales.isEmpty() || posicionales.size() > 2))
            {
                error = opciones.demo ? "render --demo takes OUT only" : "render takes IN OUT, or --demo OUT";
                return false;
            }

            destino = archivoDeArgumento (posicionales[posicionales.size() - 1]);

            if (conDemo && ! opciones.demo && destino.exists())
            {
                error = destino.getFullPathName() + " already exists, and render with one file renders the demo "
                        "into it: to process it, give an output too (render IN OUT); to replace it with the demo, "
                        "add --demo";
                return false;
            }

            if (! conDemo)
            {
                origen = archivoDeArgumento (posicionales[0]);

                if (mismoArchivo (origen, destino))
                {
                    error = "the output " + destino.getFullPathName() + " is the input file: render never writes "
                            "over its input, name another output";
                    return false;
                }
            }

            return true;
        }
    }

    int render (const Opciones& opciones)
    {
        bool conDemo = false;
        juce::File origen, destino;
        juce::String error;

        if (! leerArchivos (opciones, conDemo, origen, destino, error))
            return fallar (error + " (brasko-host render --help)", 2);

        // The dry demo goes beside a file, not beside a device or a pipe.
        const bool conSeco = conDemo && ! esDispositivo (destino);
        if (! comprobarDestino (destino, error) || (conSeco && ! comprobarDestino (archivoSeco (destino), error)))
            return fallar (error);

        const auto formato = formatoDeSalida (destino, error);

        if (formato.isEmpty())
            return fallar (error, 2);

        AudioLeido entrada;

        if (conDemo)
        {
            entrada.muestras = anfitrion::crearDemo();
            entrada.frecuencia = anfitrion::frecuenciaDemo;
        }
        else if (auto leido = leerAudio (origen, error))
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
        auto salida = anfitrion::procesar (*instancia, entrada.muestras, opciones.tamanoBloque,
                                                 opciones.conservarLatencia, progreso,
                                                 juce::roundToInt (0.1 * entrada.frecuencia));
        const int latencia = instancia->getLatencySamples();
        instancia->releaseResources();

        if (conDemo)
            anfitrion::terminarEnSilencio (salida);

        // Both files are written whole before either takes its place.
        ArchivoPendiente mojado (destino), seco (archivoSeco (destino));

        if (! mojado.escribirAudio (salida, entrada.frecuencia, error)
            || (conSeco && ! seco.escribirAudio (entrada.muestras, entrada.frecuencia, error))
            || ! mojado.confirmar (error) || (conSeco && ! seco.confirmar (error)))
            return fallar (error);

        // Into a pipe (/dev/stdout) the audio is what goes out: the report goes to stderr.
        auto& informe = esDispositivo (destino) ? std::cerr : std::cout;
        informe << "wrote " << destino.getFullPathName() << "  (" << salida.getNumChannels() << " ch, "
                  << entrada.frecuencia << " Hz, " << salida.getNumSamples() << " samples, " << formato
                  << "; latency " << latencia << " samples " << (opciones.conservarLatencia ? "kept" : "trimmed")
                  << ")\n";

        if (conSeco)
            informe << "wrote " << archivoSeco (destino).getFullPathName() << "  (the dry demo, to compare)\n";

        // A CLAP's value text carries its unit already.
        for (auto* parametro : instancia->getParameters())
        {
            const auto texto = parametro->getCurrentValueAsText();
            const auto unidad = parametro->getLabel();
            informe << "  " << parametro->getName (64) << " = " << texto
                      << (unidad.isNotEmpty() && ! texto.endsWith (unidad) ? " " + unidad : juce::String()) << "\n";
        }

        return 0;
    }
}
