#include "ArchivosAudio.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstring>
#include <limits>

namespace
{
    // What the chunks of a WAV (RIFF or RF64) or AIFF (AIFF or AIFC) file say, read before
    // the framework's readers see it. They trust a header in ways that cost time in
    // proportion to what it claims: the WAV reader builds its channel layout one channel
    // at a time, each step counting the channels so far (a header may declare 65535), and
    // reads a metadata chunk (loops, cues) of the length its header gives, entry by entry,
    // however far past the end of the file, and the AIFF reader as many markers and
    // comments as their count says, whatever the chunk's length. A file that claims any of
    // these is refused first. The stream is left where it was.
    struct Trozos
    {
        int canales = 0;          // as the format chunk declares them; 0 if it was not found
        bool excede = false;      // a part of the header claims more than the file holds
    };

    // AIFF markers and comments take at least 8 bytes each after their 2-byte count.
    bool cuentaExcede (juce::InputStream& flujo, const char* id, juce::int64 tamano)
    {
        if (std::memcmp (id, "MARK", 4) != 0 && std::memcmp (id, "COMT", 4) != 0)
            return false;

        const auto cuantos = (juce::int64) (juce::uint16) flujo.readShortBigEndian();
        return 2 + 8 * cuantos > tamano;
    }

    Trozos leerTrozos (juce::InputStream& flujo)
    {
        const auto inicio = flujo.getPosition();
        const auto total = flujo.getTotalLength();
        char marca[4] {}, tipo[4] {};
        Trozos trozos;

        const bool leido = flujo.read (marca, 4) == 4;
        const bool wav = leido && (std::memcmp (marca, "RIFF", 4) == 0 || std::memcmp (marca, "RF64", 4) == 0);
        const bool aiff = leido && std::memcmp (marca, "FORM", 4) == 0;
        flujo.skipNextBytes (4);

        if ((wav || aiff) && flujo.read (tipo, 4) == 4
            && (wav ? std::memcmp (tipo, "WAVE", 4) == 0 : (std::memcmp (tipo, "AIFF", 4) == 0 || std::memcmp (tipo, "AIFC", 4) == 0)))
        {
            for (int trozo = 0; trozo < 256 && ! flujo.isExhausted(); ++trozo)
            {
                char id[4] {};
                if (flujo.read (id, 4) != 4)
                    break;

                const auto tamano = (juce::int64) (juce::uint32) (wav ? flujo.readInt() : flujo.readIntBigEndian());
                const auto datos = flujo.getPosition();
                const bool audio = std::memcmp (id, wav ? "data" : "SSND", 4) == 0;

                if ((! audio && total >= 0 && datos + tamano > total) || (aiff && cuentaExcede (flujo, id, tamano)))
                    trozos.excede = true;

                if (std::memcmp (id, wav ? "fmt " : "COMM", 4) == 0)
                {
                    flujo.setPosition (datos);
                    if (wav)
                        flujo.readShort();
                    trozos.canales = (int) (juce::uint16) (wav ? flujo.readShort() : flujo.readShortBigEndian());
                }

                if (! flujo.setPosition (datos + tamano + (tamano & 1)))
                    break;
            }
        }

        flujo.setPosition (inicio);
        return trozos;
    }

    juce::String sinMonoNiEstereo (const juce::String& nombre, int canales)
    {
        return nombre + " has " + juce::String (canales) + " channels; the plug-in takes mono or stereo";
    }
}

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

        const auto trozos = flujo != nullptr ? leerTrozos (*flujo) : Trozos {};

        if (trozos.canales > 2)
        {
            error = sinMonoNiEstereo (nombre, trozos.canales);
            return {};
        }

        if (trozos.excede)
        {
            error = "cannot read " + nombre + ": a part of its header claims more than the file holds";
            return {};
        }

        juce::AudioFormatManager formatos;
        formatos.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> lector (formatos.createReaderFor (std::move (flujo)));

        if (lector == nullptr)
        {
            error = "cannot read " + nombre + ": not a WAV or AIFF audio file";
            return {};
        }

        // Fewer than 8 bits a sample make the framework's readers 0 bytes a frame, which
        // they then divide by (found by fuzzing); no real file has them.
        if (lector->bitsPerSample < 8)
        {
            error = "cannot read " + nombre + ": its header gives " + juce::String (lector->bitsPerSample)
                  + " bits a sample";
            return {};
        }

        const auto canales = (int) lector->numChannels;

        if (canales < 1 || canales > 2)
        {
            error = sinMonoNiEstereo (nombre, canales);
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
