// render: an audio file (or the built-in demo) through the plug-in, offline.
#include "ArchivosAudio.h"
#include "Comandos.h"
#include "Anfitrion.h"

#include <iostream>
#include <optional>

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

        // What the command line asks for, checked before any work.
        struct Trabajo
        {
            bool conDemo = false;
            bool conSeco = false;   // the dry demo beside a file; not beside a device or a pipe
            juce::File origen, destino;
            juce::String formato;   // "32-bit float WAV", from the output's extension
        };

        // The positional arguments: the demo into OUT, or IN into OUT. Nothing a user
        // already has is taken for an output unless asked plainly: a lone existing file is
        // refused, and the output is never the input.
        bool leerArchivos (const Opciones& opciones, Trabajo& trabajo, juce::String& error)
        {
            const auto& posicionales = opciones.posicionales;
            trabajo.conDemo = opciones.demo || posicionales.size() == 1;

            if (opciones.demo ? posicionales.size() != 1 : (posicionales.isEmpty() || posicionales.size() > 2))
            {
                error = opciones.demo ? "render --demo takes OUT only" : "render takes IN OUT, or --demo OUT";
                return false;
            }

            trabajo.destino = archivoDeArgumento (posicionales[posicionales.size() - 1]);

            if (trabajo.conDemo && ! opciones.demo && trabajo.destino.exists())
            {
                error = trabajo.destino.getFullPathName() + " already exists, and render with one file renders the "
                        "demo into it: to process it, give an output too (render IN OUT); to replace it with the "
                        "demo, add --demo";
                return false;
            }

            if (! trabajo.conDemo)
            {
                trabajo.origen = archivoDeArgumento (posicionales[0]);

                if (mismoArchivo (trabajo.origen, trabajo.destino))
                {
                    error = "the output " + trabajo.destino.getFullPathName() + " is the input file: render never "
                            "writes over its input, name another output";
                    return false;
                }
            }

            return true;
        }

        // The work, or the exit code and the message why not.
        std::optional<Trabajo> leerTrabajo (const Opciones& opciones, juce::String& error, int& codigo)
        {
            Trabajo trabajo;
            codigo = 2;

            if (! leerArchivos (opciones, trabajo, error))
            {
                error << " (brasko-host render --help)";
                return {};
            }

            trabajo.conSeco = trabajo.conDemo && ! esDispositivo (trabajo.destino);
            codigo = 1;

            if (! comprobarDestino (trabajo.destino, error)
                || (trabajo.conSeco && ! comprobarDestino (archivoSeco (trabajo.destino), error)))
                return {};

            codigo = 2;
            trabajo.formato = formatoDeSalida (trabajo.destino, error);

            if (trabajo.formato.isEmpty())
                return {};

            return trabajo;
        }

        // The result (and the dry demo) written whole, both before either takes its place,
        // and what was written, with the parameters' values.
        int escribirResultado (const Trabajo& trabajo, const Opciones& opciones, juce::AudioPluginInstance& instancia,
                               const AudioLeido& entrada, const juce::AudioBuffer<float>& salida, int latencia)
        {
            juce::String error;
            ArchivoPendiente mojado (trabajo.destino), seco (archivoSeco (trabajo.destino));

            if (! mojado.escribirAudio (salida, entrada.frecuencia, error)
                || (trabajo.conSeco && ! seco.escribirAudio (entrada.muestras, entrada.frecuencia, error))
                || ! mojado.confirmar (error) || (trabajo.conSeco && ! seco.confirmar (error)))
                return fallar (error);

            // Into a pipe (/dev/stdout) the audio is what goes out: the report goes to stderr.
            auto& informe = esDispositivo (trabajo.destino) ? std::cerr : std::cout;
            informe << "wrote " << trabajo.destino.getFullPathName() << "  (" << salida.getNumChannels() << " ch, "
                    << entrada.frecuencia << " Hz, " << salida.getNumSamples() << " samples, " << trabajo.formato
                    << "; latency " << latencia << " samples " << (opciones.conservarLatencia ? "kept" : "trimmed")
                    << ")\n";

            if (trabajo.conSeco)
                informe << "wrote " << archivoSeco (trabajo.destino).getFullPathName() << "  (the dry demo, to compare)\n";

            // A CLAP's value text carries its unit already.
            for (auto* parametro : instancia.getParameters())
            {
                const auto texto = parametro->getCurrentValueAsText();
                const auto unidad = parametro->getLabel();
                informe << "  " << parametro->getName (64) << " = " << texto
                        << (unidad.isNotEmpty() && ! texto.endsWith (unidad) ? " " + unidad : juce::String()) << "\n";
            }

            return 0;
        }
    }

    namespace
    {
        // The demo, or the input file as read.
        std::optional<AudioLeido> leerEntrada (const Trabajo& trabajo, juce::String& error)
        {
            if (! trabajo.conDemo)
                return leerAudio (trabajo.origen, error);

            AudioLeido entrada;
            entrada.muestras = anfitrion::crearDemo();
            entrada.frecuencia = anfitrion::frecuenciaDemo;
            return entrada;
        }

        // The plug-in loaded at the input's rate, with the --set values, prepared.
        std::unique_ptr<juce::AudioPluginInstance> prepararInstancia (const Opciones& opciones, const AudioLeido& entrada,
                                                                      juce::String& error)
        {
            auto instancia = anfitrion::cargarModulo (moduloElegido (opciones), error,
                                                      entrada.frecuencia, opciones.tamanoBloque);

            if (instancia == nullptr)
            {
                error = conPista (opciones, error);
                return nullptr;
            }

            for (const auto& [id, valor] : opciones.ajustes)
                if (! anfitrion::fijarParametro (*instancia, id, valor, error))
                    return nullptr;

            instancia->setNonRealtime (true);

            if (! anfitrion::preparar (*instancia, entrada.frecuencia, opciones.tamanoBloque,
                                       entrada.muestras.getNumChannels(), error))
                return nullptr;

            return instancia;
        }

        juce::AudioBuffer<float> procesarEntrada (juce::AudioPluginInstance& instancia, const Opciones& opciones,
                                                  const AudioLeido& entrada)
        {
            const double segundos = entrada.muestras.getNumSamples() / entrada.frecuencia;
            BarraProgreso barra;
            std::function<void (double)> progreso;

            if (segundos > 5.0)
                progreso = std::ref (barra);

            // The plug-in fades in over its first 30 ms after preparing; that happens on
            // 0.1 s of silence, so the file's opening attack comes through whole.
            return anfitrion::procesar (instancia, entrada.muestras, opciones.tamanoBloque,
                                        opciones.conservarLatencia, progreso,
                                        juce::roundToInt (0.1 * entrada.frecuencia));
        }
    }

    int render (const Opciones& opciones)
    {
        juce::String error;
        int codigo = 0;
        const auto trabajo = leerTrabajo (opciones, error, codigo);

        if (! trabajo)
            return fallar (error, codigo);

        const auto entrada = leerEntrada (*trabajo, error);

        if (! entrada)
            return fallar (error);

        auto instancia = prepararInstancia (opciones, *entrada, error);

        if (instancia == nullptr)
            return fallar (error);

        auto salida = procesarEntrada (*instancia, opciones, *entrada);
        const int latencia = instancia->getLatencySamples();
        instancia->releaseResources();

        if (trabajo->conDemo)
            anfitrion::terminarEnSilencio (salida);

        return escribirResultado (*trabajo, opciones, *instancia, *entrada, salida, latencia);
    }
}
