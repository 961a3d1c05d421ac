#include "Comandos.h"
#include "Anfitrion.h"
#include "Demo.h"

#include "plugin/TablaParametros.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>
#include <limits>
#include <map>
#include <unistd.h>

namespace comandos
{
    namespace
    {
        // The usage text; %PRODUCT%, %EXAMPLE% and %IDS% are filled in from the build
        // and the parameter table.
        const char* const plantillaUso = R"(brasko-host: a small VST3 host for "%PRODUCT%"

usage:
  brasko-host info [MODULE.vst3|BUNDLE.lv2]
      What a host sees: factory and classes (VST3) or URI and description
      (LV2), buses and layouts, parameters, latency and tail.

  brasko-host render [IN.wav|IN.aiff] OUT.wav [--module PATH] [--block N]
                     [--set ID=VALUE ...] [--keep-latency]
      Runs the audio file through the plug-in at the file's own rate, in
      blocks of N samples (default 512), and writes a 32-bit float WAV. The
      plug-in's latency is trimmed so the output lines up with the input,
      unless --keep-latency is given. The plug-in's fade-in after preparing
      runs on 0.1 s of silence that is not written out. Without IN, renders
      the built-in demo (808 kick and sub-bass, 48 kHz) and writes the dry
      demo beside OUT as OUT-dry.wav.
      --set takes a parameter ID and a plain value, for example
        %EXAMPLE%
%IDS%

  brasko-host snapshot OUT.png [--module PATH] [--demo]
      Opens the plug-in's window and saves its picture; with --demo the demo
      is played through the plug-in first, so the meters are lit. Starts its
      own Xvfb when there is no DISPLAY.

  brasko-host window [--module PATH] [--seconds N] [--demo]
      Keeps the plug-in's window open for N seconds (default 20), idle or with
      the demo playing in real time, and prints what the message thread (the
      window's painting and timer) cost, in percent of one core.

The module is "~/.vst3/%PRODUCT%.vst3" (where the install puts it) unless
--module PATH (or the MODULE argument of info) names another one: a ".vst3"
module or a ".lv2" bundle.
)";

        // "IDs: drive (dB), caracter (%), ...", wrapped under the --set help.
        juce::String listaDeIds()
        {
            juce::StringArray lineas;
            juce::String linea = "      IDs:";

            for (const auto& d : tablaParametros)
            {
                const auto entrada = juce::String (" ") + d.id + " (" + (d.interruptor ? "on/off" : d.unidad) + "),";

                if (linea.length() + entrada.length() > 72)
                {
                    lineas.add (linea);
                    linea = "          ";
                }

                linea << entrada;
            }

            lineas.add (linea.dropLastCharacters (1) + ".");
            return lineas.joinIntoString ("\n");
        }

        juce::String ejemploAjustes()
        {
            return juce::String ("--set ") + idDe (Parametro::drive) + "=18 --set " + idDe (Parametro::caracter)
                 + "=80 --set " + idDe (Parametro::techo) + "=off";
        }

        const juce::String& uso()
        {
            static const auto texto = juce::String (plantillaUso).replace ("%PRODUCT%", BRASKO_PRODUCTO)
                                                                 .replace ("%EXAMPLE%", ejemploAjustes())
                                                                 .replace ("%IDS%", listaDeIds());
            return texto;
        }

        // Which options each command takes.
        const std::map<juce::String, juce::StringArray> opcionesPorComando {
            { "info",     { "--module" } },
            { "render",   { "--module", "--block", "--set", "--keep-latency" } },
            { "snapshot", { "--module", "--demo" } },
            { "window",   { "--module", "--demo", "--seconds" } },
        };

