// The CLAP as a CLAP host sees it, through our own host on our CLAP declarations: its
// descriptor, the parameters of the contract with their texts and units and the host's
// bypass, its ports, and its state, which is the same block the VST3 and the LV2 carry.
#include "AyudasModulo.h"
#include "BibliotecaClap.h"
#include "ContratoParametros.h"
#include "InstanciaClap.h"

#include <array>
#include <regex>

namespace
{
    using Clap = ::testing::Test;

    std::unique_ptr<juce::AudioPluginInstance> cargar (const ayudas::Formato& formato)
    {
        juce::String error;
        auto instancia = anfitrion::cargarModulo (formato.ruta(), error);
        EXPECT_NE (instancia, nullptr) << error;

        if (instancia != nullptr)
        {
            EXPECT_TRUE (anfitrion::preparar (*instancia, 48000.0, 512, 2, error)) << error;
        }

        return instancia;
    }

    void procesarUnBloque (juce::AudioPluginInstance& instancia)
    {
        juce::AudioBuffer<float> bloque (2, 64);
        bloque.clear();
        juce::MidiBuffer midi;
        instancia.processBlock (bloque, midi);
    }

    // The six plain values, as the host holds them.
    std::array<float, contrato::numParametros> valores (juce::AudioPluginInstance& instancia)
    {
        std::array<float, contrato::numParametros> v {};

        for (int i = 0; i < contrato::numParametros; ++i)
        {
            const auto& p = contrato::parametros[i];
            const auto normalizado = anfitrion::buscarParametro (instancia, p.id)->getValue();
            v[(size_t) i] = p.minimo + normalizado * (p.maximo - p.minimo);
        }

        return v;
    }

    void fijar (juce::AudioPluginInstance& instancia, const std::array<const char*, contrato::numParametros>& textos)
    {
        for (int i = 0; i < contrato::numParametros; ++i)
        {
            juce::String error;
            EXPECT_TRUE (anfitrion::fijarParametro (instancia, contrato::parametros[i].id, textos[(size_t) i], error)) << error;
        }

        procesarUnBloque (instancia);
    }

    // The plug-in's own state block as each format's host stores it: the CLAP's stream
    // bytes; inside the framework's VST3 hosting's XML (the component's state, in base64);
    // inside the LV2 hosting's Turtle (the plug-in's "StateString" property).
    const std::regex propiedadLv2 ("(StateString>\\s+\")([^\"]*)(\")");

    juce::MemoryBlock bloqueDe (juce::AudioPluginInstance& instancia, const ayudas::Formato& formato)
    {
        juce::MemoryBlock estado, bloque;
        instancia.getStateInformation (estado);

        if (&formato == &ayudas::vst3)
        {
            auto xml = juce::AudioProcessor::getXmlFromBinary (estado.getData(), (int) estado.getSize());
            if (xml != nullptr && xml->getChildByName ("IComponent") != nullptr)
                bloque.fromBase64Encoding (xml->getChildByName ("IComponent")->getAllSubText());
            return bloque;
        }

        if (&formato == &ayudas::lv2)
        {
            std::smatch m;
            const auto turtle = estado.toString().toStdString();
            if (std::regex_search (turtle, m, propiedadLv2))
                bloque.fromBase64Encoding (juce::String (m[2].str()));
            return bloque;
        }

        return estado;
    }

    void darBloque (juce::AudioPluginInstance& instancia, const ayudas::Formato& formato, const juce::MemoryBlock& bloque)
    {
        juce::MemoryBlock estado;

        if (&formato == &ayudas::vst3)
        {
            juce::XmlElement xml ("VST3PluginState");
            xml.createNewChildElement ("IComponent")->addTextElement (bloque.toBase64Encoding());
            juce::AudioProcessor::copyXmlToBinary (xml, estado);
        }
        else if (&formato == &ayudas::lv2)
        {
            juce::MemoryBlock propio;
            instancia.getStateInformation (propio);
            const auto turtle = propio.toString().toStdString();
            std::smatch m;
            EXPECT_TRUE (std::regex_search (turtle, m, propiedadLv2));
            const auto nuevo = m.prefix().str() + m[1].str() + bloque.toBase64Encoding().toStdString() + m[3].str()
                             + m.suffix().str();
            estado.append (nuevo.data(), nuevo.size());
        }
        else
        {
            estado = bloque;
        }

        instancia.setStateInformation (estado.getData(), (int) estado.getSize());
        anfitrion::atenderPendientes();
        procesarUnBloque (instancia);
    }
}

TEST_F (Clap, ElDescriptorDelPlugin)
{
    juce::String error;
    const auto biblioteca = anfitrion::BibliotecaClap::abrir (ayudas::rutaClap(), error);
    ASSERT_NE (biblioteca, nullptr) << error;
    const auto& d = *biblioteca->descriptor();

    EXPECT_STREQ (d.id, BRASKO_CLAP_ID);
    EXPECT_STREQ (d.name, "Brasko 808");
    EXPECT_STREQ (d.vendor, "Verdascor Studios");
    EXPECT_STREQ (d.version, BRASKO_VERSION);

    juce::StringArray rasgos;
    for (auto* rasgo = d.features; rasgo != nullptr && *rasgo != nullptr; ++rasgo)
        rasgos.add (*rasgo);
    EXPECT_EQ (rasgos, juce::StringArray ({ "audio-effect", "distortion", "stereo" }));
}

