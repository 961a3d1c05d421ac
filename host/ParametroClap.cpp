#include "ParametroClap.h"
#include "InstanciaClap.h"

#include "common/Numero.h"

#include <cstring>

namespace anfitrion
{
    ParametroClap::ParametroClap (InstanciaClap& i, const clap_param_info& info)
        : instancia (i), datos (info), plano (info.default_value)
    {
    }

    void ParametroClap::valorDelPlugin (double nuevo)
    {
        plano = nuevo;
    }

    bool ParametroClap::tomarPendiente (double& valor) noexcept
    {
        if (! hayPendiente.exchange (false))
            return false;

        valor = pendiente.load();
        return true;
    }

    // As a host sends it: a NaN or an infinity goes to the plug-in as it is.
    void ParametroClap::setValue (float normalizado)
    {
        const auto valor = aPlano (normalizado);
        plano = valor;
        pendiente = valor;
        hayPendiente = true;
        instancia.parametroCambiado();
    }

    float ParametroClap::getValue() const              { return aNormalizado (plano.load()); }
    float ParametroClap::getDefaultValue() const       { return aNormalizado (datos.default_value); }
    juce::String ParametroClap::getName (int maximo) const { return juce::String (datos.name).substring (0, maximo); }
    juce::String ParametroClap::getParameterID() const { return juce::String (datos.id); }
    bool ParametroClap::isAutomatable() const          { return (datos.flags & CLAP_PARAM_IS_AUTOMATABLE) != 0; }
    bool ParametroClap::isDiscrete() const             { return (datos.flags & CLAP_PARAM_IS_STEPPED) != 0; }
    bool ParametroClap::isBoolean() const              { return isDiscrete() && datos.max_value - datos.min_value <= 1.0; }

    int ParametroClap::getNumSteps() const
    {
        return isDiscrete() ? (int) (datos.max_value - datos.min_value) + 1 : AudioProcessorParameter::getNumSteps();
    }

    juce::String ParametroClap::getText (float normalizado, int maximo) const
    {
        const auto texto = textoDe (aPlano (normalizado));
        return maximo > 0 ? texto.substring (0, maximo) : texto;
    }

    float ParametroClap::getValueForText (const juce::String& texto) const
    {
        double valor = 0.0;
        const auto* plugin = instancia.plugin();
        const auto* params = instancia.extensionParams();

        if (params == nullptr || ! params->text_to_value (plugin, datos.id, texto.toRawUTF8(), &valor))
            return getValue();

        return aNormalizado (valor);
    }

    // CLAP has no field for a unit: the plug-in writes it after the number ("12.0 dB").
    juce::String ParametroClap::getLabel() const
    {
        const auto texto = textoDe (datos.default_value);
        const auto numero = texto.upToFirstOccurrenceOf (" ", false, false);
        return numero::leer (numero.toStdString()) ? texto.fromFirstOccurrenceOf (" ", false, false) : juce::String();
    }

    juce::String ParametroClap::textoDe (double valor) const
    {
        char texto[CLAP_NAME_SIZE] {};
        const auto* params = instancia.extensionParams();

        if (params == nullptr || ! params->value_to_text (instancia.plugin(), datos.id, valor, texto, sizeof texto))
            return juce::String (valor);

        return juce::String::fromUTF8 (texto, (int) strnlen (texto, sizeof texto));
    }

    double ParametroClap::aPlano (float normalizado) const noexcept
    {
        return datos.min_value + (double) normalizado * (datos.max_value - datos.min_value);
    }

    float ParametroClap::aNormalizado (double valor) const noexcept
    {
        const auto rango = datos.max_value - datos.min_value;
        return rango > 0.0 ? (float) ((valor - datos.min_value) / rango) : 0.0f;
    }
}
