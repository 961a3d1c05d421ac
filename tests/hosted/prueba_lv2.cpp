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

namespace
{
    // Blocks of 512 of the demo from frame `desde` through a prepared instance.
    juce::AudioBuffer<float> bloquesDelDemo (juce::AudioPluginInstance& instancia, const juce::AudioBuffer<float>& demo,
                                             int desde, int muestras)
    {
        juce::AudioBuffer<float> salida (2, muestras);
        juce::MidiBuffer midi;

        for (int inicio = 0; inicio < muestras; inicio += 512)
        {
            juce::AudioBuffer<float> bloque (2, 512);
            for (int ch = 0; ch < 2; ++ch)
                bloque.copyFrom (ch, 0, demo, ch, (desde + inicio) % demo.getNumSamples(), 512);
            instancia.processBlock (bloque, midi);
            for (int ch = 0; ch < 2; ++ch)
                salida.copyFrom (ch, inicio, bloque, ch, 0, 512);
        }

        return salida;
    }
}

// The framework's LV2 host (as REAPER) changes the rate with a new instance and the old
// one's state restored into it, mid-stream. That new instance is a newly made processor
// and fades in over its first 30 ms, as any does: the output after the change is that of
// an instance made and prepared at 96 kHz, sample for sample. (A VST3 prepared again at
// 96 kHz keeps its processor and does not fade in: the two differ by that fade.)
TEST (Lv2, UnCambioDeFrecuenciaEsUnaInstanciaNuevaConSuFundido)
{
    const auto demo = anfitrion::crearDemo();
    juce::String error;
    auto cambiada = anfitrion::cargarModulo (ayudas::rutaLv2(), error);
    ASSERT_NE (cambiada, nullptr) << error;
    ASSERT_TRUE (anfitrion::preparar (*cambiada, 48000.0, 512, 2, error)) << error;
    bloquesDelDemo (*cambiada, demo, 0, 60 * 512);
    ASSERT_TRUE (anfitrion::preparar (*cambiada, 96000.0, 512, 2, error)) << error;
    const auto tras = bloquesDelDemo (*cambiada, demo, 60 * 512, 200 * 512);

    // A new LV2 instance and a new VST3 one, each made and prepared at 96 kHz.
    for (const auto& formato : { ayudas::lv2, ayudas::vst3 })
    {
        SCOPED_TRACE (formato.nombre);
        auto nueva = anfitrion::cargarModulo (formato.ruta(), error);
        ASSERT_NE (nueva, nullptr) << error;
        ASSERT_TRUE (anfitrion::preparar (*nueva, 96000.0, 512, 2, error)) << error;
        const auto referencia = bloquesDelDemo (*nueva, demo, 60 * 512, 200 * 512);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < tras.getNumSamples(); ++i)
                ASSERT_EQ (tras.getSample (ch, i), referencia.getSample (ch, i)) << "channel " << ch << ", sample " << i;
    }
}
