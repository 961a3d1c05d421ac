#include "Ayudas.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

using namespace pruebas;

namespace
{
    const char* const ids[] = { "drive", "caracter", "mezcla", "salida", "compensar", "techo" };

    std::array<float, 6> valores (Procesador& p)
    {
        std::array<float, 6> v {};
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = leer (p, ids[i]);
        return v;
    }

    void fijarTodos (Procesador& p, const std::array<float, 6>& v)
    {
        for (size_t i = 0; i < v.size(); ++i)
            fijar (p, ids[i], v[i]);
    }

    juce::MemoryBlock guardar (Procesador& p)
    {
        juce::MemoryBlock bloque;
        p.getStateInformation (bloque);
        return bloque;
    }

    // A block with the magic, a length field and the text, built by hand.
    juce::MemoryBlock bloqueCon (const juce::String& texto, int campoLongitud = -1, bool ceroFinal = true)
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

    juce::String documento (const juce::String& raiz, const juce::String& hijos)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + raiz + ">" + hijos + "</" + raiz + ">";
    }

    const std::array<float, 6> otros { 3.3f, 20.0f, 40.0f, -6.5f, 0.0f, 0.0f };
}

TEST (Estado, BloqueDeUnaInstanciaNueva)
{
    Procesador p;
    const auto bloque = guardar (p);
    const auto* bytes = static_cast<const uint8_t*> (bloque.getData());
    const auto tamano = bloque.getSize();

    ASSERT_GT (tamano, 9u);
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (uint32_t) (tamano - 9));
    EXPECT_EQ (bytes[tamano - 1], 0);

    const juce::String texto (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (bytes + 8)), tamano - 9);
    EXPECT_FALSE (texto.containsAnyOf ("\r\n"));
    EXPECT_EQ (texto,
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <BRASKO808>"
               "<PARAM id=\"caracter\" value=\"55.0\"/><PARAM id=\"compensar\" value=\"1.0\"/>"
               "<PARAM id=\"drive\" value=\"12.0\"/><PARAM id=\"mezcla\" value=\"100.0\"/>"
               "<PARAM id=\"salida\" value=\"0.0\"/><PARAM id=\"techo\" value=\"1.0\"/></BRASKO808>");
}

TEST (Estado, IdaYVueltaDevuelveLosValoresGuardados)
{
    Procesador p;
    fijarTodos (p, otros);
    const auto guardado = guardar (p);
    const auto esperados = valores (p);

    fijarTodos (p, { 25.0f, 90.0f, 10.0f, 11.0f, 1.0f, 1.0f });
    p.setStateInformation (guardado.getData(), (int) guardado.getSize());
    EXPECT_EQ (valores (p), esperados);

    Procesador nuevo;
    nuevo.setStateInformation (guardado.getData(), (int) guardado.getSize());
    EXPECT_EQ (valores (nuevo), esperados);
}

TEST (Estado, ReglasDeRestauracion)
{
    struct Caso
    {
        const char* nombre;
        juce::MemoryBlock bloque;
        std::array<float, 6> esperados;
    };

    const auto base = std::array<float, 6> { 3.3f, 20.0f, 40.0f, -6.5f, 0.0f, 0.0f };
    const auto hijosCompletos = juce::String ("<PARAM id=\"drive\" value=\"99\"/><PARAM id=\"caracter\" value=\"10\"/>"
                                              "<PARAM id=\"mezcla\" value=\"70\"/><PARAM id=\"salida\" value=\"1.5\"/>"
                                              "<PARAM id=\"compensar\" value=\"1\"/><PARAM id=\"techo\" value=\"1\"/>");
    const Caso casos[] = {
        { "raiz en minusculas", bloqueCon (documento ("brasko808", hijosCompletos)), { 30.0f, 10.0f, 70.0f, 1.5f, 1.0f, 1.0f } },
        { "longitud mayor que los datos", bloqueCon (documento ("BRASKO808", hijosCompletos), 100000), { 30.0f, 10.0f, 70.0f, 1.5f, 1.0f, 1.0f } },
        { "drive 7.26", bloqueCon (documento ("BRASKO808", "<PARAM id=\"drive\" value=\"7.26\"/>")), { 7.3f, 20.0f, 40.0f, -6.5f, 0.0f, 0.0f } },
        { "sin techo", bloqueCon (documento ("BRASKO808", "<PARAM id=\"drive\" value=\"5\"/><PARAM id=\"otro\" value=\"5\"/>")), { 5.0f, 20.0f, 40.0f, -6.5f, 0.0f, 0.0f } },
        { "sin atributo value vuelve al valor por defecto", bloqueCon (documento ("BRASKO808", "<PARAM id=\"mezcla\"/>")), { 3.3f, 20.0f, 100.0f, -6.5f, 0.0f, 0.0f } },
        { "valores no numericos", bloqueCon (documento ("BRASKO808", "<PARAM id=\"drive\" value=\"nan\"/><PARAM id=\"caracter\" value=\"inf\"/>"
                                                               "<PARAM id=\"mezcla\" value=\"-inf\"/><PARAM id=\"salida\" value=\"1e39\"/><PARAM id=\"techo\" value=\"abc\"/>")),
          { 3.3f, 20.0f, 40.0f, 12.0f, 0.0f, 0.0f } },
        { "id repetido, el ultimo no es un numero", bloqueCon (documento ("BRASKO808", "<PARAM id=\"salida\" value=\"2\"/><PARAM id=\"salida\" value=\"nan\"/>")),
          { 3.3f, 20.0f, 40.0f, -6.5f, 0.0f, 0.0f } },
        { "id desconocido no cambia nada", bloqueCon (documento ("BRASKO808", "<PARAM id=\"volumen\" value=\"3\"/>")), base },
    };

    for (const auto& c : casos)
    {
        Procesador p;
        fijarTodos (p, base);
        p.setStateInformation (c.bloque.getData(), (int) c.bloque.getSize());
        const auto v = valores (p);

        for (size_t i = 0; i < v.size(); ++i)
            EXPECT_NEAR (v[i], c.esperados[i], 1.0e-5f) << c.nombre << ": " << ids[i];
    }
}

