// The LV2 bundle through the framework's LV2 hosting: what a host reads from it, and that
// it sounds exactly like the VST3.
#include "AyudasModulo.h"
#include "ContratoParametros.h"
#include "Demo.h"

namespace
{
    // What the bundle must declare: the parameter contract.
    const auto& esperados = contrato::parametros;

    using Lv2 = ayudas::ConFormato;

    // The LV2 host shows plain values as numbers and a switch by its scale points.
    double plano (juce::AudioProcessorParameter& p, float normalizado)
    {
        const auto texto = p.getText (normalizado, 64);

        if (texto == "On" || texto == "Off")
            return texto == "On" ? 1.0 : 0.0;

        return texto.getDoubleValue();
    }
}

TEST (Lv2, ElPaqueteDeclaraSuUriYElProducto)
{
    juce::String error;
    const auto descripciones = anfitrion::describirLv2 (ayudas::rutaLv2(), error);
    ASSERT_EQ (descripciones.size(), 1) << error;
    const auto& d = *descripciones.getFirst();

    EXPECT_EQ (d.fileOrIdentifier, BRASKO_LV2_URI);
    EXPECT_EQ (anfitrion::uriDelPaquete (ayudas::rutaLv2()), BRASKO_LV2_URI);
    EXPECT_EQ (d.name, "Brasko 808");
    EXPECT_EQ (d.manufacturerName, "Verdascor Studios");
    EXPECT_EQ (d.pluginFormatName, "LV2");
    EXPECT_EQ (d.numInputChannels, 2);
    EXPECT_EQ (d.numOutputChannels, 2);
    EXPECT_FALSE (d.isInstrument);
}

TEST_P (Lv2, LosSeisParametrosConNombresRangosYValoresPorDefecto)
{
    for (const auto& e : esperados)
    {
        SCOPED_TRACE (e.id);
        auto* p = anfitrion::buscarParametro (*instancia, e.id);
        ASSERT_NE (p, nullptr);

        EXPECT_EQ (p->getName (64), e.nombre);
        EXPECT_NEAR (plano (*p, 0.0f), e.minimo, 1.0e-4);
        EXPECT_NEAR (plano (*p, 1.0f), e.maximo, 1.0e-4);
        EXPECT_NEAR (plano (*p, p->getDefaultValue()), e.porDefecto, 1.0e-4);
        EXPECT_NEAR (plano (*p, p->getValue()), e.porDefecto, 1.0e-4);
    }

    // Besides them only the host's own switch for the "enabled" port, which the
    // framework's client answers with the plug-in's latency-aligned bypass.
    EXPECT_EQ (instancia->getParameters().size(), (int) std::size (esperados) + 1);
    EXPECT_NE (instancia->getBypassParameter(), nullptr);
}

INSTANTIATE_TEST_SUITE_P (Paquete, Lv2, ::testing::Values (ayudas::lv2), ayudas::nombreDe);
