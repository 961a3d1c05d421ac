#include "Ayudas.h"
#include "BloquesEstado.h"
#include "Plataforma.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>

using namespace pruebas;
using bloques::bloqueEstado;
using bloques::documento;

namespace
{
    // The six values in the table's order.
    std::array<float, numParametros> valores (Procesador& p)
    {
        // Slots are indexed by the parameter's enum value, not by loop position. The rules test
        // later labels slot i with row i of the table, so the enum and the table must keep the
        // same order.
        std::array<float, numParametros> v {};
        for (const auto& d : tablaParametros)
            v[(size_t) d.parametro] = leer (p, d.parametro);
        return v;
    }

    // Takes the values in the layout valores returns, so an array read from one processor can be
    // applied to another.
    void fijarTodos (Procesador& p, const std::array<float, numParametros>& v)
    {
        for (const auto& d : tablaParametros)
            fijar (p, d.parametro, v[(size_t) d.parametro]);
    }

    // Returns the exact bytes a host would store, framing included, so two results can be compared
    // byte for byte.
    juce::MemoryBlock guardar (Procesador& p)
    {
        juce::MemoryBlock bloque;
        p.getStateInformation (bloque);
        return bloque;
    }

    // In order: drive, caracter, mezcla, salida, compensar, techo. Each value differs from its
    // default (12, 55, 100, 0, 1, 1), so a parameter wrongly reset shows up. Some tests compare
    // these with ==, so a replacement must survive being set and read back without any rounding.
    const std::array<float, 6> otros { 3.3f, 20.0f, 40.0f, -6.5f, 0.0f, 0.0f };
}

// Pins the byte format and the defaults together. Changing a default, an id or the text form of a
// number breaks this test, and with it the match with blocks hosts have already stored.
TEST (Estado, BloqueDeUnaInstanciaNueva)
{
    Procesador p;
    const auto bloque = guardar (p);
    const auto* bytes = static_cast<const uint8_t*> (bloque.getData());
    const auto tamano = bloque.getSize();

    // Stops here on a short block: the subtractions of 9 below are unsigned and would wrap round
    // to a huge length.
    ASSERT_GT (tamano, 9u);
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    // The frame is 4 magic bytes, 4 length bytes, the text and one zero byte, so the field is the
    // block size minus 9. A text of 300 bytes makes a block of 309 and a field of 300.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (uint32_t) (tamano - 9));
    EXPECT_EQ (bytes[tamano - 1], 0);

    // The second argument limits characters, not bytes; the two agree because the expected text is
    // plain ASCII.
    const juce::String texto (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (bytes + 8)), tamano - 9);
    EXPECT_FALSE (texto.containsAnyOf ("\r\n"));
    // The children come in alphabetical order of id, not in the table's order, and whole numbers
    // keep their ".0".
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
    // Read back from the processor instead of reusing the constants, so the comparison is with
    // what was really in force when the block was saved.
    const auto esperados = valores (p);

    // All six values differ from the saved ones, so a parameter the restore skipped would be
    // noticed.
    fijarTodos (p, { 25.0f, 90.0f, 10.0f, 11.0f, 1.0f, 1.0f });
    p.setStateInformation (guardado.getData(), (int) guardado.getSize());
    EXPECT_EQ (valores (p), esperados);

    // A second restore into an instance still at its defaults shows that the block alone is
    // enough, whatever was set before.
    Procesador nuevo;
    nuevo.setStateInformation (guardado.getData(), (int) guardado.getSize());
    EXPECT_EQ (valores (nuevo), esperados);
}

