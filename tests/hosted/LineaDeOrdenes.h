#pragma once

// What the tests of the built brasko-host tool share: the tool run with its stdout
// kept, a work folder with inputs good and bad, and the audio files read back.
#include "AyudasModulo.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <unistd.h>

namespace lineaordenes
{
    using ayudas::ejecutarHost;

    inline void escribirWav (const juce::File& archivo, const juce::AudioBuffer<float>& audio, double frecuencia, int bits)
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
    inline juce::MemoryBlock wavDe64Bits()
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

    inline Impreso ejecutarHostConSalida (const juce::StringArray& argumentos)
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

    inline std::unique_ptr<juce::AudioFormatReader> abrir (const juce::File& archivo)
    {
        juce::AudioFormatManager formatos;
        formatos.registerFormat (new juce::WavAudioFormat(), true);
        formatos.registerFormat (new juce::AiffAudioFormat(), false);
        formatos.registerFormat (new juce::FlacAudioFormat(), false);
        return std::unique_ptr<juce::AudioFormatReader> (formatos.createReaderFor (archivo));
    }

    inline juce::AudioBuffer<float> leerTodo (const juce::File& archivo)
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
}
