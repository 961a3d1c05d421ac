#include "Opciones.h"
#include "ArchivosAudio.h"
#include "Formato.h"

#include "common/Numero.h"
#include "plugin/TablaParametros.h"

#include <iostream>
#include <map>

namespace comandos
{
    namespace
    {
        // The usage text, a part per command; %PRODUCT%, %EXAMPLE%, %IDS% and %FORMATS%
        // are filled in from the build and the parameter table.
        const char* const cabeceraUso = R"(brasko-host: a small plug-in host for "%PRODUCT%"

usage:
)";

        const std::map<juce::String, const char*> usoPorComando {
            { "info", R"(  brasko-host info [MODULE.vst3|BUNDLE.lv2|PLUGIN.clap]
      What a host sees: factory and classes (VST3), URI, description and
      version (LV2) or descriptor (CLAP), buses and layouts, parameters,
      latency and tail.
)" },
            { "render", R"(  brasko-host render IN OUT [--module PATH] [--block N] [--set ID=VALUE ...]
                     [--keep-latency]
  brasko-host render --demo OUT [options as above]
      Runs the audio file IN (WAV or AIFF) through the plug-in at the file's
      own rate, in blocks of N samples (default 512), and writes OUT in the
      format its extension names (integer formats clip at full scale):
        %FORMATS%.
      The plug-in's latency is trimmed so the output lines up with the input,
      unless --keep-latency is given. The plug-in's fade-in after preparing
      runs on 0.1 s of silence that is not written out. OUT is never the
      input, and a failed write leaves no file behind.
      With --demo, renders the built-in demo (808 kick and sub-bass, 48 kHz)
      and writes the dry demo beside OUT as OUT-dry (same format); both end
      in 15 ms of silence. A single file that does not exist yet renders the
      demo too; one that exists is refused (give an output to process it, or
      --demo to replace it).
      --set takes a parameter ID and a plain value, for example
        %EXAMPLE%
%IDS%
)" },
            { "snapshot", R"(  brasko-host snapshot OUT.png|OUT.jpg [--module PATH] [--demo] [--scale S]
      Opens the plug-in's window and saves its picture, as a PNG or, for
      .jpg and .jpeg, a JPEG; with --demo the demo is played through the
      plug-in first, so the meters are lit. Starts its own Xvfb when there
      is no DISPLAY.
)" },
            { "window", R"(  brasko-host window [--module PATH] [--seconds N] [--demo] [--scale S]
      Keeps the plug-in's window open for N seconds (default 20), idle or with
      the demo playing in real time, and prints what the message thread (the
      window's painting and timer) cost, in percent of one core.
)" },
            { "time", R"(  brasko-host time [--module PATH] [--plugin URI] [--block N] [--seconds N]
                   [--set ID=VALUE ...]
      Times the plug-in's processing of a 55 Hz sine (0.7 peak, stereo, 48
      kHz) in blocks of N samples (default 512) for N seconds (default 3)
      and prints the best of five rounds in ns per stereo frame. A mono
      plug-in runs as two instances, one per channel, as hosts run it. Any
      LV2 plug-in can be timed: --plugin picks one of a bundle's plug-ins by
      its URI, and --set also takes an LV2 control port's symbol.
)" },
            { "check", R"(  brasko-host check PLUGIN.clap [--no-window]
      Checks a CLAP as a CLAP validator does, through the tool's own CLAP host,
      and prints what it reports of itself, then one line per check: the
      descriptor against the factory, every parameter's value to text and
      back, a flush with no processing, state saved, loaded and saved again,
      truncated and garbage states refused, activation at other rates and
      block sizes, every block size up to the maximum, parameter events at
      their frames and out of order or range, the threads the plug-in calls
      the host on, and (unless --no-window) its window created, shown,
      hidden and destroyed twice. Exits with 1 when a check fails.
)" },
        };

        // The commands in the order the full usage lists them.
        const char* const ordenDeComandos[] { "info", "render", "snapshot", "window", "time", "check" };

        const char* const notasUso = R"(
  --scale S (0.5 to 4, default 1) gives the window the scale a host gives it
  on a HiDPI screen: the VST3 view's content scale factor, the LV2 UI's
  ui:scaleFactor, the CLAP GUI's scale.

The module is "~/.vst3/%PRODUCT%.vst3" (where the install puts it) unless
--module PATH (or the MODULE argument of info) names another one: a ".vst3"
module, a ".lv2" bundle or a ".clap" (CLAP through the tool's own CLAP host).
brasko-host COMMAND --help shows one command's usage.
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

        // Which options each command takes.
        const std::map<juce::String, juce::StringArray> opcionesPorComando {
            { "info",     { "--module" } },
            { "render",   { "--module", "--block", "--set", "--keep-latency", "--demo" } },
            { "snapshot", { "--module", "--demo", "--scale" } },
            { "window",   { "--module", "--demo", "--seconds", "--scale" } },
            { "time",     { "--module", "--plugin", "--block", "--seconds", "--set" } },
            { "check",    { "--no-window" } },
        };

        // The value after a numeric option: only digits, within its range.
        bool leerEntero (const juce::String& opcion, const juce::String& valor, const char* que, int minimo, int maximo,
                         int& resultado, juce::String& error)
        {
            const auto texto = valor.trim();
            const auto numero = texto.containsOnly ("0123456789") ? numero::leer (texto.toStdString()) : std::nullopt;

            if (! numero || *numero < minimo || *numero > maximo)
            {
                error = opcion + " needs " + que + " from " + juce::String (minimo) + " to " + juce::String (maximo)
                      + ", not \"" + texto + "\"";
                return false;
            }

            resultado = (int) *numero;
            return true;
        }
    }