// A host whose locale writes decimal commas (Qt hosts set the user's locale) saves the
// values with a decimal point and restores every one of them, fractions included.
TEST (Estado, IdaYVueltaEnUnLocaleConComaDecimal)
{
    // The fractions in drive and salida matter here: a reader that stopped at the decimal mark
    // would turn 12.5 into 12.
    const std::array<float, numParametros> fijados { 12.5f, 33.0f, 67.0f, -3.7f, 0.0f, 0.0f };

    for (const auto* nombre : plataforma::localesConComaDecimal())
    {
        // Declared ahead of both processors, so construction, saving and restoring all happen
        // after the locale is set.
        plataforma::LocaleDelProceso locale (nombre);
        // A missing locale fails the test instead of skipping it, so the machine running it must
        // have each one listed.
        ASSERT_TRUE (locale.aplicado) << "locale " << nombre << " is not available";
        ASSERT_TRUE (locale.conComaDecimal()) << nombre;

        Procesador p;
        fijarTodos (p, fijados);
        const auto guardado = guardar (p);
        const auto texto = juce::String::fromUTF8 (static_cast<const char*> (guardado.getData()) + 8,
                                                   (int) guardado.getSize() - 9);
        EXPECT_TRUE (texto.contains ("id=\"drive\" value=\"12.5\"")) << nombre << ": " << texto;
        // Nothing else in the document contains a comma, so one found here can only come from a
        // number.
        EXPECT_FALSE (texto.containsChar (',')) << nombre << ": " << texto;

        Procesador nuevo;
        nuevo.setStateInformation (guardado.getData(), (int) guardado.getSize());
        EXPECT_EQ (valores (nuevo), valores (p)) << nombre;
        EXPECT_EQ (leer (nuevo, Parametro::drive), 12.5f) << nombre;
    }
}

TEST (Estado, ReglasDeRestauracion)
{
    struct Caso
    {
        const char* nombre;
        juce::MemoryBlock bloque;
        std::array<float, 6> esperados;
        // Cases that give only three initialisers start from these values; those that need techo
        // at 1 pass their own fourth one.
        std::array<float, 6> base { 3.3f, 20.0f, 40.0f, -6.5f, 0.0f, 0.0f };
    };

    // techo at 0 is not its default (1), so a parameter put back to its default shows.
    const std::array<float, 6> base { 3.3f, 20.0f, 40.0f, -6.5f, 0.0f, 0.0f };
    // ... and at 1 here, so an unreadable value read as 0 shows.
    const std::array<float, 6> baseConTecho { 3.3f, 20.0f, 40.0f, -6.5f, 0.0f, 1.0f };
    // Drive is 99 on purpose: the expected 30 shows that an out-of-range number is clamped to the
    // top of the range, not refused.
    const auto hijosCompletos = juce::String ("<PARAM id=\"drive\" value=\"99\"/><PARAM id=\"caracter\" value=\"10\"/>"
                                              "<PARAM id=\"mezcla\" value=\"70\"/><PARAM id=\"salida\" value=\"1.5\"/>"
                                              "<PARAM id=\"compensar\" value=\"1\"/><PARAM id=\"techo\" value=\"1\"/>");
    const auto documentoDe = [] (const char* hijos) { return bloqueEstado (documento ("BRASKO808", hijos)); };
    // An absent child keeps the current value, whereas a child without a value attribute returns
    // to the default, so mezcla goes from 40 to 100. Text that is no finite number keeps the
    // current value, but 1e39 is a number, merely too large for a float, so salida clamps to 12.
    // With a repeated id the last child decides: "2" followed by "nan" leaves salida at -6.5, not
    // 2.
    const Caso casos[] = {
        { "lower-case root", bloqueEstado (documento ("brasko808", hijosCompletos)), { 30.0f, 10.0f, 70.0f, 1.5f, 1.0f, 1.0f } },
        { "length field larger than the data", bloqueEstado (documento ("BRASKO808", hijosCompletos), 100000), { 30.0f, 10.0f, 70.0f, 1.5f, 1.0f, 1.0f } },
        { "drive 7.26 snaps to 7.3", documentoDe ("<PARAM id=\"drive\" value=\"7.26\"/>"), { 7.3f, 20.0f, 40.0f, -6.5f, 0.0f, 0.0f } },
        { "padded number", documentoDe ("<PARAM id=\"drive\" value=\" 12.5 \"/>"), { 12.5f, 20.0f, 40.0f, -6.5f, 0.0f, 0.0f } },
        { "no techo child, an unknown id", documentoDe ("<PARAM id=\"drive\" value=\"5\"/><PARAM id=\"otro\" value=\"5\"/>"), { 5.0f, 20.0f, 40.0f, -6.5f, 0.0f, 0.0f } },
        { "no value attribute: back to the default", documentoDe ("<PARAM id=\"mezcla\"/>"), { 3.3f, 20.0f, 100.0f, -6.5f, 0.0f, 0.0f } },
        { "non-numeric values keep the current value",
          documentoDe ("<PARAM id=\"drive\" value=\"nan\"/><PARAM id=\"caracter\" value=\"inf\"/><PARAM id=\"mezcla\" value=\"-inf\"/>"
                       "<PARAM id=\"salida\" value=\"1e39\"/><PARAM id=\"techo\" value=\"abc\"/><PARAM id=\"compensar\" value=\"\"/>"),
          { 3.3f, 20.0f, 40.0f, 12.0f, 0.0f, 1.0f }, baseConTecho },
        { "a number with text after it is not a number", documentoDe ("<PARAM id=\"drive\" value=\"12,5\"/><PARAM id=\"techo\" value=\"0 dB\"/>"),
          { 3.3f, 20.0f, 40.0f, -6.5f, 0.0f, 1.0f }, baseConTecho },
        { "repeated id, the last one not a number", documentoDe ("<PARAM id=\"salida\" value=\"2\"/><PARAM id=\"salida\" value=\"nan\"/>"),
          { 3.3f, 20.0f, 40.0f, -6.5f, 0.0f, 0.0f } },
        { "unknown id changes nothing", documentoDe ("<PARAM id=\"volumen\" value=\"3\"/>"), base },
    };

    for (const auto& c : casos)
    {
        Procesador p;
        fijarTodos (p, c.base);
        p.setStateInformation (c.bloque.getData(), (int) c.bloque.getSize());
        const auto v = valores (p);

        // The small tolerance allows for rounding when a value is snapped to its step, as with
        // 7.26 becoming 7.3.
        for (size_t i = 0; i < v.size(); ++i)
            EXPECT_NEAR (v[i], c.esperados[i], 1.0e-5f) << c.nombre << ": " << tablaParametros[i].id;
    }
}

