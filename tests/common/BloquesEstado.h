#pragma once

// State blocks as a host hands them over: built by hand, and fuzzed. Shared by the
// in-process state tests and the stress suite that goes through the built plug-in.

#include <juce_audio_processors/juce_audio_processors.h>

#include "plugin/TablaParametros.h"

#include <random>
#include <vector>

namespace bloques
{
    // The framework's binary XML framing: magic "VC2!", a length field, the UTF-8 text and a
    // trailing zero. campoLongitud < 0 writes the text's real length.
    inline juce::MemoryBlock bloqueEstado (const juce::String& texto, int campoLongitud = -1, bool ceroFinal = true)
    {
        juce::MemoryOutputStream salida;
        salida.writeInt (0x21324356);
        const auto bytes = (int) texto.getNumBytesAsUTF8();
        salida.writeInt (campoLongitud >= 0 ? campoLongitud : bytes);
        salida.write (texto.toRawUTF8(), (size_t) bytes);

        if (ceroFinal)
            salida.writeByte (0);

        return salida.getMemoryBlock();
    }

    inline juce::String documento (const juce::String& raiz, const juce::String& hijos)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + raiz + ">" + hijos + "</" + raiz + ">";
    }

    // One fuzzed variant of a valid block, by round: truncated, bit-flipped, random bytes
    // (half of them behind our magic), or well-formed XML with wrong, missing, huge or
    // non-numeric attributes under a right, lower-case or foreign root.
    inline juce::MemoryBlock fuzzear (const juce::MemoryBlock& valido, int vuelta, std::mt19937& azar)
    {
        auto entero = [&] (int a, int b) { return std::uniform_int_distribution<int> (a, b) (azar); };
        const char* valores[] = { "nan", "inf", "-inf", "1e39", "-1e39", "abc", "", "12,5", "0x10", "99999999999" };
        std::vector<const char*> ids;
        for (const auto& d : tablaParametros)
            ids.push_back (d.id);
        ids.insert (ids.end(), { "otro", "" });
        juce::MemoryBlock bloque (valido);
        auto* bytes = static_cast<juce::uint8*> (bloque.getData());

        switch (vuelta % 5)
        {
            case 0:
                bloque.setSize ((size_t) entero (0, (int) valido.getSize()));
                break;

            case 1:
                for (int k = entero (1, 8); --k >= 0;)
                    bytes[entero (0, (int) bloque.getSize() - 1)] ^= (juce::uint8) (1 << entero (0, 7));
                break;

            case 2:
                bloque.setSize ((size_t) entero (0, 400));
                for (size_t i = 0; i < bloque.getSize(); ++i)
                    static_cast<juce::uint8*> (bloque.getData())[i] = (juce::uint8) azar();
                if (bloque.getSize() >= 4 && vuelta % 2 == 0)
                    bloque.copyFrom (valido.getData(), 0, 4);
                break;

            default:
            {
                juce::String hijos;

                for (int k = entero (0, 8); --k >= 0;)
                {
                    hijos << "<PARAM";
                    if (entero (0, 4) > 0)
                        hijos << " id=\"" << ids[(size_t) entero (0, (int) ids.size() - 1)] << "\"";
                    if (entero (0, 4) > 0)
                        hijos << " value=\"" << (entero (0, 1) ? juce::String (valores[entero (0, 9)])
                                                               : juce::String (std::uniform_real_distribution<double> (-1.0e6, 1.0e6) (azar)))
                              << "\"";
                    hijos << "/>";
                }

                const juce::String raiz = vuelta % 7 == 0 ? "OTRA" : (vuelta % 2 ? "BRASKO808" : "brasko808");
                bloque = bloqueEstado (documento (raiz, hijos));
                break;
            }
        }

        return bloque;
    }

    // Whether the plug-in is meant to take the block: our framing around XML whose root is
    // ours (in any letter case).
    inline bool esNuestro (const juce::MemoryBlock& bloque)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (bloque.getData(), (int) bloque.getSize());
        return xml != nullptr && xml->getTagName().equalsIgnoreCase ("BRASKO808");
    }
}
