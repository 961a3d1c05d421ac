// The built brasko-host tool run as a separate process: bad input gets one clear
// line on stderr, a non-zero exit and no output file, and never touches the input
// or an earlier output.
#include "LineaDeOrdenes.h"

#include <sys/stat.h>
#include <unistd.h>

namespace
{
    using namespace lineaordenes;

    // A case's arguments name the work folder's files by these words: IN (the tone), OUT
    // (salida.wav), MODULE (the built VST3), FAKE (the module that does not load) and
    // DIR/name (any other name in the folder).
    struct CasoError
    {
        const char* nombre;
        std::vector<const char*> argumentos;
        int codigo;
        const char* mensaje;
    };

    const CasoError casosDeError[] {
        { "module missing", { "render", "IN", "OUT", "--module", "DIR/No.vst3" }, 1, "module not found" },
        { "module not loadable", { "render", "IN", "OUT", "--module", "FAKE" }, 1, "cannot load module" },
        { "unknown parameter ID", { "render", "IN", "OUT", "--module", "MODULE", "--set", "volumen=3" },
          1, "unknown parameter ID \"volumen\"" },
        { "float parameter without a number", { "render", "IN", "OUT", "--module", "MODULE", "--set", "drive=mucho" },
          1, "a number is needed" },
        { "float parameter out of range", { "render", "IN", "OUT", "--module", "MODULE", "--set", "mezcla=150" },
          1, "the range is 0 to 100 %" },
        { "switch with a bad word", { "render", "IN", "OUT", "--module", "MODULE", "--set", "techo=quizas" },
          1, "a switch takes on, off, yes, no, true, false, 1 or 0" },
        { "input missing", { "render", "DIR/no.wav", "OUT", "--module", "MODULE" }, 1, "input file not found" },
        { "input not audio", { "render", "DIR/ruido.wav", "OUT", "--module", "MODULE" },
          1, "not a WAV or AIFF audio file" },
        { "64-bit float input", { "render", "DIR/doble.wav", "OUT", "--module", "MODULE" },
          1, "64-bit float WAV is not supported" },
        { "output format the tool does not write", { "render", "IN", "DIR/salida.mp3", "--module", "MODULE" },
          2, "one of .wav (32-bit float), .aiff or .aif (24-bit), .flac (24-bit)" },
        { "demo with an input too", { "render", "--demo", "IN", "OUT", "--module", "MODULE" },
          2, "render --demo takes OUT only" },
        { "snapshot in a format it does not write", { "snapshot", "DIR/ventana.gif", "--module", "MODULE" },
          2, ".png (PNG) or .jpg or .jpeg (JPEG)" },
        { "output folder missing", { "render", "IN", "DIR/no/salida.wav", "--module", "MODULE" },
          1, "the folder does not exist" },
        { "output is a folder", { "render", "IN", "FAKE", "--module", "MODULE" }, 1, "it is a folder" },
        { "bad block size", { "render", "IN", "OUT", "--module", "MODULE", "--block", "0" },
          2, "--block needs a whole number" },
        { "set without a value", { "render", "IN", "OUT", "--module", "MODULE", "--set", "drive" },
          2, "--set needs ID=VALUE" },
        { "unknown option", { "render", "OUT", "--rapido" }, 2, "render does not take the option --rapido" },
        { "unknown command", { "mezclar" }, 2, "unknown command \"mezclar\"" },
        { "snapshot into a missing folder", { "snapshot", "DIR/no/ventana.png", "--module", "MODULE" },
          1, "the folder does not exist" },
        { "info of a missing module", { "info", "DIR/No.vst3" }, 1, "module not found" },
    };

    juce::StringArray argumentosDe (const CasoError& caso, const LineaDeOrdenes& l)
    {
        juce::StringArray argumentos;

        for (const juce::String palabra : caso.argumentos)
        {
            if (palabra == "IN")           argumentos.add (l.entrada().getFullPathName());
            else if (palabra == "OUT")     argumentos.add (l.salida().getFullPathName());
            else if (palabra == "MODULE")  argumentos.add (l.modulo());
            else if (palabra == "FAKE")    argumentos.add (l.moduloFalso().getFullPathName());
            else if (palabra.startsWith ("DIR/"))
                argumentos.add (l.carpeta.getChildFile (palabra.substring (4)).getFullPathName());
            else
                argumentos.add (palabra);
        }

        return argumentos;
    }

    TEST_F (LineaDeOrdenes, LasEntradasMalasFallanSinDejarArchivo)
    {
        for (const auto& caso : casosDeError)
        {
            SCOPED_TRACE (caso.nombre);
            const auto resultado = ejecutarHost (argumentosDe (caso, *this));

            EXPECT_EQ (resultado.codigo, caso.codigo);
            EXPECT_TRUE (resultado.errores.startsWith ("brasko-host: ")) << resultado.errores;
            EXPECT_TRUE (resultado.errores.contains (caso.mensaje)) << resultado.errores;
            EXPECT_EQ (juce::StringArray::fromLines (resultado.errores.trimEnd()).size(), 1) << resultado.errores;
            EXPECT_EQ (archivosNuevos(), juce::StringArray()) << archivosNuevos().joinIntoString (", ");
        }
    }

