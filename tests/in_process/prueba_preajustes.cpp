// The presets' bytes, written by the build without the framework, against what the
// processor and the framework write themselves: the state block for the same six values,
// and the framework's base-64 text of it (the LV2 state string).
#include "Ayudas.h"
#include "plugin/EstadoPreajuste.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
    juce::MemoryBlock estadoDelProcesador (const Preajuste& preajuste)
    {
        Procesador procesador;

        for (const auto& d : tablaParametros)
            pruebas::fijar (procesador, d.parametro, preajuste.valores[(size_t) d.parametro]);

        juce::MemoryBlock estado;
        procesador.getStateInformation (estado);
        return estado;
    }

    TEST (Preajustes, ElBloqueEsElQueEscribeElProcesador)
    {
        for (const auto& preajuste : tablaPreajustes)
        {
            const auto propio = estadoPreajuste::bloque (preajuste);
            const auto delProcesador = estadoDelProcesador (preajuste);
            EXPECT_EQ (propio, std::string (static_cast<const char*> (delProcesador.getData()), delProcesador.getSize())) << preajuste.nombre;
        }
    }

    TEST (Preajustes, ElBase64EsElDelMarco)
    {
        // Lengths 0 to 7 cover every remainder of the six-bit groups; then a preset's block.
        std::vector<std::string> casos { "", "\x01", "\xff\x00", "abc", "\x80\x81\x82\x83", "hello", "\x7f\x00\x01\xfe\x10\x20",
                                         std::string ("\x00\xff\x00\xff\x00\xff\x00", 7) };
        casos.push_back (estadoPreajuste::bloque (tablaPreajustes[0]));

        for (const auto& datos : casos)
            EXPECT_EQ (juce::String (estadoPreajuste::base64DelMarco (datos)),
                       juce::MemoryBlock (datos.data(), datos.size()).toBase64Encoding()) << datos.size() << " bytes";
    }

    TEST (Preajustes, NombresYArchivosDistintos)
    {
        std::set<std::string> nombres, archivos;

        for (const auto& preajuste : tablaPreajustes)
        {
            EXPECT_TRUE (nombres.insert (preajuste.nombre).second) << preajuste.nombre;
            EXPECT_TRUE (archivos.insert (preajuste.archivo).second) << preajuste.archivo;
        }
    }
}
