#include "Ayudas.h"
#include "ContratoParametros.h"

#include <gtest/gtest.h>

using namespace pruebas;

// The parameters as hosts know them: the contract (ContratoParametros.h), written out
// apart from the product's table on purpose.
using contrato::parametros;

TEST (Parametros, SeisEnOrdenConNombresRangosYValoresPorDefecto)
{
    Procesador p;
    const auto& lista = p.getParameters();
    ASSERT_EQ (lista.size(), contrato::numParametros);

    for (int i = 0; i < contrato::numParametros; ++i)
    {
        const auto& e = parametros[i];
        auto* par = dynamic_cast<juce::RangedAudioParameter*> (lista[i]);
        ASSERT_NE (par, nullptr);
        SCOPED_TRACE (e.id);

        EXPECT_EQ (par->getParameterID(), e.id);
        EXPECT_EQ (par->getVersionHint(), 1);
        EXPECT_EQ (par->getName (100), e.nombre);
        EXPECT_EQ (par->getLabel(), e.unidad);
        EXPECT_EQ (par->getNormalisableRange().start, e.minimo);
        EXPECT_EQ (par->getNormalisableRange().end, e.maximo);
        EXPECT_EQ (par->getNormalisableRange().interval, e.paso);
        EXPECT_EQ (par->getNormalisableRange().skew, 1.0f);
        EXPECT_NEAR (par->getDefaultValue(), e.normalizadoPorDefecto(), 1.0e-6f);
        EXPECT_NEAR (p.parametros.getRawParameterValue (e.id)->load(), e.porDefecto, 1.0e-6f);
        EXPECT_EQ (par->getCurrentValueAsText(), e.textoPorDefecto);
        EXPECT_TRUE (par->isAutomatable());
        EXPECT_FALSE (par->isMetaParameter());
        EXPECT_FALSE (par->isOrientationInverted());
        EXPECT_EQ (par->getCategory(), juce::AudioProcessorParameter::genericParameter);

        if (e.interruptor)
            EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (lista[i]), nullptr);
        else
            EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (lista[i]), nullptr);
    }
}

// What a host with a short text field sees: the plug-in's text cut to its length. The
// texts themselves are checked through the built plug-in (tests/hosted).
TEST (Parametros, TextoCortadoAlLargoDelAnfitrion)
{
    Procesador p;
    auto* drive = p.parametros.getParameter ("drive");
    EXPECT_EQ (drive->getText (drive->convertTo0to1 (12.0f), 3), "12.");
    EXPECT_EQ (drive->getText (drive->convertTo0to1 (12.0f), 0), "12.0");
}