    TEST_F (LineaDeOrdenes, UnFalloNoTocaUnaSalidaAnterior)
    {
        ASSERT_TRUE (salida().replaceWithText ("anterior"));

        const auto resultado = ejecutarHost ({ "render", entrada().getFullPathName(), salida().getFullPathName(),
                                               "--module", modulo(), "--set", "drive=99" });

        EXPECT_EQ (resultado.codigo, 1);
        EXPECT_EQ (salida().loadFileAsString(), "anterior");
        EXPECT_EQ (archivosNuevos(), juce::StringArray ("salida.wav"));
    }

    // The user's input is never the output: a lone existing file is not taken for the
    // demo's output, and the input named again as the output (by the same path, a relative
    // one, a link or a hard link) is refused, before any work, with the input as it was.
    TEST_F (LineaDeOrdenes, NuncaEscribeSobreLaEntrada)
    {
        juce::MemoryBlock antes;
        ASSERT_TRUE (entrada().loadFileAsData (antes));
        ASSERT_TRUE (carpeta.getChildFile ("sub").createDirectory());
        ASSERT_TRUE (entrada().createSymbolicLink (carpeta.getChildFile ("enlace.wav"), true));
        ASSERT_EQ (link (entrada().getFullPathName().toRawUTF8(),
                         carpeta.getChildFile ("duro.wav").getFullPathName().toRawUTF8()), 0);

        const struct { const char* nombre; juce::StringArray argumentos; const char* mensaje; } casos[] {
            { "one existing file", { "render", entrada().getFullPathName() },
              "already exists, and render with one file renders the demo into it" },
            { "same path", { "render", entrada().getFullPathName(), entrada().getFullPathName() }, "is the input file" },
            { "relative path", { "render", entrada().getFullPathName(),
                                 carpeta.getFullPathName() + "/sub/../tono.wav" }, "is the input file" },
            { "link", { "render", entrada().getFullPathName(), carpeta.getChildFile ("enlace.wav").getFullPathName() },
              "is the input file" },
            { "hard link", { "render", carpeta.getChildFile ("duro.wav").getFullPathName(), entrada().getFullPathName() },
              "is the input file" },
        };

        for (const auto& caso : casos)
        {
            SCOPED_TRACE (caso.nombre);
            auto argumentos = caso.argumentos;
            argumentos.addArray ({ "--module", modulo() });
            const auto resultado = ejecutarHost (argumentos);

            EXPECT_EQ (resultado.codigo, 2);
            EXPECT_TRUE (resultado.errores.contains (caso.mensaje)) << resultado.errores;
            juce::MemoryBlock despues;
            ASSERT_TRUE (entrada().loadFileAsData (despues));
            EXPECT_TRUE (despues == antes) << "the input changed";
            EXPECT_FALSE (carpeta.getChildFile ("tono-dry.wav").exists());
        }

        EXPECT_TRUE (carpeta.getChildFile ("enlace.wav").isSymbolicLink());
    }

    // A write that fails (a full device) exits non-zero and leaves no file anywhere, named
    // directly or through a link; the device stays a device.
    TEST_F (LineaDeOrdenes, UnaEscrituraFallidaNoDejaArchivo)
    {
        const juce::File lleno ("/dev/full");
        struct stat estado {};
        if (stat ("/dev/full", &estado) != 0 || ! S_ISCHR (estado.st_mode))
            GTEST_SKIP() << "no /dev/full here";

        ASSERT_TRUE (lleno.createSymbolicLink (carpeta.getChildFile ("lleno.wav"), true));
        const auto enDev = [] { return juce::File ("/dev").findChildFiles (juce::File::findFilesAndDirectories, false, "*",
                                                                           juce::File::FollowSymlinks::no).size(); };
        const auto archivosEnDev = enDev();

        for (const auto& destino : { lleno, carpeta.getChildFile ("lleno.wav") })
        {
            SCOPED_TRACE (destino.getFullPathName());

            for (const auto* demo : { "", "--demo" })
            {
                juce::StringArray argumentos { "render", destino.getFullPathName(), "--module", modulo() };
                if (*demo == 0)
                    argumentos.insert (1, entrada().getFullPathName());
                else
                    argumentos.add (demo);

                const auto resultado = ejecutarHost (argumentos);
                EXPECT_EQ (resultado.codigo, 1) << resultado.errores;
                EXPECT_TRUE (resultado.errores.contains ("cannot write")) << resultado.errores;
                EXPECT_FALSE (resultado.errores.contains ("wrote")) << resultado.errores;
            }
        }

        ASSERT_EQ (stat ("/dev/full", &estado), 0);
        EXPECT_TRUE (S_ISCHR (estado.st_mode));
        EXPECT_EQ (enDev(), archivosEnDev);
        EXPECT_TRUE (carpeta.getChildFile ("lleno.wav").isSymbolicLink());
        EXPECT_EQ (archivosNuevos(), juce::StringArray ("lleno.wav"));
    }
}