        // The value after a numeric option: only digits, within its range.
        bool leerEntero (const juce::String& opcion, const juce::String& valor, const char* que, int minimo, int maximo,
                         int& resultado, juce::String& error)
        {
            const auto texto = valor.trim();
            const auto numero = texto.getIntValue();

            if (texto.isEmpty() || ! texto.containsOnly ("0123456789") || numero < minimo || numero > maximo)
            {
                error = opcion + " needs " + que + " from " + juce::String (minimo) + " to " + juce::String (maximo)
                      + ", not \"" + texto + "\"";
                return false;
            }

            resultado = numero;
            return true;
        }

        std::optional<Opciones> leerOpciones (const juce::String& comando, const juce::StringArray& argumentos,
                                              juce::String& error)
        {
            Opciones opciones;
            const auto& permitidas = opcionesPorComando.at (comando);

            for (int i = 1; i < argumentos.size(); ++i)
            {
                const auto& argumento = argumentos[i];

                if (! argumento.startsWith ("--"))
                {
                    opciones.posicionales.add (argumento);
                    continue;
                }

                if (! permitidas.contains (argumento))
                {
                    error = comando + " does not take the option " + argumento;
                    return {};
                }

                const bool conValor = argumento == "--module" || argumento == "--block" || argumento == "--set"
                                   || argumento == "--seconds";

                if (conValor && i + 1 >= argumentos.size())
                {
                    error = argumento + " needs a value";
                    return {};
                }

                if (argumento == "--module")
                {
                    opciones.modulo = archivoDeArgumento (argumentos[++i]);
                }
                else if (argumento == "--block")
                {
                    if (! leerEntero (argumento, argumentos[++i], "a whole number of samples", 1, 65536, opciones.tamanoBloque, error))
                        return {};
                }
                else if (argumento == "--set")
                {
                    const auto ajuste = argumentos[++i];
                    const auto id = ajuste.upToFirstOccurrenceOf ("=", false, false).trim();

                    if (! ajuste.containsChar ('=') || id.isEmpty())
                    {
                        error = "--set needs ID=VALUE, for example --set " + juce::String (idDe (Parametro::drive))
                              + "=18, not \"" + ajuste + "\"";
                        return {};
                    }

                    opciones.ajustes.emplace_back (id, ajuste.fromFirstOccurrenceOf ("=", false, false).trim());
                }
                else if (argumento == "--seconds")
                {
                    if (! leerEntero (argumento, argumentos[++i], "a whole number", 1, 3600, opciones.segundos, error))
                        return {};
                }
                else if (argumento == "--keep-latency")
                {
                    opciones.conservarLatencia = true;
                }
                else if (argumento == "--demo")
                {
                    opciones.demo = true;
                }
            }

            return opciones;
        }

        //==============================================================================
        juce::String textoCardinalidad (int cardinalidad)
        {
            return cardinalidad == 0x7fffffff ? "many instances" : juce::String (cardinalidad);
        }

        void mostrarFabrica (const anfitrion::InfoFabrica& fabrica)
        {
            std::cout << "Factory\n"
                      << "  vendor:          " << fabrica.fabricante << "\n"
                      << "  url:             " << fabrica.url << "\n"
                      << "  e-mail:          " << (fabrica.correo.isEmpty() ? juce::String ("(empty)") : fabrica.correo) << "\n"
                      << "  flags:           " << fabrica.banderas
                      << ((fabrica.banderas & 16) != 0 ? "  (Unicode)" : "") << "\n";

            for (size_t i = 0; i < fabrica.clases.size(); ++i)
            {
                const auto& clase = fabrica.clases[i];
                std::cout << "\nClass " << (int) i << "\n"
                          << "  class ID:        " << clase.idClase << "\n"
                          << "  cardinality:     " << textoCardinalidad (clase.cardinalidad) << "\n"
                          << "  category:        " << clase.categoria << "\n"
                          << "  name:            " << clase.nombre << "\n"
                          << "  class flags:     " << (int) clase.banderas << "\n"
                          << "  sub-categories:  " << clase.subcategorias << "\n"
                          << "  vendor:          " << clase.fabricante << "\n"
                          << "  version:         " << clase.version << "\n"
                          << "  SDK version:     " << clase.versionSdk << "\n";
            }
        }

