// The built brasko-host tool run as a separate process: bad input gets one clear
// line on stderr, a non-zero exit and no output file; good input gets its files.
#include "AyudasModulo.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <regex>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
    using ayudas::ejecutarHost;

    void escribirWav (const juce::File& archivo, const juce::AudioBuffer<float>& audio, double frecuencia, int bits)
    {
        archivo.deleteFile();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> escritor (
            wav.createWriterFor (archivo.createOutputStream().release(), frecuencia,
                                 (unsigned int) audio.getNumChannels(), bits, {}, 0));
        ASSERT_NE (escritor, nullptr);
        ASSERT_TRUE (escritor->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()));
    }

    // A WAV of 64-bit floats (format 3), which the framework does not read.
    juce::MemoryBlock wavDe64Bits()
    {
        juce::MemoryOutputStream wav;
        const int muestras = 64;
        wav.write ("RIFF", 4); wav.writeInt (36 + muestras * 16); wav.write ("WAVEfmt ", 8);
        wav.writeInt (16); wav.writeShort (3); wav.writeShort (2); wav.writeInt (48000); wav.writeInt (48000 * 16);
        wav.writeShort (16); wav.writeShort (64);
        wav.write ("data", 4); wav.writeInt (muestras * 16);
        for (int i = 0; i < muestras * 2; ++i)
            wav.writeDouble (0.25 * std::sin (0.1 * i));
        return wav.getMemoryBlock();
    }

    // The built tool's exit code and what it printed on stdout.
    struct Impreso
    {
        int codigo = -1;
        juce::String salida;
    };

    Impreso ejecutarHostConSalida (const juce::StringArray& argumentos)
    {
        juce::StringArray orden { ayudas::rutaHost().getFullPathName() };
        orden.addArray (argumentos);
        juce::ChildProcess proceso;
        Impreso impreso;

        if (proceso.start (orden, juce::ChildProcess::wantStdOut))
        {
            impreso.salida = proceso.readAllProcessOutput();
            proceso.waitForProcessToFinish (-1);
            impreso.codigo = (int) proceso.getExitCode();
        }

        return impreso;
    }

    class LineaDeOrdenes : public ::testing::Test
    {
    public:   // the table of cases below reads the fixture's paths
        void SetUp() override
        {
            // Named after this process: test cases run two at a time, and two processes
            // could otherwise pick the same free name at once.
            carpeta = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("brasko-linea-ordenes-" + juce::String ((int) getpid()), "");
            ASSERT_TRUE (carpeta.createDirectory());

            // A short stereo tone at 44.1 kHz, stored as 16-bit.
            juce::AudioBuffer<float> tono (2, 22050);

            for (int i = 0; i < tono.getNumSamples(); ++i)
                for (int ch = 0; ch < 2; ++ch)
                    tono.setSample (ch, i, 0.3f * (float) std::sin (0.05 * i * (ch + 1)));

            escribirWav (entrada(), tono, 44100.0, 16);

            // Looks like a module from outside; its library is not one.
            auto biblioteca = moduloFalso().getChildFile ("Contents").getChildFile ("x86_64-linux").getChildFile ("Falso.so");
            ASSERT_TRUE (biblioteca.create());
            ASSERT_TRUE (biblioteca.replaceWithText ("not a shared library"));

            ASSERT_TRUE (carpeta.getChildFile ("ruido.wav").replaceWithText ("RIFF, but not really"));

            const auto doble = wavDe64Bits();
            ASSERT_TRUE (carpeta.getChildFile ("doble.wav").replaceWithData (doble.getData(), doble.getSize()));
        }

        void TearDown() override
        {
            carpeta.deleteRecursively();
        }

        juce::File entrada() const      { return carpeta.getChildFile ("tono.wav"); }
        juce::File salida() const       { return carpeta.getChildFile ("salida.wav"); }
        juce::File moduloFalso() const  { return carpeta.getChildFile ("Falso.vst3"); }
        juce::String modulo() const     { return ayudas::rutaModulo().getFullPathName(); }

        // Names of the files in the work folder other than the inputs made by SetUp.
        juce::StringArray archivosNuevos() const
        {
            juce::StringArray nombres;

            for (const auto& archivo : carpeta.findChildFiles (juce::File::findFilesAndDirectories, false, "*",
                                                               juce::File::FollowSymlinks::no))
                nombres.add (archivo.getFileName());

            nombres.removeString ("tono.wav");
            nombres.removeString ("Falso.vst3");
            nombres.removeString ("ruido.wav");
            nombres.removeString ("doble.wav");
            nombres.sort (false);
            return nombres;
        }

        juce::File carpeta;
    };

    struct CasoError
    {
        const char* nombre;
        std::function<juce::StringArray (const LineaDeOrdenes&)> argumentos;
        int codigo;
        const char* mensaje;
    };

    TEST_F (LineaDeOrdenes, LasEntradasMalasFallanSinDejarArchivo)
    {
        using L = const LineaDeOrdenes&;
        const CasoError casos[] {
            { "module missing",
              [] (L l) { return juce::StringArray { "render", l.entrada().getFullPathName(), l.salida().getFullPathName(),
                                                    "--module", l.carpeta.getChildFile ("No.vst3").getFullPathName() }; },
              1, "module not found" },
            { "module not loadable",
              [] (L l) { return juce::StringArray { "render", l.entrada().getFullPathName(), l.salida().getFullPathName(),
                                                    "--module", l.moduloFalso().getFullPathName() }; },
              1, "cannot load module" },
            { "unknown parameter ID",
              [] (L l) { return juce::StringArray { "render", l.entrada().getFullPathName(), l.salida().getFullPathName(),
                                                    "--module", l.modulo(), "--set", "volumen=3" }; },
              1, "unknown parameter ID \"volumen\"" },
            { "float parameter without a number",
              [] (L l) { return juce::StringArray { "render", l.entrada().getFullPathName(), l.salida().getFullPathName(),
                                                    "--module", l.modulo(), "--set", "drive=mucho" }; },
              1, "a number is needed" },
            { "float parameter out of range",
              [] (L l) { return juce::StringArray { "render", l.entrada().getFullPathName(), l.salida().getFullPathName(),
                                                    "--module", l.modulo(), "--set", "mezcla=150" }; },
              1, "the range is 0 to 100 %" },
            { "switch with a bad word",
              [] (L l) { return juce::StringArray { "render", l.entrada().getFullPathName(), l.salida().getFullPathName(),
                                                    "--module", l.modulo(), "--set", "techo=quizas" }; },
              1, "a switch takes on, off, yes, no, true, false, 1 or 0" },
            { "input missing",
              [] (L l) { return juce::StringArray { "render", l.carpeta.getChildFile ("no.wav").getFullPathName(),
                                                    l.salida().getFullPathName(), "--module", l.modulo() }; },
              1, "input file not found" },
            { "input not audio",
              [] (L l) { return juce::StringArray { "render", l.carpeta.getChildFile ("ruido.wav").getFullPathName(),
                                                    l.salida().getFullPathName(), "--module", l.modulo() }; },
              1, "not a WAV or AIFF audio file" },
            { "64-bit float input",
              [] (L l) { return juce::StringArray { "render", l.carpeta.getChildFile ("doble.wav").getFullPathName(),
                                                    l.salida().getFullPathName(), "--module", l.modulo() }; },
              1, "64-bit float WAV is not supported" },
            { "output format the tool does not write",
              [] (L l) { return juce::StringArray { "render", l.entrada().getFullPathName(),
                                                    l.carpeta.getChildFile ("salida.mp3").getFullPathName(),
                                                    "--module", l.modulo() }; },
              2, "one of .wav (32-bit float), .aiff or .aif (24-bit), .flac (24-bit)" },
            { "demo with an input too",
              [] (L l) { return juce::StringArray { "render", "--demo", l.entrada().getFullPathName(),
                                                    l.salida().getFullPathName(), "--module", l.modulo() }; },
              2, "render --demo takes OUT only" },
            { "snapshot in a format it does not write",
              [] (L l) { return juce::StringArray { "snapshot", l.carpeta.getChildFile ("ventana.gif").getFullPathName(),
                                                    "--module", l.modulo() }; },
              2, ".png (PNG) or .jpg or .jpeg (JPEG)" },
            { "output folder missing",
              [] (L l) { return juce::StringArray { "render", l.entrada().getFullPathName(),
                                                    l.carpeta.getChildFile ("no/salida.wav").getFullPathName(),
                                                    "--module", l.modulo() }; },
              1, "the folder does not exist" },
            { "output is a folder",
              [] (L l) { return juce::StringArray { "render", l.entrada().getFullPathName(),
                                                    l.moduloFalso().getFullPathName(), "--module", l.modulo() }; },
              1, "it is a folder" },
            { "bad block size",
              [] (L l) { return juce::StringArray { "render", l.entrada().getFullPathName(), l.salida().getFullPathName(),
                                                    "--module", l.modulo(), "--block", "0" }; },
              2, "--block needs a whole number" },
            { "set without a value",
              [] (L l) { return juce::StringArray { "render", l.entrada().getFullPathName(), l.salida().getFullPathName(),
                                                    "--module", l.modulo(), "--set", "drive" }; },
              2, "--set needs ID=VALUE" },
            { "unknown option",
              [] (L l) { return juce::StringArray { "render", l.salida().getFullPathName(), "--rapido" }; },
              2, "render does not take the option --rapido" },
            { "unknown command",
              [] (L) { return juce::StringArray { "mezclar" }; },
              2, "unknown command \"mezclar\"" },
            { "snapshot into a missing folder",
              [] (L l) { return juce::StringArray { "snapshot", l.carpeta.getChildFile ("no/ventana.png").getFullPathName(),
                                                    "--module", l.modulo() }; },
              1, "the folder does not exist" },
            { "info of a missing module",
              [] (L l) { return juce::StringArray { "info", l.carpeta.getChildFile ("No.vst3").getFullPathName() }; },
              1, "module not found" },
        };

        for (const auto& caso : casos)
        {
            SCOPED_TRACE (caso.nombre);
            const auto resultado = ejecutarHost (caso.argumentos (*this));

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

    std::unique_ptr<juce::AudioFormatReader> abrir (const juce::File& archivo)
    {
        juce::AudioFormatManager formatos;
        formatos.registerFormat (new juce::WavAudioFormat(), true);
        formatos.registerFormat (new juce::AiffAudioFormat(), false);
        formatos.registerFormat (new juce::FlacAudioFormat(), false);
        return std::unique_ptr<juce::AudioFormatReader> (formatos.createReaderFor (archivo));
    }

    juce::AudioBuffer<float> leerTodo (const juce::File& archivo)
    {
        auto lector = abrir (archivo);
        juce::AudioBuffer<float> audio;

        if (lector != nullptr)
        {
            audio.setSize ((int) lector->numChannels, (int) lector->lengthInSamples);
            lector->read (&audio, 0, audio.getNumSamples(), 0, true, true);
        }

        return audio;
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

    // Each command's --help prints that command's usage on stdout and succeeds.
    TEST (LineaDeOrdenesAyuda, CadaOrdenDaSuUso)
    {
        for (const auto* comando : { "info", "render", "snapshot", "window", "time" })
            for (const auto* ayuda : { "--help", "-h" })
            {
                SCOPED_TRACE (juce::String (comando) + " " + ayuda);
                const auto impreso = ejecutarHostConSalida ({ comando, ayuda });

                EXPECT_EQ (impreso.codigo, 0);
                EXPECT_TRUE (impreso.salida.contains ("usage:")) << impreso.salida;
                EXPECT_TRUE (impreso.salida.contains (juce::String ("brasko-host ") + comando + " ")) << impreso.salida;

                for (const auto* otro : { "info", "render", "snapshot", "window", "time" })
                {
                    const auto ajeno = juce::String ("brasko-host ") + otro + " ";
                    EXPECT_TRUE (juce::String (otro) == comando || ! impreso.salida.contains (ajeno)) << otro;
                }
            }

        const auto render = ejecutarHostConSalida ({ "render", "IN.wav", "OUT.wav", "--help" });
        EXPECT_EQ (render.codigo, 0);
        EXPECT_TRUE (render.salida.contains ("brasko-host render --demo OUT")) << render.salida;
    }

    // The output's format is the one its extension names; the samples read back as the
    // 32-bit float WAV's within the format's precision (24 bits: one step, 2^-23, as the
    // framework scales by 2^23 - 1 on the way out and 2^23 on the way in).
    TEST_F (LineaDeOrdenes, RenderEnElFormatoDeLaExtension)
    {
        const struct { const char* nombre; unsigned int bits; bool flotante; const char* formato; } casos[] {
            { "salida.wav", 32, true, "32-bit float WAV" },
            { "salida.aiff", 24, false, "24-bit AIFF" },
            { "salida.aif", 24, false, "24-bit AIFF" },
            { "salida.flac", 24, false, "24-bit FLAC" },
        };

        for (const auto& caso : casos)
        {
            SCOPED_TRACE (caso.nombre);
            const auto resultado = ejecutarHostConSalida ({ "render", entrada().getFullPathName(),
                                                            carpeta.getChildFile (caso.nombre).getFullPathName(),
                                                            "--module", modulo(), "--set", "drive=18" });
            ASSERT_EQ (resultado.codigo, 0);
            EXPECT_TRUE (resultado.salida.contains (caso.formato)) << resultado.salida;

            auto lector = abrir (carpeta.getChildFile (caso.nombre));
            ASSERT_NE (lector, nullptr);
            EXPECT_EQ (lector->bitsPerSample, caso.bits);
            EXPECT_EQ (lector->usesFloatingPointData, caso.flotante);
            EXPECT_EQ (lector->sampleRate, 44100.0);
        }

        const auto referencia = leerTodo (salida());
        ASSERT_EQ (referencia.getNumSamples(), 22050);
        EXPECT_GT (referencia.getMagnitude (0, referencia.getNumSamples()), 0.3f);

        for (const auto* nombre : { "salida.aiff", "salida.aif", "salida.flac" })
        {
            SCOPED_TRACE (nombre);
            const auto audio = leerTodo (carpeta.getChildFile (nombre));
            ASSERT_EQ (audio.getNumChannels(), referencia.getNumChannels());
            ASSERT_EQ (audio.getNumSamples(), referencia.getNumSamples());
            float peor = 0.0f;

            for (int ch = 0; ch < audio.getNumChannels(); ++ch)
                for (int i = 0; i < audio.getNumSamples(); ++i)
                    peor = std::max (peor, std::abs (audio.getSample (ch, i) - referencia.getSample (ch, i)));

            EXPECT_LE (peor, 1.5f / 8388608.0f);
        }
    }

    // The LV2's parameters in columns apart (its IDs are whole URIs) and its version.
    TEST (LineaDeOrdenesInfo, ElLv2EnColumnasYConSuVersion)
    {
        const auto impreso = ejecutarHostConSalida ({ "info", ayudas::rutaLv2().getFullPathName() });
        ASSERT_EQ (impreso.codigo, 0);
        EXPECT_TRUE (impreso.salida.contains (juce::String ("  version:         ") + BRASKO_VERSION + "\n")) << impreso.salida;

        for (const auto& d : tablaParametros)
        {
            SCOPED_TRACE (d.id);
            const std::regex fila (std::string ("\\n  [0-9]+ +des:\\S+:") + d.id + "  +" + d.nombre + "  ");
            EXPECT_TRUE (std::regex_search (impreso.salida.toStdString(), fila)) << impreso.salida;
        }
    }

    TEST_F (LineaDeOrdenes, RenderDeUnArchivo)
    {
        const struct { const char* opcion; int latenciaExtra; } casos[] { { nullptr, 0 }, { "--keep-latency", 61 } };

        for (const auto& caso : casos)
        {
            SCOPED_TRACE (caso.opcion != nullptr ? caso.opcion : "latency trimmed");
            juce::StringArray argumentos { "render", entrada().getFullPathName(), salida().getFullPathName(),
                                           "--module", modulo(), "--block", "300", "--set", "drive=18",
                                           "--set", "compensar=off" };
            if (caso.opcion != nullptr)
                argumentos.add (caso.opcion);

            const auto resultado = ejecutarHost (argumentos);
            ASSERT_EQ (resultado.codigo, 0) << resultado.errores;

            auto lector = abrir (salida());
            ASSERT_NE (lector, nullptr);
            EXPECT_EQ (lector->sampleRate, 44100.0);
            EXPECT_EQ (lector->numChannels, 2u);
            EXPECT_EQ (lector->bitsPerSample, 32u);
            EXPECT_TRUE (lector->usesFloatingPointData);
            EXPECT_EQ (lector->lengthInSamples, 22050 + caso.latenciaExtra);
            EXPECT_EQ (archivosNuevos(), juce::StringArray ("salida.wav"));
        }
    }

    // A file whose header claims far more audio than it holds (here 1.35 GB in a
    // 100-byte file, found by fuzzing): what is there is rendered, and no more frames than
    // the file's bytes could hold are reserved or written.
    TEST_F (LineaDeOrdenes, RenderDeUnArchivoCuyaCabeceraExagera)
    {
        juce::MemoryOutputStream wav;
        wav.write ("RIFF", 4); wav.writeInt (0x124); wav.write ("WAVEfmt ", 8);
        wav.writeInt (16); wav.writeShort (1); wav.writeShort (2); wav.writeInt (48000); wav.writeInt (192000);
        wav.writeShort (4); wav.writeShort (16);
        wav.write ("data", 4); wav.writeInt (0x50950100);
        for (int i = 0; i < 14; ++i)
            wav.writeInt (0x00100010 * i);
        ASSERT_TRUE (entrada().replaceWithData (wav.getData(), wav.getDataSize()));

        const auto resultado = ejecutarHost ({ "render", entrada().getFullPathName(), salida().getFullPathName(),
                                               "--module", modulo() });
        ASSERT_EQ (resultado.codigo, 0) << resultado.errores;
        auto lector = abrir (salida());
        ASSERT_NE (lector, nullptr);
        EXPECT_GE (lector->lengthInSamples, 14) << "the 14 frames the file holds";
        EXPECT_LE (lector->lengthInSamples, 25) << "more frames than the file's 100 bytes could hold";
    }

    // With the wet share at 0 the file comes back as it went in, from its very first
    // sample: the plug-in's fade-in after preparing is not in the result.
    TEST_F (LineaDeOrdenes, RenderSinMezclaDevuelveLaEntradaDesdeElPrincipio)
    {
        const auto resultado = ejecutarHost ({ "render", entrada().getFullPathName(), salida().getFullPathName(),
                                               "--module", modulo(), "--set", "mezcla=0" });
        ASSERT_EQ (resultado.codigo, 0) << resultado.errores;

        auto original = abrir (entrada());
        auto procesado = abrir (salida());
        ASSERT_NE (procesado, nullptr);
        juce::AudioBuffer<float> a (2, (int) original->lengthInSamples), b (2, (int) procesado->lengthInSamples);
        ASSERT_TRUE (original->read (&a, 0, a.getNumSamples(), 0, true, true));
        ASSERT_TRUE (procesado->read (&b, 0, b.getNumSamples(), 0, true, true));
        ASSERT_EQ (b.getNumSamples(), a.getNumSamples());

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < a.getNumSamples(); ++i)
                ASSERT_NEAR (b.getSample (ch, i), a.getSample (ch, i), 0.02f) << "channel " << ch << ", sample " << i;
    }

    // The demo, into a file that is not there yet and then, asked plainly with --demo, over
    // it: the result and the dry demo beside it, both ending in 10 ms of silence.
    TEST_F (LineaDeOrdenes, RenderDeLaDemoConSuVersionSeca)
    {
        for (const auto* demo : { "", "--demo" })
        {
            SCOPED_TRACE (*demo != 0 ? demo : "one file");
            juce::StringArray argumentos { "render", salida().getFullPathName(), "--module", modulo() };
            if (*demo != 0)
                argumentos.add (demo);

            const auto resultado = ejecutarHost (argumentos);
            ASSERT_EQ (resultado.codigo, 0) << resultado.errores;

            auto mojado = abrir (salida());
            auto seco = abrir (carpeta.getChildFile ("salida-dry.wav"));
            ASSERT_NE (mojado, nullptr);
            ASSERT_NE (seco, nullptr);

            for (auto* lector : { mojado.get(), seco.get() })
            {
                EXPECT_EQ (lector->sampleRate, 48000.0);
                EXPECT_TRUE (lector->usesFloatingPointData);
                EXPECT_GE (lector->lengthInSamples, 3 * 48000);
                EXPECT_EQ (lector->lengthInSamples, mojado->lengthInSamples);
            }

            auto a = leerTodo (salida());
            const auto b = leerTodo (carpeta.getChildFile ("salida-dry.wav"));
            const int diezMs = 480;

            for (const auto* audio : { static_cast<const juce::AudioBuffer<float>*> (&a), &b })
                EXPECT_LE (audio->getMagnitude (audio->getNumSamples() - diezMs, diezMs),
                           juce::Decibels::decibelsToGain (-120.0f))
                    << (audio == &a ? "processed" : "dry") << ": the last 10 ms are not silent";

            // The saturated result is not the dry demo, and the ceiling keeps it at full scale.
            EXPECT_GT (b.getMagnitude (0, b.getNumSamples()), 0.5f);
            EXPECT_LE (a.getMagnitude (0, a.getNumSamples()), 1.0f);
            a.addFrom (0, 0, b, 0, 0, b.getNumSamples(), -1.0f);
            EXPECT_GT (a.getRMSLevel (0, 0, a.getNumSamples()), 0.01f);
            EXPECT_EQ (archivosNuevos().size(), 2);
        }
    }

    // The window's picture, without and with the demo played first: the same window,
    // except that the meters on the right are lit only after the demo.
    TEST_F (LineaDeOrdenes, SnapshotDeLaVentana)
    {
        const auto quieta = carpeta.getChildFile ("quieta.png");
        const auto conDemo = carpeta.getChildFile ("demo.png");
        const auto jpeg = carpeta.getChildFile ("quieta.jpg");

        for (const auto& [archivo, opcion] : { std::pair (quieta, ""), std::pair (conDemo, "--demo"), std::pair (jpeg, "") })
        {
            juce::StringArray argumentos { "snapshot", archivo.getFullPathName(), "--module", modulo() };
            if (*opcion != 0)
                argumentos.add (opcion);

            const auto resultado = ejecutarHost (argumentos);
            ASSERT_EQ (resultado.codigo, 0) << resultado.errores;
        }

        const auto a = juce::ImageFileFormat::loadFrom (quieta);
        const auto b = juce::ImageFileFormat::loadFrom (conDemo);
        ASSERT_TRUE (a.isValid());
        ASSERT_TRUE (b.isValid());
        EXPECT_EQ (a.getBounds(), juce::Rectangle<int> (0, 0, 860, 450));
        EXPECT_EQ (b.getBounds(), a.getBounds());

        // Not an empty capture: the window has light and dark parts.
        EXPECT_NE (a.getPixelAt (20, 20), a.getPixelAt (430, 245));

        int distintasIzquierda = 0, distintasDerecha = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    ++(x < a.getWidth() / 2 ? distintasIzquierda : distintasDerecha);

        EXPECT_EQ (distintasIzquierda, 0);
        EXPECT_GT (distintasDerecha, 500);
        // .jpg is a JPEG of the same window, .png a PNG.
        juce::MemoryBlock bytesJpeg, bytesPng;
        ASSERT_TRUE (jpeg.loadFileAsData (bytesJpeg));
        ASSERT_TRUE (quieta.loadFileAsData (bytesPng));
        EXPECT_TRUE (juce::JPEGImageFormat().canUnderstand (*std::make_unique<juce::MemoryInputStream> (bytesJpeg, false)));
        EXPECT_TRUE (juce::PNGImageFormat().canUnderstand (*std::make_unique<juce::MemoryInputStream> (bytesPng, false)));
        EXPECT_EQ (juce::ImageFileFormat::loadFrom (jpeg).getBounds(), a.getBounds());

        EXPECT_EQ (archivosNuevos(), juce::StringArray ({ "demo.png", "quieta.jpg", "quieta.png" }))
            << archivosNuevos().joinIntoString (", ");
    }
}

namespace
{
    // time through each format: one line with a positive figure; a bundle asked for a
    // plug-in it does not hold fails with the reason.
    TEST (LineaDeOrdenesTiempo, CadaFormatoDaUnaCifra)
    {
        for (const auto& modulo : { ayudas::rutaModulo(), ayudas::rutaLv2(), ayudas::rutaClap() })
        {
            SCOPED_TRACE (modulo.getFullPathName());
            juce::ChildProcess proceso;
            ASSERT_TRUE (proceso.start (juce::StringArray { ayudas::rutaHost().getFullPathName(), "time", "--module",
                                                            modulo.getFullPathName(), "--seconds", "1", "--set", "drive=12" },
                                        juce::ChildProcess::wantStdOut));
            const auto salida = proceso.readAllProcessOutput();
            EXPECT_EQ (proceso.getExitCode(), 0u) << salida;

            const auto linea = juce::StringArray::fromLines (salida).joinIntoString ("\n")
                                   .fromFirstOccurrenceOf ("Brasko 808: ", false, false);
            EXPECT_TRUE (linea.contains (" ns per stereo frame, blocks of 512")) << salida;
            EXPECT_GT (linea.getDoubleValue(), 0.0) << salida;
        }

        const auto fallo = ayudas::ejecutarHost ({ "time", "--module", ayudas::rutaLv2().getFullPathName(),
                                                   "--plugin", "urn:brasko:none", "--seconds", "1" });
        EXPECT_EQ (fallo.codigo, 1);
        EXPECT_TRUE (fallo.errores.contains ("urn:brasko:none")) << fallo.errores;
    }
}
