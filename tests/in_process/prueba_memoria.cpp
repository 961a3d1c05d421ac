// Counts heap allocations made on the calling thread while processBlock runs.
#include "Ayudas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

// The replacements below pair new with malloc and delete with free, as they must. At -O1
// GCC 12 inlines the sized delete into gtest's test factory, takes the new there for the
// library's own and reports the free as mismatched.
#if defined (__GNUC__) && ! defined (__clang__)
 #pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace
{
    thread_local bool contando = false;
    thread_local long asignaciones = 0;

    void* reservar (std::size_t n)
    {
        if (contando)
            ++asignaciones;

        if (void* p = std::malloc (n == 0 ? 1 : n))
            return p;

        throw std::bad_alloc();
    }
}

void* operator new (std::size_t n)                                { return reservar (n); }
void* operator new[] (std::size_t n)                              { return reservar (n); }
void* operator new (std::size_t n, const std::nothrow_t&) noexcept   { try { return reservar (n); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t n, const std::nothrow_t&) noexcept { try { return reservar (n); } catch (...) { return nullptr; } }
void operator delete (void* p) noexcept                           { std::free (p); }
void operator delete[] (void* p) noexcept                         { std::free (p); }
void operator delete (void* p, std::size_t) noexcept              { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept            { std::free (p); }

using namespace pruebas;

TEST (Memoria, ProcessBlockNoReservaEnRegimen)
{
    struct Caso { int canales; int preparado; int bloque; };
    const Caso casos[] = { { 2, 512, 512 }, { 2, 512, 64 }, { 2, 256, 2000 }, { 1, 128, 128 }, { 2, 64, 0 } };

    for (const auto& c : casos)
    {
        Procesador p;
        preparar (p, 48000.0, c.preparado, c.canales);
        auto senal = seno (c.canales, std::max (1, c.bloque), 100.0, 48000.0, 0.8f);
        juce::AudioBuffer<float> bloque (senal.getArrayOfWritePointers(), c.canales, 0, c.bloque);
        juce::MidiBuffer midi;
        p.processBlock (bloque, midi);  // first call: settles whatever the framework sets up lazily

        // The counter must see an allocation when there is one.
        contando = true;
        asignaciones = 0;
        delete new int (1);
        EXPECT_EQ (asignaciones, 1);

        asignaciones = 0;
        for (int vuelta = 0; vuelta < 50; ++vuelta)
        {
            fijar (p, Parametro::drive, (float) (vuelta % 30));  // ramps restarting keep it honest
            p.processBlock (bloque, midi);
        }
        contando = false;

        EXPECT_EQ (asignaciones, 0) << c.canales << " channel(s), prepared for " << c.preparado << ", block of " << c.bloque;
    }
}