        // An LV2 bundle has no factory: what its Turtle files tell a host instead.
        void mostrarDescripcionLv2 (const juce::PluginDescription& d)
        {
            std::cout << "LV2 plug-in\n"
                      << "  URI:             " << d.fileOrIdentifier << "\n"
                      << "  name:            " << d.name << "\n"
                      << "  maker:           " << d.manufacturerName << "\n"
                      << "  version:         " << d.version << "\n"
                      << "  category:        " << d.category << "\n"
                      << "  inputs/outputs:  " << d.numInputChannels << " / " << d.numOutputChannels << "\n";
        }

        // Asks the component itself for a VST3 module; the framework's LV2 hosting
        // answers for an LV2 bundle from the ports it declares.
        bool acepta (juce::AudioPluginInstance& instancia, const juce::AudioChannelSet& entrada,
                     const juce::AudioChannelSet& salida)
        {
            if (anfitrion::componenteVst3 (instancia) != nullptr)
                return anfitrion::aceptaDisposicion (instancia, entrada, salida);

            juce::AudioProcessor::BusesLayout disposicion;
            disposicion.inputBuses.add (entrada);
            disposicion.outputBuses.add (salida);
            return instancia.checkBusesLayoutSupported (disposicion);
        }

        void mostrarBuses (juce::AudioPluginInstance& instancia)
        {
            std::cout << "\nBuses\n";

            for (const bool esEntrada : { true, false })
                for (int i = 0; i < instancia.getBusCount (esEntrada); ++i)
                {
                    auto* bus = instancia.getBus (esEntrada, i);
                    std::cout << "  " << (esEntrada ? "input " : "output") << " " << i << "  \""
                              << bus->getName() << "\"  " << bus->getDefaultLayout().getDescription()
                              << (bus->isEnabledByDefault() ? ", active" : ", inactive") << " by default\n";
                }

            using Conjunto = juce::AudioChannelSet;
            const std::pair<const char*, Conjunto> conjuntos[] {
                { "disabled", Conjunto::disabled() }, { "mono", Conjunto::mono() },
                { "stereo", Conjunto::stereo() }, { "5.1", Conjunto::create5point1() },
            };

            std::cout << "\nLayouts (input -> output), as the plug-in answers the host\n";

            for (const auto& [nombreEntrada, entrada] : conjuntos)
                for (const auto& [nombreSalida, salida] : conjuntos)
                {
                    if (entrada.isDisabled() && salida.isDisabled())
                        continue;

                    const auto etiqueta = juce::String (nombreEntrada) + " -> " + nombreSalida;
                    std::cout << "  " << etiqueta.paddedRight (' ', 22)
                              << (acepta (instancia, entrada, salida) ? "accepted" : "refused") << "\n";
                }
        }

        void mostrarParametros (juce::AudioPluginInstance& instancia)
        {
            std::cout << "\nParameters\n  "
                      << juce::String ("index").paddedRight (' ', 7) << juce::String ("ID").paddedRight (' ', 12)
                      << juce::String ("name").paddedRight (' ', 20) << juce::String ("unit").paddedRight (' ', 6)
                      << "default\n";

            for (auto* parametro : instancia.getParameters())
            {
                auto* alojado = dynamic_cast<juce::HostedAudioProcessorParameter*> (parametro);
                std::cout << "  " << juce::String (parametro->getParameterIndex()).paddedRight (' ', 7)
                          << (alojado != nullptr ? alojado->getParameterID() : juce::String ("?")).paddedRight (' ', 12)
                          << parametro->getName (64).paddedRight (' ', 20)
                          << parametro->getLabel().paddedRight (' ', 6)
                          << parametro->getText (parametro->getDefaultValue(), 64) << "\n";
            }
        }

        //==============================================================================
        struct AudioLeido
        {
            juce::AudioBuffer<float> muestras;
            double frecuencia = 0.0;
        };

