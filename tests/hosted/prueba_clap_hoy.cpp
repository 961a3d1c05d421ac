// The built CLAP against what today's CLAP (1.1.0, the framework wrapper) did, recorded in
// tests/clap/hoy: hosts' sessions hold its automation, so each ID must move the same
// parameter of the processor to the same value through the new one, as its saved state
// shows. (What it describes of itself and its saved state are checked by the plug-in's own
// tests, tests/clap/prueba_clap.cpp, and by brasko-host check's report, tests/clap/report.py.)
#include "AyudasModulo.h"
#include "SujetoClap.h"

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

// Each of today's IDs, automated in a process call, moves the same parameter to the same
// value, one ID after another on one instance.
TEST_F (ClapComoHoy, LaAutomatizacion)
{
    Clap c;
    ASSERT_TRUE (c.s != nullptr && c.s->valido());
    ASSERT_TRUE (c.s->activar (48000.0, 1, 512));
    anfitrion::SujetoClap::Audio audio (512);
    auto antes = c.guardados();

    for (const auto& f : filas ("automatizacion.txt"))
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