// Whatever letter case a restored document used, every later save writes our own root.
TEST (Estado, LaRaizGuardadaEsSiempreLaNuestra)
{
    Procesador p;
    const auto minusculas = bloqueEstado (documento ("brasko808", "<PARAM id=\"drive\" value=\"21\"/>"));
    p.setStateInformation (minusculas.getData(), (int) minusculas.getSize());
    // Proves the lower-case document was accepted. Had it been ignored, the root would still be
    // ours and the checks below would pass without testing anything.
    ASSERT_FLOAT_EQ (leer (p, Parametro::drive), 21.0f);

    const auto guardado = guardar (p);
    auto xml = juce::AudioProcessor::getXmlFromBinary (guardado.getData(), (int) guardado.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "BRASKO808");
    // The live tree is checked as well as the saved text, since its type must not take over the
    // restored spelling.
    EXPECT_EQ (p.parametros.state.getType().toString(), "BRASKO808");
}

namespace
{
    // The framework's framing around bytes as they are, UTF-8 or not.
    juce::MemoryBlock bloqueCrudo (const std::string& texto)
    {
        // The stream writes integers in little-endian order, so this constant becomes the bytes 56
        // 43 32 21 that the first test expects.
        juce::MemoryOutputStream salida;
        salida.writeInt (0x21324356);
        salida.writeInt ((int) texto.size() + 1);
        salida.write (texto.data(), texto.size());
        salida.writeByte (0);
        return salida.getMemoryBlock();
    }
}

