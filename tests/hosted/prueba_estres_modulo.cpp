// The built module under a hostile host, through the VST3 interface: odd block sizes,
// sample-rate changes mid-stream, layout switches, automation from another thread,
// the window opened and closed while audio runs, and fuzzed state. Fixed seeds, so a
// failure replays. BRASKO_STRESS scales the amount of work (a fraction such as 0.1 for
// the sanitizer builds, or more than 1 for a long local run).
#include "Anfitrion.h"
#include "BloquesEstado.h"
#include "Estres.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <random>
#include <thread>

namespace
{
    struct Cifras
    {
        std::atomic<long> bloques { 0 }, muestras { 0 }, noFinitas { 0 }, sobreTecho { 0 }, estados { 0 };
    };

    Cifras cifras;

    // Prints the figures the README quotes, once every test has run.
    struct InformeFinal : ::testing::Environment
    {
        void TearDown() override
        {
            std::printf ("[ stress   ] %ld blocks (%ld samples) processed, %ld states fuzzed, "
                         "crashes 0, non-finite outputs %ld, samples over the ceiling %ld\n",
                         cifras.bloques.load(), cifras.muestras.load(), cifras.estados.load(),
                         cifras.noFinitas.load(), cifras.sobreTecho.load());
        }
    };

    const auto* const informe = ::testing::AddGlobalTestEnvironment (new InformeFinal);

    std::unique_ptr<juce::AudioPluginInstance> cargar()
    {
        juce::String error;
        auto instancia = anfitrion::cargarModulo (juce::File (BRASKO_VST3_RUTA), error);
        EXPECT_NE (instancia, nullptr) << error;
        return instancia;
    }

    void fijar (juce::AudioPluginInstance& instancia, const char* id, float normalizado)
    {
        auto* parametro = anfitrion::buscarParametro (instancia, id);
        ASSERT_NE (parametro, nullptr) << id;
        parametro->setValueNotifyingHost (normalizado);
    }

    // One block through the instance; returns whether the output broke a rule.
    void procesarBloque (juce::AudioPluginInstance& instancia, juce::AudioBuffer<float>& buffer, int n,
                         bool techo, std::mt19937& azar, double& fase)
    {
        const float nivel = std::uniform_real_distribution<float> (0.0f, 2.5f) (azar);
        for (int i = 0; i < n; ++i, fase += 0.021)
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                buffer.setSample (ch, i, nivel * (float) std::sin (fase * (ch + 1)));

        juce::AudioBuffer<float> bloque (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), 0, n);
        juce::MidiBuffer midi;
        instancia.processBlock (bloque, midi);

        for (int ch = 0; ch < bloque.getNumChannels(); ++ch)
            for (int i = 0; i < n; ++i)
            {
                const float x = bloque.getSample (ch, i);
                cifras.noFinitas += std::isfinite (x) ? 0 : 1;
                cifras.sobreTecho += (techo && std::abs (x) > 1.0f) ? 1 : 0;
            }

        ++cifras.bloques;
        cifras.muestras += n;
    }

    std::vector<int> tamanosDeBloque (int maximo, std::mt19937& azar)
    {
        std::vector<int> tamanos { 0, 1, 0, 1 };
        for (int primo : { 2, 3, 5, 7, 11, 13, 31, 61, 127, 257, 509, 1021, 2039, 4093 })
            if (primo <= maximo)
                tamanos.push_back (primo);
        for (int k = 0; k < 40; ++k)
            tamanos.push_back (std::uniform_int_distribution<int> (0, maximo) (azar));
        tamanos.push_back (maximo);
        return tamanos;
    }
}

