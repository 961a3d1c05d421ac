#include "bench/Pares.h"

#include <juce_core/juce_core.h>

#include <cstdio>
#include <vector>

// Set by the build where the host tool and the modules are built beside the benchmark.
#if ! defined (BRASKO_HOST_RUTA) || JUCE_WINDOWS
 #undef BRASKO_HOST_RUTA
 #define BRASKO_HOST_RUTA ""
#endif
#ifndef BRASKO_LV2_RUTA
 #define BRASKO_LV2_RUTA ""
#endif
#ifndef BRASKO_VST3_RUTA
 #define BRASKO_VST3_RUTA ""
#endif

namespace
{
    struct Par
    {
        const char* nombre;
        juce::StringArray argumentos;   // after `brasko-host time`
        const char* ajustes;            // what "12 dB of drive" is for it, for the table
    };

    // Debian's saturators, where Debian installs them (calf-plugins, zam-plugins).
    std::vector<Par> pares()
    {
        return {
            { "Brasko 808 (LV2)", { "--module", BRASKO_LV2_RUTA, "--set", "drive=12" }, "drive 12 dB" },
            { "Brasko 808 (VST3)", { "--module", BRASKO_VST3_RUTA, "--set", "drive=12" }, "drive 12 dB" },
            { "Calf Saturator (LV2)", { "--module", "/usr/lib/lv2/calf.lv2", "--plugin", "http://calf.sourceforge.net/plugins/Saturator",
                                        "--set", "level_in=3.981" }, "input gain +12 dB, the rest default" },
            { "ZamAutoSat (LV2, mono)", { "--module", "/usr/lib/lv2/ZamAutoSat.lv2" }, "no controls; two instances" },
        };
    }

    // The ns per stereo frame `time` printed, or a negative number.
    double medir (const Par& par, juce::String& salida)
    {
        juce::StringArray orden { BRASKO_HOST_RUTA, "time", "--block", "512" };
        orden.addArray (par.argumentos);

        juce::ChildProcess proceso;
        if (! proceso.start (orden, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return -1.0;

        salida = proceso.readAllProcessOutput();
        if (proceso.getExitCode() != 0)
            return -1.0;

        // Hosted plug-ins and their libraries may print lines of their own.
        for (const auto& linea : juce::StringArray::fromLines (salida))
            if (linea.contains (" ns per stereo frame"))
                return linea.fromLastOccurrenceOf (": ", false, false).upToFirstOccurrenceOf (" ns", false, false).getDoubleValue();

        return -1.0;
    }
}

void imprimirPares (double nsReferencia)
{
    std::printf ("\nThe same harness for every plug-in (brasko-host time, 55 Hz sine at 0.7, stereo, 48 kHz,\n"
                 "blocks of 512, best of five rounds), beside the framework chain measured above:\n");

    if (juce::String (BRASKO_HOST_RUTA).isEmpty())
    {
        std::printf ("  skipped: this build has no host tool beside the benchmark\n");
        return;
    }

    for (const auto& par : pares())
    {
        const auto ruta = par.argumentos[1];
        const auto modulo = juce::File::isAbsolutePath (ruta) ? juce::File (ruta) : juce::File();
        if (! modulo.exists())
        {
            std::printf ("  %-24s skipped: %s is not installed\n", par.nombre, ruta.isEmpty() ? "(not built)" : ruta.toRawUTF8());
            continue;
        }

        juce::String salida;
        const double ns = medir (par, salida);

        if (ns <= 0.0)
        {
            std::printf ("  %-24s failed: %s\n", par.nombre,
                         juce::StringArray::fromLines (salida.trim()).strings.getLast().toRawUTF8());
            continue;
        }

        std::printf ("  %-24s %7.1f ns per frame, %.3fx the framework chain (%s)\n", par.nombre, ns,
                     nsReferencia > 0.0 ? ns / nsReferencia : 0.0, par.ajustes);
    }
}