TEST (Estado, EntradasMalasNoCambianNada)
{
    const auto valido = bloqueCon (documento ("BRASKO808", "<PARAM id=\"drive\" value=\"1\"/>"));
    auto magiaMala = valido;
    static_cast<char*> (magiaMala.getData())[0] = 'X';
    auto longitudNegativa = valido;
    static_cast<uint8_t*> (longitudNegativa.getData())[7] = 0x80;

    constexpr int todo = std::numeric_limits<int>::min();
    struct Caso { const char* nombre; juce::MemoryBlock bloque; int tamano; };
    const Caso casos[] = {
        { "vacio", {}, 0 },
        { "ocho bytes", juce::MemoryBlock (valido.getData(), 8), 8 },
        { "magia equivocada", magiaMala, (int) magiaMala.getSize() },
        { "longitud cero", bloqueCon (documento ("BRASKO808", ""), 0), todo },
        { "bit alto en la longitud", longitudNegativa, (int) longitudNegativa.getSize() },
        { "no es XML", bloqueCon ("esto no es xml <<<"), todo },
        { "XML mal formado", bloqueCon ("<BRASKO808><PARAM id=\"drive\" value=\"1\"></BRASKO808>"), todo },
        { "otra raiz", bloqueCon (documento ("OTRO", "<PARAM id=\"drive\" value=\"1\"/>")), todo },
        { "tamano negativo", valido, -5 },
    };

    for (const auto& c : casos)
    {
        Procesador p;
        fijarTodos (p, otros);
        const auto antes = guardar (p);
        p.setStateInformation (c.bloque.getData(), c.tamano != todo ? c.tamano : (int) c.bloque.getSize());
        EXPECT_EQ (valores (p), otros) << c.nombre;
        EXPECT_EQ (guardar (p), antes) << c.nombre << ": the tree itself must be untouched";
    }
}

// Truncated, mutated and random blocks never crash, never produce a value outside a
// parameter's range, and change nothing unless the block is one of ours.
TEST (Estado, FuzzDeBloques)
{
    std::mt19937 azar (808);
    Procesador referencia;
    const auto valido = guardar (referencia);

    for (int vuelta = 0; vuelta < 3000; ++vuelta)
    {
        juce::MemoryBlock bloque (valido);
        const int tipo = vuelta % 3;

        if (tipo == 0)
            bloque.setSize ((size_t) std::uniform_int_distribution<int> (0, (int) valido.getSize()) (azar));
        else if (tipo == 1)
            for (int k = std::uniform_int_distribution<int> (1, 6) (azar); --k >= 0;)
                static_cast<uint8_t*> (bloque.getData())[std::uniform_int_distribution<size_t> (0, bloque.getSize() - 1) (azar)]
                    ^= (uint8_t) (1u << std::uniform_int_distribution<int> (0, 7) (azar));
        else
        {
            bloque.setSize ((size_t) std::uniform_int_distribution<int> (0, 400) (azar));
            for (size_t i = 0; i < bloque.getSize(); ++i)
                static_cast<uint8_t*> (bloque.getData())[i] = (uint8_t) azar();
            if (bloque.getSize() >= 4 && vuelta % 2 == 0)
                bloque.copyFrom (valido.getData(), 0, 4);  // our magic with garbage after it
        }

        Procesador p;
        fijarTodos (p, otros);
        p.setStateInformation (bloque.getData(), (int) bloque.getSize());

        auto xml = juce::AudioProcessor::getXmlFromBinary (bloque.getData(), (int) bloque.getSize());
        const bool nuestro = xml != nullptr && xml->getTagName().equalsIgnoreCase ("BRASKO808");

        if (! nuestro)
            ASSERT_EQ (valores (p), otros) << "vuelta " << vuelta;

        for (auto* parametro : p.getParameters())
        {
            auto* conRango = dynamic_cast<juce::RangedAudioParameter*> (parametro);
            const float plano = conRango->convertFrom0to1 (conRango->getValue());
            ASSERT_TRUE (std::isfinite (plano)) << "vuelta " << vuelta;
            ASSERT_GE (plano, conRango->getNormalisableRange().start);
            ASSERT_LE (plano, conRango->getNormalisableRange().end);
        }
    }
}