    namespace
    {
        juce::String rellenar (const juce::String& texto)
        {
            return texto.replace ("%PRODUCT%", BRASKO_PRODUCTO)
                        .replace ("%EXAMPLE%", ejemploAjustes())
                        .replace ("%IDS%", listaDeIds())
                        .replace ("%FORMATS%", describirFormatosDeSalida());
        }
    }

    const juce::String& uso()
    {
        static const auto texto = [] {
            juce::StringArray partes;

            for (const auto* comando : ordenDeComandos)
                partes.add (usoPorComando.at (comando));

            return rellenar (cabeceraUso + partes.joinIntoString ("\n") + notasUso);
        }();
        return texto;
    }

    juce::String usoDe (const juce::String& comando)
    {
        return rellenar (cabeceraUso + juce::String (usoPorComando.at (comando)) + notasUso);
    }

    bool pideAyuda (const juce::StringArray& argumentos)
    {
        return argumentos.contains ("--help") || argumentos.contains ("-h");
    }

    bool esComando (const juce::String& comando)
    {
        return opcionesPorComando.count (comando) > 0;
    }

    namespace
    {
        bool esOpcionConValor (const juce::String& argumento)
        {
            return argumento == "--module" || argumento == "--block" || argumento == "--set"
                || argumento == "--seconds" || argumento == "--scale" || argumento == "--plugin";
        }

        bool leerAjuste (const juce::String& ajuste, Opciones& opciones, juce::String& error)
        {
            const auto id = ajuste.upToFirstOccurrenceOf ("=", false, false).trim();

            if (! ajuste.containsChar ('=') || id.isEmpty())
            {
                error = "--set needs ID=VALUE, for example --set " + juce::String (idDe (Parametro::drive))
                      + "=18, not \"" + ajuste + "\"";
                return false;
            }

            opciones.ajustes.emplace_back (id, ajuste.fromFirstOccurrenceOf ("=", false, false).trim());
            return true;
        }

        bool leerEscala (const juce::String& valor, Opciones& opciones, juce::String& error)
        {
            const auto texto = valor.trim();
            const auto numero = numero::leer (texto.toStdString());

            if (! numero || *numero < 0.5 || *numero > 4.0)
            {
                error = "--scale needs a number from 0.5 to 4, not \"" + texto + "\"";
                return false;
            }

            opciones.escala = (float) *numero;
            return true;
        }

        // An option followed by its value.
        bool leerOpcionConValor (const juce::String& argumento, const juce::String& valor, Opciones& opciones,
                                 juce::String& error)
        {
            if (argumento == "--module")
            {
                opciones.modulo = archivoDeArgumento (valor);
                return true;
            }

            if (argumento == "--block")
                return leerEntero (argumento, valor, "a whole number of samples", 1, 65536, opciones.tamanoBloque, error);

            if (argumento == "--set")
                return leerAjuste (valor, opciones, error);

            if (argumento == "--seconds")
            {
                if (! leerEntero (argumento, valor, "a whole number", 1, 3600, opciones.segundos, error))
                    return false;

                opciones.conSegundos = true;
                return true;
            }

            if (argumento == "--scale")
                return leerEscala (valor, opciones, error);

            opciones.plugin = valor.trim(); // --plugin
            return true;
        }

        // A switch, an option with no value.
        void leerInterruptor (const juce::String& argumento, Opciones& opciones)
        {
            if (argumento == "--keep-latency")
                opciones.conservarLatencia = true;
            else if (argumento == "--demo")
                opciones.demo = true;
            else if (argumento == "--no-window")
                opciones.sinVentana = true;
        }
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

            if (! esOpcionConValor (argumento))
            {
                leerInterruptor (argumento, opciones);
                continue;
            }

            if (i + 1 >= argumentos.size())
            {
                error = argumento + " needs a value";
                return {};
            }

            if (! leerOpcionConValor (argumento, argumentos[++i], opciones, error))
                return {};
        }

        return opciones;
    }

    juce::File moduloElegido (const Opciones& opciones)
    {
        return opciones.modulo.value_or (anfitrion::rutaModuloPorDefecto());
    }

    juce::String conPista (const Opciones& opciones, const juce::String& error)
    {
        if (! opciones.modulo && ! anfitrion::rutaModuloPorDefecto().exists())
            return error + " (install the plug-in there, or name one with --module PATH)";

        return error;
    }

    juce::File archivoDeArgumento (const juce::String& ruta)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (ruta);
    }

    int fallar (const juce::String& mensaje, int codigo)
    {
        std::cerr << "brasko-host: " << mensaje << std::endl;
        return codigo;
    }
}
