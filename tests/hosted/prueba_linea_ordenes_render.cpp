// The built brasko-host tool run as a separate process: good input gets its files,
// rendered audio and the window's picture.
#include "LineaDeOrdenes.h"

namespace
{
    using namespace lineaordenes;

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
