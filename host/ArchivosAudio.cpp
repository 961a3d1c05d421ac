#include "ArchivosAudio.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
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
    namespace
    {
        std::filesystem::path rutaDe (const juce::File& archivo)
        {
            return std::filesystem::u8path (archivo.getFullPathName().toStdString());
        }

        juce::File archivoDe (const std::filesystem::path& ruta)
        {
            return juce::File (juce::String (juce::CharPointer_UTF8 (ruta.u8string().c_str())));
        }

        bool esDispositivoEn (const std::filesystem::path& ruta)
        {
            std::error_code fallo;
            const auto estado = std::filesystem::status (ruta, fallo);
            return ! fallo && std::filesystem::exists (estado) && ! std::filesystem::is_regular_file (estado)
                && ! std::filesystem::is_directory (estado);
        }

        // A link is written through, as the shell's ">" does: its target is replaced and
        // the link stays. A device or a pipe is kept by the name given (/dev/stdout's
        // target may be no path at all).
        juce::File sinEnlace (const juce::File& destino)
        {
            if (esDispositivoEn (rutaDe (destino)))
                return destino;

            std::error_code fallo;
            const auto ruta = std::filesystem::weakly_canonical (rutaDe (destino), fallo);
            return fallo ? destino : archivoDe (ruta);
        }

        // The framework's integer formats clip at full scale; 24 bits hold what a mix holds.
        struct FormatoEscrito
        {
            const char* extensiones[2];
            const char* muestras;   // "32-bit float"
            const char* nombre;     // "WAV"
            int bits;
            std::unique_ptr<juce::AudioFormat> (*crear)();
        };

        template <class Formato>
        std::unique_ptr<juce::AudioFormat> crearFormato() { return std::make_unique<Formato>(); }

        const FormatoEscrito formatosEscritos[] {
            { { ".wav", nullptr }, "32-bit float", "WAV", 32, crearFormato<juce::WavAudioFormat> },
            { { ".aiff", ".aif" }, "24-bit", "AIFF", 24, crearFormato<juce::AiffAudioFormat> },
           #if JUCE_USE_FLAC
            { { ".flac", nullptr }, "24-bit", "FLAC", 24, crearFormato<juce::FlacAudioFormat> },
           #endif
        };

        // A device or a pipe with no extension (/dev/stdout) gets a WAV, as every output did.
        const FormatoEscrito* formatoEscritoDe (const juce::File& destino)
        {
            if (destino.getFileExtension().isEmpty() && esDispositivoEn (rutaDe (destino)))
                return &formatosEscritos[0];

            for (const auto& formato : formatosEscritos)
                for (const auto* extension : formato.extensiones)
                    if (extension != nullptr && destino.getFileExtension().equalsIgnoreCase (extension))
                        return &formato;

            return nullptr;
        }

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

        juce::uint32 leer32 (const juce::uint8* p)  { return juce::ByteOrder::littleEndianInt (p); }
        juce::uint16 leer16 (const juce::uint8* p)  { return juce::ByteOrder::littleEndianShort (p); }

        // The reason a WAV's "fmt " chunk gives the framework to refuse it; empty when the
        // chunk describes samples it reads.
        juce::String porQueNoSeLeeElFormato (const juce::uint8* fmt, juce::uint32 tamano)
        {
            if (tamano < 16)
                return "its WAV header is damaged";

            auto etiqueta = leer16 (fmt);
            const auto bits = leer16 (fmt + 14);

            // WAVE_FORMAT_EXTENSIBLE keeps the real format in the first two bytes of its GUID.
            if (etiqueta == 0xfffe && tamano >= 26)
                etiqueta = leer16 (fmt + 24);

            if (etiqueta == 3 && bits != 32)
                return juce::String (bits) + "-bit float WAV is not supported";

            if (etiqueta == 1 && (bits == 0 || bits > 32 || bits % 8 != 0))
                return juce::String (bits) + "-bit integer WAV is not supported";

            if (etiqueta != 1 && etiqueta != 3)
                return "compressed WAV (format 0x" + juce::String::toHexString ((int) etiqueta).paddedLeft ('0', 4)
                     + ") is not supported";

            return {};
        }

        // Why the framework reads no audio from a file that starts with these bytes, when
        // its header says (a 64-bit float WAV, a compressed WAV); empty otherwise.
        juce::String porQueNoSeLee (const void* datos, size_t bytes)
        {
            const auto* p = static_cast<const juce::uint8*> (datos);

            if (bytes < 12 || (std::memcmp (p, "RIFF", 4) != 0 && std::memcmp (p, "RF64", 4) != 0)
                || std::memcmp (p + 8, "WAVE", 4) != 0)
                return {};

            for (size_t trozo = 12; trozo + 8 <= bytes;)
            {
                const auto tamano = leer32 (p + trozo + 4);

                if (std::memcmp (p + trozo, "fmt ", 4) == 0)
                    return porQueNoSeLeeElFormato (p + trozo + 8, (juce::uint32) juce::jmin ((size_t) tamano, bytes - trozo - 8));

                trozo += 8 + (size_t) tamano + (tamano & 1);
            }

            return {};
        }
    }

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

        // The header, to tell what the framework refuses.
        juce::MemoryBlock cabecera;
        if (flujo != nullptr && (flujo->readIntoMemoryBlock (cabecera, 4096), ! flujo->setPosition (0)))
            cabecera.reset();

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
        formatos.registerFormat (new juce::WavAudioFormat(), true);
        formatos.registerFormat (new juce::AiffAudioFormat(), false);
        std::unique_ptr<juce::AudioFormatReader> lector (formatos.createReaderFor (std::move (flujo)));

        if (lector == nullptr)
        {
            const auto motivo = porQueNoSeLee (cabecera.getData(), cabecera.getSize());
            error = "cannot read " + nombre + ": " + (motivo.isNotEmpty() ? motivo : "not a WAV or AIFF audio file");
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

    juce::String describirFormatosDeSalida()
    {
        juce::StringArray partes;

        for (const auto& formato : formatosEscritos)
            partes.add (juce::String (formato.extensiones[0])
                        + (formato.extensiones[1] != nullptr ? juce::String (" or ") + formato.extensiones[1] : "")
                        + " (" + formato.muestras + ")");

        return partes.joinIntoString (", ");
    }

    juce::String formatoDeSalida (const juce::File& destino, juce::String& error)
    {
        if (const auto* formato = formatoEscritoDe (destino))
            return juce::String (formato->muestras) + " " + formato->nombre;

        error = "cannot write " + destino.getFileName() + ": the output's extension names its format, one of "
              + describirFormatosDeSalida();

        if (! JUCE_USE_FLAC && destino.hasFileExtension (".flac"))
            error << " (this build writes no FLAC)";

        return {};
    }

    bool mismoArchivo (const juce::File& a, const juce::File& b)
    {
        std::error_code fallo;
        return std::filesystem::equivalent (rutaDe (a), rutaDe (b), fallo) && ! fallo;
    }

    bool esDispositivo (const juce::File& destino)
    {
        return esDispositivoEn (rutaDe (destino));
    }

    bool comprobarDestino (const juce::File& destino, juce::String& error)
    {
        const auto real = sinEnlace (destino);
        const auto carpeta = real.getParentDirectory();

        if (esDispositivo (real))
            return true;

        if (real.isDirectory())
            error = "cannot write " + destino.getFullPathName() + ": it is a folder";
        else if (! carpeta.isDirectory())
            error = "cannot write " + destino.getFullPathName() + ": the folder does not exist";
        else if (! carpeta.hasWriteAccess())
            error = "cannot write " + destino.getFullPathName() + ": the folder is not writable";
        else
            return true;

        return false;
    }

    ArchivoPendiente::ArchivoPendiente (const juce::File& d)
        : nombrado (d), real (sinEnlace (d)), directo (esDispositivo (real))
    {
    }

    ArchivoPendiente::~ArchivoPendiente() = default;

    bool ArchivoPendiente::escribir (const std::function<bool (juce::OutputStream&)>& contenido, juce::String& error)
    {
        if (! comprobarDestino (real, error))
            return false;

        if (directo)
        {
            juce::MemoryOutputStream memoria (bytes, false);
            escrito = contenido (memoria);
        }
        else
        {
            // The temporary file sits in the same folder, so the final rename cannot
            // cross file systems; it is deleted if anything fails on the way.
            temporal = std::make_unique<juce::TemporaryFile> (real, juce::TemporaryFile::useHiddenFile);
            juce::FileOutputStream flujo (temporal->getFile());
            escrito = flujo.openedOk() && contenido (flujo);
            flujo.flush();

            if (flujo.getStatus().failed())
            {
                error = "cannot write " + real.getFullPathName() + ": " + flujo.getStatus().getErrorMessage();
                escrito = false;
                temporal.reset();
                return false;
            }
        }

        if (! escrito)
        {
            error = "cannot write " + real.getFullPathName();
            temporal.reset();
        }

        return escrito;
    }

    bool ArchivoPendiente::escribirAudio (const juce::AudioBuffer<float>& audio, double frecuencia, juce::String& error)
    {
        // The format is the one the name given says, wherever a link leads.
        const auto* formato = formatoEscritoDe (nombrado);

        if (formato == nullptr)
        {
            formatoDeSalida (nombrado, error);
            return false;
        }

        return escribir ([&] (juce::OutputStream& flujo)
        {
            const auto marco = formato->crear();
            std::unique_ptr<juce::AudioFormatWriter> escritor (
                marco->createWriterFor (new Prestado (flujo), frecuencia, (unsigned int) audio.getNumChannels(),
                                        formato->bits, {}, 0));

            return escritor != nullptr && escritor->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
        }, error);
    }

    bool ArchivoPendiente::confirmar (juce::String& error)
    {
        if (! escrito)
            return false;

        bool hecho = false;

        if (directo)
        {
            errno = 0;
            std::ofstream flujo (rutaDe (real), std::ios::binary | std::ios::out | std::ios::trunc);
            flujo.write (static_cast<const char*> (bytes.getData()), (std::streamsize) bytes.getSize());
            flujo.flush();
            hecho = flujo.good();
            const auto motivo = errno;
            flujo.close();
            hecho = hecho && ! flujo.fail();

            if (! hecho)
                error = "cannot write " + real.getFullPathName() + ": " + juce::String (std::strerror (motivo != 0 ? motivo : EIO));
        }
        else
        {
            hecho = temporal->overwriteTargetFileWithTemporary();

            if (! hecho)
                error = "cannot write " + real.getFullPathName();
        }

        temporal.reset();
        escrito = false;
        return hecho;
    }

    bool escribirAtomico (const juce::File& destino, juce::String& error,
                          const std::function<bool (juce::OutputStream&)>& escribir)
    {
        ArchivoPendiente archivo (destino);
        return archivo.escribir (escribir, error) && archivo.confirmar (error);
    }

    bool escribirAudio (const juce::File& destino, const juce::AudioBuffer<float>& audio,
                        double frecuencia, juce::String& error)
    {
        ArchivoPendiente archivo (destino);
        return archivo.escribirAudio (audio, frecuencia, error) && archivo.confirmar (error);
    }
}