// The contract's parameters, with the units in their texts (CLAP has no field for one),
// then the host's bypass.
TEST_F (Clap, LosParametrosDelContratoYElBypassDelAnfitrion)
{
    auto instancia = cargar (ayudas::clap);
    ASSERT_NE (instancia, nullptr);
    const auto& lista = instancia->getParameters();
    ASSERT_EQ (lista.size(), contrato::numParametros + 1);

    for (int i = 0; i < contrato::numParametros; ++i)
    {
        const auto& e = contrato::parametros[i];
        const auto& info = dynamic_cast<anfitrion::ParametroClap&> (*lista[i]).info();
        SCOPED_TRACE (e.id);

        EXPECT_EQ (info.id, e.idClap);
        EXPECT_STREQ (info.name, e.nombre);
        EXPECT_EQ (info.min_value, e.minimo);
        EXPECT_EQ (info.max_value, e.maximo);
        EXPECT_NEAR (info.default_value, e.porDefecto, 1.0e-6);
        EXPECT_NE (info.flags & CLAP_PARAM_IS_AUTOMATABLE, 0u);
        EXPECT_EQ ((info.flags & CLAP_PARAM_IS_STEPPED) != 0, e.interruptor);
        EXPECT_EQ (lista[i]->getCurrentValueAsText(),
                   juce::String (e.textoPorDefecto) + (juce::String (e.unidad).isEmpty() ? "" : " " + juce::String (e.unidad)));
        EXPECT_EQ (lista[i]->getLabel(), e.unidad);
    }

    auto& bypass = dynamic_cast<anfitrion::ParametroClap&> (*lista.getLast());
    EXPECT_EQ (bypass.info().id, contrato::idClapBypass);
    EXPECT_STREQ (bypass.info().name, contrato::nombreBypass);
    EXPECT_EQ (bypass.info().flags & (CLAP_PARAM_IS_BYPASS | CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_AUTOMATABLE),
               (clap_param_info_flags) (CLAP_PARAM_IS_BYPASS | CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_AUTOMATABLE));
    EXPECT_EQ (instancia->getBypassParameter(), &bypass);
    EXPECT_EQ (bypass.getCurrentValueAsText(), "Off");
}

TEST_F (Clap, UnPuertoEstereoDeEntradaYUnoDeSalida)
{
    auto instancia = cargar (ayudas::clap);
    ASSERT_NE (instancia, nullptr);
    ASSERT_EQ (instancia->getBusCount (true), 1);
    ASSERT_EQ (instancia->getBusCount (false), 1);
    EXPECT_EQ (instancia->getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (instancia->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (instancia->getLatencySamples(), 61);
}

// What a CLAP host stores is the plug-in's own block: "VC2!", then its XML.
TEST_F (Clap, ElEstadoEsElBloqueDelPlugin)
{
    auto instancia = cargar (ayudas::clap);
    ASSERT_NE (instancia, nullptr);
    fijar (*instancia, { "12.5", "33", "67", "-3.7", "off", "off" });

    juce::MemoryBlock bloque;
    instancia->getStateInformation (bloque);
    ASSERT_GT (bloque.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (bloque.getData()), 4), "VC2!");

    auto xml = juce::AudioProcessor::getXmlFromBinary (bloque.getData(), (int) bloque.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "BRASKO808");
    EXPECT_EQ (xml->getNumChildElements(), contrato::numParametros);
    EXPECT_EQ (xml->getChildByAttribute ("id", "drive")->getStringAttribute ("value"), "12.5");
}

// A state saved in one format opens in another with the same six values, both ways.
TEST_F (Clap, ElEstadoPasaEntreClapVst3YLv2)
{
    const std::array<const char*, contrato::numParametros> guardados { "12.5", "33", "67", "-3.7", "off", "off" };
    const std::array<const char*, contrato::numParametros> otros { "3", "90", "10", "6", "on", "on" };

    for (const auto* otro : { &ayudas::vst3, &ayudas::lv2 })
        for (const bool desdeClap : { true, false })
        {
            const auto& origen = desdeClap ? ayudas::clap : *otro;
            const auto& destino = desdeClap ? *otro : ayudas::clap;
            SCOPED_TRACE (juce::String (origen.nombre) + " -> " + destino.nombre);

            auto guardada = cargar (origen);
            auto restaurada = cargar (destino);
            ASSERT_TRUE (guardada != nullptr && restaurada != nullptr);
            fijar (*guardada, guardados);
            fijar (*restaurada, otros);

            const auto bloque = bloqueDe (*guardada, origen);
            ASSERT_GT (bloque.getSize(), 9u);
            darBloque (*restaurada, destino, bloque);

            const auto esperados = valores (*guardada), obtenidos = valores (*restaurada);
            for (int i = 0; i < contrato::numParametros; ++i)
                EXPECT_NEAR (obtenidos[(size_t) i], esperados[(size_t) i], 1.0e-4f) << contrato::parametros[i].id;
        }
}
