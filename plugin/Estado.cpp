#include "common/Numero.h"
#include "plugin/Procesador.h"

#include <algorithm>
#include <iterator>

void Procesador::getStateInformation (juce::MemoryBlock& destData)
{
    const auto estado = parametros.copyState();

    if (auto xml = estado.createXml())
        copyXmlToBinary (*xml, destData);
}

namespace
{
    // The framework reads any text as a number ("abc" is 0, "nan" is NaN). Only a whole,
    // finite number is a stored value, read the same in every process locale.
    bool esNumero (const juce::var& valor)
    {
        return numero::leer (valor.toString().toStdString()).has_value();
    }

    // A parameter the document leaves out: the framework (7.0.5) keeps its current value
    // but appends a child for it with no value, so the next save would store that child
    // without a value and restoring that save would reset the parameter to its default.
    // It is added here with the current value instead. A value that is not a number
    // ("nan", "inf", "abc") would reach the parameter as NaN or 0; it is replaced by the
    // current value, in every child with that ID (the framework takes the last one).
    void completarConValoresActuales (juce::ValueTree& arbol, juce::AudioProcessorValueTreeState& parametros,
                                      const juce::Array<juce::AudioProcessorParameter*>& lista)
    {
        static const juce::Identifier id ("id"), value ("value");

        for (auto* parametro : lista)
        {
            auto* conId = dynamic_cast<juce::RangedAudioParameter*> (parametro);
            if (conId == nullptr)
                continue;

            const float actual = parametros.getRawParameterValue (conId->paramID)->load();
            bool encontrado = false;

            for (auto hijo : arbol)
            {
                if (hijo.getProperty (id).toString() != conId->paramID)
                    continue;

                encontrado = true;
                if (hijo.hasProperty (value) && ! esNumero (hijo.getProperty (value)))
                    hijo.setProperty (value, actual, nullptr);
            }

            if (! encontrado)
            {
                juce::ValueTree hijo ("PARAM");
                hijo.setProperty (id, conId->paramID, nullptr);
                hijo.setProperty (value, actual, nullptr);
                arbol.appendChild (hijo, nullptr);
            }
        }
    }
}

namespace
{
    // The framework's XML parser (7.0.5) never returns from a processing instruction
    // ("<?...?>") inside an element when text follows it: it skips the instruction as
    // white space, finds no tag, steps back to read text, and stops at the instruction's
    // "<" again. A saved state holds one instruction only, the declaration at the very
    // start of its text (after the block's 8 bytes of framing); a block with one anywhere
    // else is not ours.
    bool conInstruccionesInternas (const void* datos, int tamano)
    {
        const auto* inicio = static_cast<const char*> (datos);
        const auto* fin = inicio + juce::jmax (0, tamano);
        const auto* texto = inicio + juce::jmin (8, juce::jmax (0, tamano));
        const char marca[] = { '<', '?' };
        const auto* primera = std::search (texto, fin, std::begin (marca), std::end (marca));

        if (primera == fin)
            return false;

        return primera != texto || std::search (primera + 2, fin, std::begin (marca), std::end (marca)) != fin;
    }

    // Well-formed UTF-8 as Unicode defines it: each lead byte with the range its second
    // byte must fall in, which rules out overlong forms, surrogates and code points past
    // U+10FFFF; any further bytes are plain continuation bytes.
    bool esUtf8 (const unsigned char* texto, int n) noexcept
    {
        struct Inicio { unsigned char desde, hasta; int largo; unsigned char segundoDesde, segundoHasta; };
        static constexpr Inicio inicios[] = {
            { 0xc2, 0xdf, 2, 0x80, 0xbf }, { 0xe0, 0xe0, 3, 0xa0, 0xbf }, { 0xe1, 0xec, 3, 0x80, 0xbf },
            { 0xed, 0xed, 3, 0x80, 0x9f }, { 0xee, 0xef, 3, 0x80, 0xbf }, { 0xf0, 0xf0, 4, 0x90, 0xbf },
            { 0xf1, 0xf3, 4, 0x80, 0xbf }, { 0xf4, 0xf4, 4, 0x80, 0x8f },
        };

        for (int i = 0; i < n;)
        {
            if (texto[i] < 0x80)
            {
                ++i;
                continue;
            }

            const auto* inicio = std::find_if (std::begin (inicios), std::end (inicios),
                                               [c = texto[i]] (const Inicio& v) { return c >= v.desde && c <= v.hasta; });
            if (inicio == std::end (inicios) || n - i < inicio->largo
                || texto[i + 1] < inicio->segundoDesde || texto[i + 1] > inicio->segundoHasta)
                return false;

            for (int k = 2; k < inicio->largo; ++k)
                if ((texto[i + k] & 0xc0) != 0x80)
                    return false;

            i += inicio->largo;
        }

        return true;
    }

    // The parser steps over a character by its first byte's length, past the text's end
    // when the byte is not UTF-8 (a read out of bounds), and the framework's own check lets
    // overlong forms and surrogates through, which it then reads as other characters than
    // it writes back. The text we write is UTF-8: a block whose text is not is not ours.
    // The block is the framework's binary wrapping: four magic bytes, the text's length,
    // the text.
    bool conTextoInvalido (const void* datos, int tamano)
    {
        if (tamano <= 8)
            return false;

        const auto longitud = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (datos, 4));
        const auto* texto = static_cast<const unsigned char*> (datos) + 8;
        return longitud > 0 && ! esUtf8 (texto, juce::jmin (tamano - 8, longitud));
    }

    // An attribute written twice in one element makes the document not well-formed XML.
    // The framework's parser keeps both, and the tree built from them does not save as it
    // reads: such a block is not ours.
    bool conAtributosRepetidos (const juce::XmlElement& elemento)
    {
        for (int i = 0; i < elemento.getNumAttributes(); ++i)
            for (int j = i + 1; j < elemento.getNumAttributes(); ++j)
                if (elemento.getAttributeName (i) == elemento.getAttributeName (j))
                    return true;

        for (auto* hijo : elemento.getChildIterator())
            if (conAtributosRepetidos (*hijo))
                return true;

        return false;
    }
}

void Procesador::setStateInformation (const void* data, int sizeInBytes)
{
    restaurarEstado (data, sizeInBytes);
}

// A block that is not ours (wrong magic, empty, not XML, another root) changes nothing.
// The root is matched in any letter case but the tree always keeps our own spelling, so
// every later save writes it.
bool Procesador::restaurarEstado (const void* data, int sizeInBytes)
{
    if (data == nullptr || conInstruccionesInternas (data, sizeInBytes) || conTextoInvalido (data, sizeInBytes))
        return false;

    auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (tipoEstado) || conAtributosRepetidos (*xml))
        return false;

    xml->setTagName (tipoEstado);
    auto arbol = juce::ValueTree::fromXml (*xml);
    completarConValoresActuales (arbol, parametros, getParameters());
    parametros.replaceState (arbol);
    return true;
}
