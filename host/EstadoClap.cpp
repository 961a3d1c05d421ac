// A CLAP plug-in's state through its streams: exactly the bytes the plug-in writes, which a
// CLAP host stores in its session.
#include "InstanciaClap.h"

namespace anfitrion
{
    namespace
    {
        // Streams over a memory block, for the plug-in's state.
        struct Escritura
        {
            juce::MemoryOutputStream destino;
            clap_ostream flujo { this, [] (const clap_ostream* f, const void* datos, uint64_t n) -> int64_t
            {
                return static_cast<Escritura*> (f->ctx)->destino.write (datos, (size_t) n) ? (int64_t) n : -1;
            } };
        };

        struct Lectura
        {
            juce::MemoryInputStream origen;
            clap_istream flujo { this, [] (const clap_istream* f, void* datos, uint64_t n) -> int64_t
            {
                return static_cast<Lectura*> (f->ctx)->origen.read (datos, (int) juce::jmin<uint64_t> (n, 1u << 30));
            } };
        };
    }

    void InstanciaClap::getStateInformation (juce::MemoryBlock& destino)
    {
        Escritura escritura;

        if (estado != nullptr && estado->save (elPlugin, &escritura.flujo))
            destino = escritura.destino.getMemoryBlock();
        else
            destino.reset();
    }

    void InstanciaClap::setStateInformation (const void* datos, int tamano)
    {
        Lectura lectura { juce::MemoryInputStream (datos, (size_t) juce::jmax (0, tamano), false) };

        if (estado != nullptr && estado->load (elPlugin, &lectura.flujo))
            releerParametros();
    }
}