        std::optional<AudioLeido> leerAudio (const juce::File& archivo, juce::String& error)
        {
            if (! archivo.existsAsFile())
            {
                error = "input file not found: " + archivo.getFullPathName();
                return {};
            }

            juce::AudioFormatManager formatos;
            formatos.registerBasicFormats();
            std::unique_ptr<juce::AudioFormatReader> lector (formatos.createReaderFor (archivo));

            if (lector == nullptr)
            {
                error = "cannot read " + archivo.getFullPathName() + ": not a WAV or AIFF audio file";
                return {};
            }

            const auto canales = (int) lector->numChannels;

            if (canales < 1 || canales > 2)
            {
                error = archivo.getFullPathName() + " has " + juce::String (canales)
                      + " channels; the plug-in takes mono or stereo";
                return {};
            }

            if (lector->lengthInSamples <= 0 || lector->sampleRate <= 0.0)
            {
                error = archivo.getFullPathName() + " holds no audio";
                return {};
            }

            if (lector->lengthInSamples > std::numeric_limits<int>::max() / 2)
            {
                error = archivo.getFullPathName() + " is too long";
                return {};
            }

            AudioLeido audio;
            audio.frecuencia = lector->sampleRate;
            audio.muestras.setSize (canales, (int) lector->lengthInSamples);

            if (! lector->read (&audio.muestras, 0, audio.muestras.getNumSamples(), 0, true, true))
            {
                error = "cannot read the samples of " + archivo.getFullPathName();
                return {};
            }

            return audio;
        }

        bool escribirWav (const juce::File& destino, const juce::AudioBuffer<float>& audio,
                          double frecuencia, juce::String& error)
        {
            return escribirAtomico (destino, error, [&] (juce::OutputStream& flujo)
            {
                // The writer owns the stream it writes to; this one stays ours.
                struct Prestado : juce::OutputStream
                {
                    explicit Prestado (juce::OutputStream& o) : otro (o) {}
                    void flush() override                             { otro.flush(); }
                    bool setPosition (juce::int64 p) override          { return otro.setPosition (p); }
                    juce::int64 getPosition() override                 { return otro.getPosition(); }
                    bool write (const void* datos, size_t n) override  { return otro.write (datos, n); }
                    juce::OutputStream& otro;
                };

                juce::WavAudioFormat wav;
                std::unique_ptr<juce::AudioFormatWriter> escritor (
                    wav.createWriterFor (new Prestado (flujo), frecuencia, (unsigned int) audio.getNumChannels(),
                                         32, {}, 0));

                return escritor != nullptr
                    && escritor->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
            });
        }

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

        juce::File moduloElegido (const Opciones& opciones)
        {
            return opciones.modulo.value_or (anfitrion::rutaModuloPorDefecto());
        }

        // The default module is missing when the plug-in has not been installed yet.
        juce::String conPista (const Opciones& opciones, const juce::String& error)
        {
            if (! opciones.modulo && ! anfitrion::rutaModuloPorDefecto().exists())
                return error + " (install the plug-in there, or name one with --module PATH)";

            return error;
        }

        juce::File archivoSeco (const juce::File& salida)
        {
            return salida.getSiblingFile (salida.getFileNameWithoutExtension() + "-dry.wav");
        }
    }

    //==============================================================================
    int fallar (const juce::String& mensaje, int codigo)
    {
        std::cerr << "brasko-host: " << mensaje << std::endl;
        return codigo;
    }

