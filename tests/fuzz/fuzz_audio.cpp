// Fuzz target: the host tool's audio input, the bytes of a file given to "render".
// Whatever they are, it reads mono or stereo audio or says why not, within the memory
// the file can account for.
#include "Fuzz.h"

#include "ArchivosAudio.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* datos, size_t tamano)
{
    juce::String error;
    const auto leido = comandos::leerAudio (std::make_unique<juce::MemoryInputStream> (datos, tamano, false),
                                            "input.wav", error);

    if (leido)
    {
        const auto canales = leido->muestras.getNumChannels();
        fuzz::exigir (canales == 1 || canales == 2, "read audio that is neither mono nor stereo");
        fuzz::exigir (leido->muestras.getNumSamples() > 0 && leido->frecuencia > 0.0, "read empty audio");
    }
    else
    {
        fuzz::exigir (error.isNotEmpty(), "refused a file without saying why");
    }

    return 0;
}
