#include "ArchivosAudio.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <limits>

namespace comandos
{
    std::optional<AudioLeido> leerAudio (const juce::File& archivo, juce::String& error)
    {
        if (! archivo.existsAsFile())
        {
            error = "input file not found: " + archivo.getFullPathName();
            return {};
        }

        return leerAudio (std::make_unique<juce::FileInputStream> (archivo), archivo.getFullPathName(), error);
    }

    std::optional<AudioLeido> leerAudio (std::unique_ptr<juce::InputStream> flujo, const juce::String& nombre,
                                         juce::String& error)
    {
        const auto bytes = flujo != nullptr ? flujo->getTotalLength() : -1;
        juce::AudioFormatManager formatos;
        formatos.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> lector (formatos.createReaderFor (std::move (flujo)));

        if (lector == nullptr)
        {
            error = "cannot read " + nombre + ": not a WAV or AIFF audio file";
            return {};
        }

        const auto canales = (int) lector->numChannels;

        if (canales < 1 || canales > 2)
        {
            error = nombre + " has " + juce::String (canales) + " channels; the plug-in takes mono or stereo";
            return {};
        }

        // A header may claim more audio than the file holds (a recording cut short, or a
        // damaged file): no more frames than the file's bytes could hold are reserved or read.
        auto muestras = lector->lengthInSamples;
        if (bytes > 0)
            muestras = juce::jmin (muestras, bytes / juce::jmax (1, canales * (int) (lector->bitsPerSample / 8)));

        if (muestras <= 0 || lector->sampleRate <= 0.0)
        {
            error = nombre + " holds no audio";
            return {};
        }

        if (muestras > std::numeric_limits<int>::max() / 2)
        {
            error = nombre + " is too long";
            return {};
        }

        AudioLeido audio;
        audio.frecuencia = lector->sampleRate;
        audio.muestras.setSize (canales, (int) muestras);

        if (! lector->read (&audio.muestras, 0, audio.muestras.getNumSamples(), 0, true, true))
        {
            error = "cannot read the samples of " + nombre;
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
}
