#pragma once

// A preset's bytes without the framework: the state block the processor writes for its six
// values, the framework's base-64 text of a block (how its LV2 client stores the state),
// and a VST3 preset file around a component state. The tests hold each against the
// framework's own output.

#include "plugin/Preajustes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace estadoPreajuste
{
    // The processor's parameter tree as the framework writes it, on one line: one PARAM per
    // parameter in the order of their IDs (the framework keeps them sorted), values as it
    // prints a whole number ("12.0").
    inline std::string documento (const Preajuste& p)
    {
        std::array<std::size_t, numParametros> orden {};

        for (std::size_t i = 0; i < numParametros; ++i)
            orden[i] = i;

        std::sort (orden.begin(), orden.end(), [] (std::size_t a, std::size_t b)
                   { return std::string_view (tablaParametros[a].id) < tablaParametros[b].id; });

        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <BRASKO808>";

        for (auto i : orden)
            xml += std::string ("<PARAM id=\"") + tablaParametros[i].id + "\" value=\""
                 + std::to_string ((long) p.valores[i]) + ".0\"/>";

        return xml + "</BRASKO808>";
    }

    inline void anadirEntero (std::string& destino, std::uint64_t valor, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            destino += (char) ((valor >> (8 * i)) & 0xff);
    }

    // The framework's binary framing of an XML document: "VC2!", the text's length, the
    // text and a zero.
    inline std::string bloque (const Preajuste& p)
    {
        const auto texto = documento (p);
        std::string resultado = "VC2!";
        anadirEntero (resultado, texto.size(), 4);
        return resultado + texto + '\0';
    }

    // The framework's own base-64: the byte count, a point, then six bits at a time taken
    // from the lowest bit of the first byte up, in its own alphabet.
    inline std::string base64DelMarco (const std::string& datos)
    {
        static constexpr char alfabeto[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
        const auto bits = datos.size() * 8;
        auto resultado = std::to_string (datos.size()) + ".";

        for (std::size_t inicio = 0; inicio < bits; inicio += 6)
        {
            unsigned valor = 0;

            for (unsigned b = 0; b < 6 && inicio + b < bits; ++b)
                valor |= (((unsigned char) datos[(inicio + b) / 8] >> ((inicio + b) % 8)) & 1u) << b;

            resultado += alfabeto[valor];
        }

        return resultado;
    }

    // A VST3 preset file: its header (magic, version 1, the class ID in 32 ASCII digits, the
    // chunk list's offset), the component state, and a chunk list naming that one chunk.
    inline std::string archivoVst3 (const std::string& claseVst3, const std::string& estadoComponente)
    {
        constexpr std::uint64_t cabecera = 4 + 4 + 32 + 8;
        std::string archivo = "VST3";
        anadirEntero (archivo, 1, 4);
        archivo += claseVst3;
        anadirEntero (archivo, cabecera + estadoComponente.size(), 8);
        archivo += estadoComponente;
        archivo += "List";
        anadirEntero (archivo, 1, 4);
        archivo += "Comp";
        anadirEntero (archivo, cabecera, 8);
        anadirEntero (archivo, estadoComponente.size(), 8);
        return archivo;
    }
}