    juce::File archivoDeArgumento (const juce::String& ruta)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (ruta);
    }

    bool comprobarDestino (const juce::File& destino, juce::String& error)
    {
        const auto carpeta = destino.getParentDirectory();

        if (destino.isDirectory())
            error = "cannot write " + destino.getFullPathName() + ": it is a folder";
        else if (! carpeta.isDirectory())
            error = "cannot write " + destino.getFullPathName() + ": the folder does not exist";
        else if (! carpeta.hasWriteAccess())
            error = "cannot write " + destino.getFullPathName() + ": the folder is not writable";
        else
            return true;

        return false;
    }

    bool escribirAtomico (const juce::File& destino, juce::String& error,
                          const std::function<bool (juce::OutputStream&)>& escribir)
    {
        if (! comprobarDestino (destino, error))
            return false;

        // The temporary file sits in the same folder, so the final rename cannot
        // cross file systems; it is deleted if anything fails on the way.
        juce::TemporaryFile temporal (destino, juce::TemporaryFile::useHiddenFile);
        bool escrito = false;

        {
            juce::FileOutputStream flujo (temporal.getFile());
            escrito = flujo.openedOk() && escribir (flujo);
            flujo.flush();
            escrito = escrito && flujo.getStatus().wasOk();
        }

        if (! escrito || ! temporal.overwriteTargetFileWithTemporary())
        {
            error = "cannot write " + destino.getFullPathName();
            return false;
        }

        return true;
    }

    int ejecutar (const juce::StringArray& argumentos)
    {
        if (argumentos.isEmpty())
        {
            std::cerr << uso();
            return 2;
        }

        const auto comando = argumentos[0];

        if (comando == "--help" || comando == "-h" || comando == "help")
        {
            std::cout << uso();
            return 0;
        }

        if (opcionesPorComando.count (comando) == 0)
            return fallar ("unknown command \"" + comando + "\" (brasko-host --help lists them)", 2);

        juce::String error;
        const auto opciones = leerOpciones (comando, argumentos, error);

        if (! opciones)
            return fallar (error + " (brasko-host --help)", 2);

        if (comando == "info")
            return info (*opciones);

        if (comando == "render")
            return render (*opciones);

        if (comando == "snapshot")
            return snapshot (*opciones);

        return window (*opciones);
    }

    int info (const Opciones& opciones)
    {
        if (opciones.posicionales.size() > 1 || (opciones.posicionales.size() == 1 && opciones.modulo))
            return fallar ("info takes one module (brasko-host --help)", 2);

        const auto modulo = opciones.posicionales.isEmpty() ? moduloElegido (opciones)
                                                            : archivoDeArgumento (opciones.posicionales[0]);
        juce::String error;
        std::optional<anfitrion::InfoFabrica> fabrica;

        if (! anfitrion::esLv2 (modulo) && ! (fabrica = anfitrion::leerFabrica (modulo, error)))
            return fallar (opciones.posicionales.isEmpty() ? conPista (opciones, error) : error);

        const auto descripciones = anfitrion::describir (modulo, error);
        auto instancia = anfitrion::cargarModulo (modulo, error);

        if (instancia == nullptr || descripciones.isEmpty())
            return fallar (error);

        std::cout << "Module: " << modulo.getFullPathName() << "\n\n";

        if (fabrica)
            mostrarFabrica (*fabrica);
        else
            mostrarDescripcionLv2 (*descripciones.getFirst());

        mostrarBuses (*instancia);
        mostrarParametros (*instancia);

        const double frecuencia = 48000.0;
        const int bloque = 512;

        if (! anfitrion::preparar (*instancia, frecuencia, bloque, 2, error))
            return fallar (error);

        const double cola = instancia->getTailLengthSeconds();
        std::cout << "\nLatency:  " << instancia->getLatencySamples() << " samples (prepared at "
                  << frecuencia << " Hz, blocks of " << bloque << ", stereo)\n"
                  << "Tail:     " << juce::roundToInt (cola * frecuencia) << " samples (" << cola << " s)\n";

        instancia->releaseResources();
        return 0;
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

        for (auto* parametro : instancia->getParameters())
            std::cout << "  " << parametro->getName (64) << " = " << parametro->getCurrentValueAsText()
                      << (parametro->getLabel().isNotEmpty() ? " " + parametro->getLabel() : juce::String()) << "\n";

        return 0;
    }
}
