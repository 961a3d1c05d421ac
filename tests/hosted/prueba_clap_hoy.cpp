// The built CLAP against what today's CLAP (1.1.0, the framework wrapper) did, recorded in
// tests/clap/fixtures: hosts' sessions hold its parameter IDs, its automation and its
// saved states, so each must keep working through the new one.
#include "AyudasModulo.h"
#include "SujetoClap.h"

#include <cmath>
#include <map>

namespace
{
    using ClapComoHoy = ::testing::Test;

    juce::File fijo (const char* nombre) { return juce::File (BRASKO_CLAP_FIJOS).getChildFile (nombre); }

    // A fixture's rows, split at '|', comments left out.
    std::vector<juce::StringArray> filas (const char* nombre)
    {
        std::vector<juce::StringArray> lista;
        juce::StringArray lineas;
        fijo (nombre).readLines (lineas);

        for (const auto& linea : lineas)
            if (linea.isNotEmpty() && ! linea.startsWithChar ('#'))
                lista.push_back (juce::StringArray::fromTokens (linea, "|", ""));

        return lista;
    }

    struct Clap
    {
        anfitrion::SujetoClap::Registro registro;
        std::unique_ptr<anfitrion::SujetoClap> s;

        Clap()
        {
            juce::String error;
            auto biblioteca = anfitrion::BibliotecaClap::abrir (ayudas::rutaClap(), error);
            EXPECT_NE (biblioteca, nullptr) << error;

            if (biblioteca != nullptr)
                s = std::make_unique<anfitrion::SujetoClap> (biblioteca, registro);
        }

        ~Clap()
        {
            s.reset();
            EXPECT_TRUE (registro.malUsos.isEmpty()) << registro.malUsos.joinIntoString ("; ");
            EXPECT_TRUE (registro.errores.isEmpty()) << registro.errores.joinIntoString ("; ");
        }

        juce::String texto (clap_id id, double valor) const
        {
            char t[256] {};
            return s->params->value_to_text (s->plugin, id, valor, t, sizeof t) ? juce::String::fromUTF8 (t) : "(none)";
        }

        // The saved values by parameter string ID, as the state's XML holds them.
        std::map<juce::String, juce::String> guardados() const
        {
            const auto bloque = s->guardar();
            std::map<juce::String, juce::String> v;

            if (auto xml = juce::AudioProcessor::getXmlFromBinary (bloque.getData(), (int) bloque.getSize()))
                for (auto* p : xml->getChildIterator())
                    v[p->getStringAttribute ("id")] = p->getStringAttribute ("value");

            return v;
        }
    };

    double numero (const juce::String& texto) { return texto.getDoubleValue(); }
}

// The parameters in the same order with the same IDs, names, flags, ranges, defaults and
// texts at the ends.
TEST_F (ClapComoHoy, LosParametros)
{
    Clap c;
    ASSERT_TRUE (c.s != nullptr && c.s->valido());
    const auto infos = c.s->infos();
    const auto hoy = filas ("parameters-1.1.0.txt");
    ASSERT_EQ (infos.size(), hoy.size());

    for (size_t i = 0; i < hoy.size(); ++i)
    {
        const auto& f = hoy[i];
        const auto& info = infos[i];
        SCOPED_TRACE (f[2]);

        EXPECT_EQ (juce::String (info.id), f[1]);
        EXPECT_EQ (juce::String (info.name), f[2]);
        EXPECT_EQ ("0x" + juce::String::toHexString ((int) info.flags), f[3]);
        EXPECT_EQ (info.min_value, numero (f[4]));
        EXPECT_EQ (info.max_value, numero (f[5]));
        EXPECT_EQ (info.default_value, numero (f[6]));
        EXPECT_EQ (c.texto (info.id, info.min_value), f[7]);
        EXPECT_EQ (c.texto (info.id, info.default_value), f[8]);
        EXPECT_EQ (c.texto (info.id, info.max_value), f[9]);
    }
}

// value_to_text across each range and text_to_value on what hosts and users type.
TEST_F (ClapComoHoy, LosTextos)
{
    Clap c;
    ASSERT_TRUE (c.s != nullptr && c.s->valido());

    for (const auto& f : filas ("value-to-text-1.1.0.txt"))
        EXPECT_EQ (c.texto ((clap_id) f[0].getLargeIntValue(), numero (f[1])), f[2]) << f[0] << " at " << f[1];

    for (const auto& f : filas ("text-to-value-1.1.0.txt"))
    {
        double v = 0.0;
        const bool leido = c.s->params->text_to_value (c.s->plugin, (clap_id) f[0].getLargeIntValue(), f[1].toRawUTF8(), &v);
        SCOPED_TRACE (f[0] + " \"" + f[1] + "\"");

        if (f[2] == "refused")
            EXPECT_FALSE (leido);
        else
        {
            EXPECT_TRUE (leido);
            EXPECT_NEAR (v, numero (f[2]), 1.0e-6);
        }
    }
}

// Each of today's IDs, automated in a process call, moves the same parameter to the same
// value, one ID after another on one instance.
TEST_F (ClapComoHoy, LaAutomatizacion)
{
    Clap c;
    ASSERT_TRUE (c.s != nullptr && c.s->valido());
    ASSERT_TRUE (c.s->activar (48000.0, 1, 512));
    anfitrion::SujetoClap::Audio audio (512);
    auto antes = c.guardados();

    for (const auto& f : filas ("automation-1.1.0.txt"))
    {
        const auto id = (clap_id) f[0].getLargeIntValue();
        SCOPED_TRACE (f[0]);
        anfitrion::EventosDeEntrada eventos;
        eventos.anadirValor (id, nullptr, numero (f[1]), 100);
        ASSERT_TRUE (c.s->enAudio ([&] { c.s->procesar (audio, 512, eventos); }));

        EXPECT_NEAR (c.s->valor (id).value_or (-1000.0), numero (f[2]), 1.0e-6);
        const auto despues = c.guardados();

        for (const auto& [parametro, valor] : despues)
            if (parametro == f[3])
                EXPECT_EQ (valor, f[4]) << parametro;
            else
                EXPECT_EQ (valor, antes[parametro]) << parametro << " moved too";

        antes = despues;
    }
}

// A state today's CLAP saved restores its six values, and is saved again byte for byte.
TEST_F (ClapComoHoy, ElEstadoGuardadoHoy)
{
    Clap c;
    ASSERT_TRUE (c.s != nullptr && c.s->valido());
    juce::MemoryBlock hoy;
    ASSERT_TRUE (fijo ("state-1.1.0.bin").loadFileAsData (hoy));
    ASSERT_TRUE (c.s->cargar (hoy.getData(), hoy.getSize()));

    const std::map<juce::String, double> esperados {
        { "Drive", 20.5 }, { "Caracter", 33.0 }, { "Mezcla", 67.0 }, { "Salida", -3.69999885559082 },
        { "Compensar volumen", 0.0 }, { "Techo 0 dB", 0.0 }, { "Bypass", 0.0 },
    };

    for (const auto& info : c.s->infos())
        EXPECT_NEAR (c.s->valor (info.id).value_or (-1000.0), esperados.at (info.name), 1.0e-6) << info.name;

    EXPECT_TRUE (c.s->guardar() == hoy);
}