// Odd block sizes, rates from 22.05 to 192 kHz with re-preparation mid-stream, mono
// and stereo in turn, the ceiling on and off, automation from a second thread.
TEST (EstresModulo, BloquesTasasDisposicionesYAutomatizacion)
{
    auto instancia = cargar();
    ASSERT_NE (instancia, nullptr);

    std::mt19937 azar (808);
    const double tasas[] = { 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
    const int maximos[] = { 1, 17, 64, 256, 512, 1024, 4096 };

    for (int corrida = 0; corrida < estres::cuantos (24); ++corrida)
    {
        const int canales = corrida % 2 == 0 ? 2 : 1;
        const int maximo = maximos[corrida % 7];
        const bool techo = corrida % 3 != 0;
        juce::String error;

        instancia->releaseResources();
        ASSERT_TRUE (anfitrion::preparar (*instancia, tasas[corrida % 8], maximo, canales, error)) << error;
        fijar (*instancia, idDe (Parametro::techo), techo ? 1.0f : 0.0f);
        fijar (*instancia, idDe (Parametro::salida), techo ? 1.0f : 0.5f);

        std::atomic<bool> parar { false };
        std::thread automatizacion ([&instancia, &parar]
        {
            std::mt19937 otro (99);
            const char* ids[] = { idDe (Parametro::drive), idDe (Parametro::caracter), idDe (Parametro::mezcla), idDe (Parametro::salida), idDe (Parametro::compensar) };
            while (! parar.load())
            {
                auto* parametro = anfitrion::buscarParametro (*instancia, ids[otro() % 5]);
                parametro->setValueNotifyingHost (std::uniform_real_distribution<float> (0.0f, 1.0f) (otro));
                std::this_thread::sleep_for (std::chrono::microseconds (300));
            }
        });

        juce::AudioBuffer<float> buffer (canales, maximo);
        double fase = 0.0;
        const auto tamanos = tamanosDeBloque (maximo, azar);

        for (size_t b = 0; b < tamanos.size(); ++b)
        {
            // the host changes its rate half way through and carries on
            if (b == tamanos.size() / 2)
            {
                ASSERT_TRUE (anfitrion::preparar (*instancia, tasas[(corrida + 3) % 8], maximo, canales, error)) << error;
            }

            procesarBloque (*instancia, buffer, tamanos[b], techo, azar, fase);
        }

        parar = true;
        automatizacion.join();
        anfitrion::atenderPendientes();

        EXPECT_EQ (instancia->getLatencySamples(), 61) << "run " << corrida;
        EXPECT_EQ (cifras.noFinitas.load(), 0) << "run " << corrida;
        EXPECT_EQ (cifras.sobreTecho.load(), 0) << "run " << corrida;
    }
}

// The window opened and closed over and over while another thread keeps processing.
TEST (EstresModulo, VentanaAbiertaYCerradaDuranteElAudio)
{
    auto instancia = cargar();
    ASSERT_NE (instancia, nullptr);
    juce::String error;
    ASSERT_TRUE (anfitrion::preparar (*instancia, 48000.0, 256, 2, error)) << error;

    std::atomic<bool> parar { false };
    std::thread audio ([&]
    {
        std::mt19937 azar (5);
        juce::AudioBuffer<float> buffer (2, 256);
        double fase = 0.0;
        while (! parar.load())
            procesarBloque (*instancia, buffer, 256, true, azar, fase);
    });

    for (int vuelta = 0; vuelta < estres::cuantos (20); ++vuelta)
    {
        std::unique_ptr<juce::AudioProcessorEditor> ventana (instancia->createEditorIfNeeded());
        ASSERT_NE (ventana, nullptr);
        anfitrion::atenderMensajes (40);
        ventana.reset();
        anfitrion::atenderMensajes (5);
    }

    parar = true;
    audio.join();
    EXPECT_EQ (cifras.noFinitas.load(), 0);
    EXPECT_EQ (cifras.sobreTecho.load(), 0);
    EXPECT_EQ (instancia->getLatencySamples(), 61);
}

namespace
{
    // What the host hands the component: JUCE's hosting keeps a component's state as
    // base64 inside its own small document.
    juce::MemoryBlock envolverParaElAnfitrion (const juce::MemoryBlock& bloqueDelComponente)
    {
        juce::XmlElement estado ("VST3PluginState");
        estado.createNewChildElement ("IComponent")->addTextElement (bloqueDelComponente.toBase64Encoding());
        juce::MemoryBlock envuelto;
        juce::AudioProcessor::copyXmlToBinary (estado, envuelto);
        return envuelto;
    }
}

// Fuzzed component states: nothing crashes, every value stays finite and in range,
// and the parameters change only when the block is one of ours.
TEST (EstresModulo, EstadosFuzzeados)
{
    auto instancia = cargar();
    ASSERT_NE (instancia, nullptr);
    juce::String error;
    ASSERT_TRUE (anfitrion::preparar (*instancia, 48000.0, 128, 2, error)) << error;

    const auto valido = bloques::bloqueEstado ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <BRASKO808><PARAM id=\"drive\" value=\"3.0\"/>"
                                       "<PARAM id=\"caracter\" value=\"20.0\"/><PARAM id=\"mezcla\" value=\"40.0\"/>"
                                       "<PARAM id=\"salida\" value=\"-6.5\"/><PARAM id=\"compensar\" value=\"0.0\"/>"
                                       "<PARAM id=\"techo\" value=\"1.0\"/></BRASKO808>");
    std::mt19937 azar (1234);
    auto valores = [&instancia]
    {
        std::vector<float> v;
        for (auto* p : instancia->getParameters())
            v.push_back (p->getValue());
        return v;
    };

    for (int vuelta = 0; vuelta < estres::cuantos (10000); ++vuelta)
    {
        if (vuelta % 200 == 0)  // back to a known state now and then, so changes stay visible
        {
            const auto reinicio = envolverParaElAnfitrion (valido);
            instancia->setStateInformation (reinicio.getData(), (int) reinicio.getSize());
        }

        const auto antes = valores();
        const auto bloque = bloques::fuzzear (valido, vuelta, azar);
        const auto envuelto = envolverParaElAnfitrion (bloque);
        instancia->setStateInformation (envuelto.getData(), (int) envuelto.getSize());
        ++cifras.estados;

        const auto despues = valores();
        if (! bloques::esNuestro (bloque))
        {
            ASSERT_EQ (despues, antes) << "round " << vuelta;
        }

        for (float v : despues)
            ASSERT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << "round " << vuelta << ": " << v << " after "
                                                                      << juce::String::fromUTF8 (static_cast<const char*> (bloque.getData()) + 8, (int) bloque.getSize() - 9).toStdString();
    }

    // and the instance still processes sound
    std::mt19937 otro (3);
    juce::AudioBuffer<float> buffer (2, 128);
    double fase = 0.0;
    for (int b = 0; b < 50; ++b)
        procesarBloque (*instancia, buffer, 128, false, otro, fase);
    EXPECT_EQ (cifras.noFinitas.load(), 0);
    EXPECT_EQ (instancia->getLatencySamples(), 61);
}
