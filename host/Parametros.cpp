#include "Parametros.h"
#include "Formato.h"

#include "common/Numero.h"

#include <optional>

namespace anfitrion
{
    namespace
    {
        std::optional<double> leerNumero (const juce::String& texto)
        {
            return numero::leer (texto.toStdString());
        }
    }

    juce::AudioProcessorParameter* buscarParametro (juce::AudioPluginInstance& instancia,
                                                    const juce::String& idTexto)
    {
        const auto* formato = formatoDe (instancia);

        for (auto* parametro : instancia.getParameters())
            if (auto* alojado = dynamic_cast<juce::HostedAudioProcessorParameter*> (parametro))
                if (formato != nullptr && formato->nombraAlParametro (alojado->getParameterID(), idTexto))
                    return parametro;

        return nullptr;
    }

    bool esInterruptor (const juce::AudioProcessorParameter& parametro)
    {
        return parametro.getNumSteps() == 2;
    }

    bool fijarParametro (juce::AudioPluginInstance& instancia, const juce::String& idTexto,
                         const juce::String& texto, juce::String& error)
    {
        auto* parametro = buscarParametro (instancia, idTexto);

        if (parametro == nullptr)
        {
            error = "unknown parameter ID \"" + idTexto + "\"";
            return false;
        }

        auto valor = texto.trim();

        if (esInterruptor (*parametro))
        {
            static const juce::StringArray palabras { "on", "off", "yes", "no", "true", "false", "1", "0" };
            valor = valor.toLowerCase();

            if (! palabras.contains (valor))
            {
                error = "bad value \"" + texto + "\" for " + idTexto
                      + ": a switch takes on, off, yes, no, true, false, 1 or 0";
                return false;
            }
        }
        else
        {
            const auto unidad = parametro->getLabel().trim();

            if (unidad.isNotEmpty() && valor.endsWithIgnoreCase (unidad))
                valor = valor.dropLastCharacters (unidad.length()).trimEnd();

            const auto numero = leerNumero (valor);

            if (! numero)
            {
                error = "bad value \"" + texto + "\" for " + idTexto + ": a number is needed";
                return false;
            }

            const auto minimo = leerNumero (parametro->getText (0.0f, 64));
            const auto maximo = leerNumero (parametro->getText (1.0f, 64));

            if (minimo && maximo && (*numero < *minimo || *numero > *maximo))
            {
                error = "bad value \"" + texto + "\" for " + idTexto + ": the range is "
                      + parametro->getText (0.0f, 64) + " to " + parametro->getText (1.0f, 64)
                      + (unidad.isNotEmpty() ? " " + unidad : juce::String());
                return false;
            }
        }

        // A switch's words are the same in every format; a number goes through the plug-in's
        // (or, for LV2, the framework's hosting's) own text-to-value conversion.
        const auto normalizado = esInterruptor (*parametro)
                                   ? (juce::StringArray { "on", "yes", "true", "1" }.contains (valor) ? 1.0f : 0.0f)
                                   : parametro->getValueForText (valor);
        parametro->setValueNotifyingHost (normalizado);
        return true;
    }
}