TEST (Estado, EntradasMalasNoCambianNada)
{
    const auto valido = bloqueEstado (documento ("BRASKO808", "<PARAM id=\"drive\" value=\"1\"/>"));
    auto magiaMala = valido;
    static_cast<char*> (magiaMala.getData())[0] = 'X';
    const auto dosHijos = bloqueEstado (documento ("BRASKO808", "<PARAM id=\"drive\" value=\"1\"/><PARAM id=\"salida\" value=\"2\"/>"));
    auto longitudNegativa = valido;
    static_cast<uint8_t*> (longitudNegativa.getData())[7] = 0x80;

    constexpr int todo = std::numeric_limits<int>::min();
    struct Caso { const char* nombre; juce::MemoryBlock bloque; int tamano; };
    const Caso casos[] = {
        { "empty", {}, 0 },
        { "eight bytes", juce::MemoryBlock (valido.getData(), 8), 8 },
        { "wrong magic", magiaMala, (int) magiaMala.getSize() },
        { "zero length field", bloqueEstado (documento ("BRASKO808", ""), 0), todo },
        { "top bit set in the length field", longitudNegativa, (int) longitudNegativa.getSize() },
        { "not XML", bloqueEstado ("esto no es xml <<<"), todo },
        { "malformed XML", bloqueEstado ("<BRASKO808><PARAM id=\"drive\" value=\"1\"></BRASKO808>"), todo },
        { "another root", bloqueEstado (documento ("OTRO", "<PARAM id=\"drive\" value=\"1\"/>")), todo },
        // The framework's parser (7.0.5) never returns from this one: a processing
        // instruction inside an element, then text (found by fuzzing).
        { "processing instruction in content", bloqueEstado (documento ("BRASKO808", "<PARAM id=\"drive\" value=\"1\"/><?x y?>z")), todo },
        // ... and the same with the declaration itself inside an element, the only one in
        // the text (found by fuzzing).
        { "the declaration inside an element", bloqueEstado ("<BRASKO808><PARAM id=\"drive\" value=\"1\"/>"
                                                             "<?xml version=\"1.0\"?>z</BRASKO808>"), todo },
        // Bytes that are not UTF-8 make the parser read past the text's end (found by fuzzing).
        { "not UTF-8", bloqueCrudo ("<?xml version=\"1.0\"?><BRASKO808><PARAM id=\"drive\" value=\"1\"/>"
                                    "\xff\xff\xff\xff\xff\xff\xff</BRASKO808>"), todo },
        // ... and so do sequences the framework takes for UTF-8 that are not: an overlong
        // form (C1 B2 for "r"), a surrogate, a code point past U+10FFFF. The one in a tag
        // name was read as one character and saved as another, so the saved state did not
        // restore to itself (found by fuzzing).
        { "an overlong sequence", bloqueCrudo ("<?xml version=\"1.0\"?><BRASKO808><PARAM id=\"drive\" value=\"1\"/>"
                                               "<PAR\xc1\xb2 id=\"salida\" value=\"2\"/></BRASKO808>"), todo },
        { "a surrogate", bloqueCrudo ("<?xml version=\"1.0\"?><BRASKO808><PARAM id=\"drive\" value=\"1\"/>"
                                      "<PARAM id=\"salida\" value=\"2\" x=\"\xed\xa0\x80\"/></BRASKO808>"), todo },
        { "past U+10FFFF", bloqueCrudo ("<?xml version=\"1.0\"?><BRASKO808><PARAM id=\"drive\" value=\"1\"/>"
                                        "<PARAM id=\"salida\" value=\"2\" x=\"\xf4\x90\x80\x80\"/></BRASKO808>"), todo },
        // An attribute written twice in one element is not well-formed XML; the framework
        // keeps both and the tree then saved did not restore to itself (found by fuzzing).
        { "the id attribute twice", bloqueEstado (documento ("BRASKO808", "<PARAM id=\"drive\" id=\"compensar\" value=\"1.0\"/>")), todo },
        { "the value attribute twice", bloqueEstado (documento ("BRASKO808", "<PARAM id=\"drive\" value=\"3\" value=\"5\"/>")), todo },
        { "negative size", valido, -5 },
        // Shorter than its length field says: the framework's parser reads a root cut inside
        // its closing tag, or never closed, as whole (found by brasko-host check through the CLAP).
        { "cut inside the closing tag", valido, (int) valido.getSize() - 3 },
        { "cut after a child", dosHijos, (int) dosHijos.getSize() - 1 - (int) std::strlen ("<PARAM id=\"salida\" value=\"2\"/></BRASKO808>") },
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

namespace
{
    // Drops the 8 header bytes and the final zero, so the block must hold at least 9 bytes.
    juce::String textoDe (const juce::MemoryBlock& bloque)
    {
        return juce::String::fromUTF8 (static_cast<const char*> (bloque.getData()) + 8, (int) bloque.getSize() - 9);
    }
}

// Whatever document was restored, the state then saved restores to itself: saving it
// again gives the same bytes (a host that saves twice sees no change it did not make).
TEST (Estado, LoGuardadoTrasUnDocumentoRaroSeRestauraASiMismo)
{
    struct Caso { const char* nombre; const char* hijos; };
    const Caso casos[] = {
        { "the same child twice", "<PARAM id=\"salida\" value=\"2\"/><PARAM id=\"salida\" value=\"4\"/>" },
        { "a child of another type", "<OTRO id=\"drive\" value=\"3\"/>" },
        { "a grandchild", "<PARAM id=\"drive\" value=\"3\"><PARAM id=\"mezcla\" value=\"5\"/></PARAM>" },
    };

    for (const auto& c : casos)
    {
        Procesador p;
        fijarTodos (p, otros);
        const auto bloque = bloqueEstado (documento ("BRASKO808", c.hijos));
        p.setStateInformation (bloque.getData(), (int) bloque.getSize());
        // The reference is the first save, not the odd document: restoring may tidy that document,
        // but what is saved afterwards must be stable.
        const auto primero = guardar (p);
        const auto valoresPrimero = valores (p);

        Procesador otro;
        otro.setStateInformation (primero.getData(), (int) primero.getSize());
        EXPECT_EQ (valores (otro), valoresPrimero) << c.nombre;
        EXPECT_EQ (textoDe (guardar (otro)), textoDe (primero)) << c.nombre;
    }
}

// Truncated, mutated, random and half-valid blocks never crash, never produce a value
// outside a parameter's range, and change nothing unless the block is one of ours.
TEST (Estado, FuzzDeBloques)
{
    // The fixed seed repeats the same sequence on each run, so a round number in a failure message
    // can be found again.
    std::mt19937 azar (808);
    Procesador referencia;
    fijarTodos (referencia, otros);
    const auto valido = guardar (referencia);

    for (int vuelta = 0; vuelta < 3000; ++vuelta)
    {
        const auto bloque = bloques::fuzzear (valido, vuelta, azar);

        Procesador p;
        fijarTodos (p, otros);
        p.setStateInformation (bloque.getData(), (int) bloque.getSize());

        // A mutated block may still be a valid document of ours and rightly change values, so only
        // the others must leave them untouched.
        if (! bloques::esNuestro (bloque))
        {
            ASSERT_EQ (valores (p), otros) << "round " << vuelta;
        }

        // Runs whether or not the block was accepted, since a valid document may carry mutated
        // numbers.
        for (auto* parametro : p.getParameters())
        {
            auto* conRango = dynamic_cast<juce::RangedAudioParameter*> (parametro);
            // getValue is normalised to 0..1, so it is converted to the parameter's own units
            // before being compared with the limits of its range.
            const float plano = conRango->convertFrom0to1 (conRango->getValue());
            ASSERT_TRUE (std::isfinite (plano)) << "round " << vuelta;
            ASSERT_GE (plano, conRango->getNormalisableRange().start);
            ASSERT_LE (plano, conRango->getNormalisableRange().end);
        }
    }
}
