#pragma once

// Audio files in and out (WAV or AIFF in; WAV, AIFF or FLAC out, by the output's
// extension), and files written whole or not at all.

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <optional>

namespace comandos
{
    struct AudioLeido
    {
        juce::AudioBuffer<float> muestras;
        double frecuencia = 0.0;
    };

    // A mono or stereo WAV or AIFF file; none, with the reason in error, for anything else.
    std::optional<AudioLeido> leerAudio (const juce::File& archivo, juce::String& error);

    // The same from a stream (named nombre in the error), which the reader takes over.
    std::optional<AudioLeido> leerAudio (std::unique_ptr<juce::InputStream> flujo, const juce::String& nombre,
                                         juce::String& error);

    // The formats an output can have, by extension, for the usage text and the errors:
    // ".wav (32-bit float), .aiff or .aif (24-bit), .flac (24-bit)".
    juce::String describirFormatosDeSalida();

    // What an output written at destino will be ("32-bit float WAV"); empty, with the
    // reason in error, for an extension the tool does not write.
    juce::String formatoDeSalida (const juce::File& destino, juce::String& error);

    // Whether a and b name the same existing file (through links and relative paths too).
    bool mismoArchivo (const juce::File& a, const juce::File& b);

    // Whether destino is a device or a pipe (/dev/null, /dev/stdout): written straight
    // into, as it cannot be replaced.
    bool esDispositivo (const juce::File& destino);

    // Checks, before any work, that a file can be written at destino.
    bool comprobarDestino (const juce::File& destino, juce::String& error);

    // A file written whole or not at all. Its content goes first to a temporary file beside
    // it (for a device or a pipe, into memory) and reaches the destination only on
    // confirmar(); until then, and after any failure, nothing of it is left on disk.
    class ArchivoPendiente
    {
    public:
        explicit ArchivoPendiente (const juce::File& destino);
        ~ArchivoPendiente();

        bool escribir (const std::function<bool (juce::OutputStream&)>& contenido, juce::String& error);
        bool escribirAudio (const juce::AudioBuffer<float>& audio, double frecuencia, juce::String& error);
        bool confirmar (juce::String& error);

        const juce::File& destino() const { return real; }

    private:
        juce::File nombrado;   // the destination as given
        juce::File real;       // the same, its link followed
        bool directo = false;
        std::unique_ptr<juce::TemporaryFile> temporal;
        juce::MemoryBlock bytes;
        bool escrito = false;
    };

    // One file written with ArchivoPendiente and confirmed at once.
    bool escribirAtomico (const juce::File& destino, juce::String& error,
                          const std::function<bool (juce::OutputStream&)>& escribir);

    // The same for audio, in the format destino's extension names.
    bool escribirAudio (const juce::File& destino, const juce::AudioBuffer<float>& audio,
                        double frecuencia, juce::String& error);
}
