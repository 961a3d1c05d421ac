#include "Formato.h"

namespace anfitrion
{
    bool Formato::aceptaDisposicion (juce::AudioPluginInstance& instancia, const juce::AudioChannelSet& entrada,
                                     const juce::AudioChannelSet& salida) const
    {
        juce::AudioProcessor::BusesLayout disposicion;
        disposicion.inputBuses.add (entrada);
        disposicion.outputBuses.add (salida);
        return instancia.checkBusesLayoutSupported (disposicion);
    }

    bool Formato::nombraAlParametro (const juce::String& idAlojado, const juce::String& idTexto) const
    {
        return idAlojado == idTexto;
    }

    bool Formato::comprobar (const juce::File& modulo, juce::String& error) const
    {
        if (! modulo.exists())
        {
            error = "module not found: " + modulo.getFullPathName();
            return false;
        }

        if (! binario (modulo).existsAsFile())
        {
            error = "not " + juce::String (nombre() == "LV2" ? "an " : "a ") + nombre() + " module for this machine: "
                  + modulo.getFullPathName() + " (expected " + binario (modulo).getFullPathName() + ")";
            return false;
        }

        return true;
    }

    const Formato* formatoDe (const juce::File& modulo, juce::String& error)
    {
        for (const auto* formato : { formatoVst3(), formatoLv2(), formatoClap() })
            if (formato != nullptr && formato->esSuyo (modulo))
                return formato;

        error = "not a plug-in this tool hosts here (a .vst3 module, "
              + juce::String (formatoLv2() != nullptr ? "an .lv2 bundle, " : "") + "a .clap): " + modulo.getFullPathName();
        return nullptr;
    }

    const Formato* formatoDe (const juce::AudioPluginInstance& instancia)
    {
        const auto nombre = instancia.getPluginDescription().pluginFormatName;

        for (const auto* formato : { formatoVst3(), formatoLv2(), formatoClap() })
            if (formato != nullptr && formato->nombre() == nombre)
                return formato;

        return nullptr;
    }

    std::unique_ptr<juce::AudioPluginInstance> cargarModulo (const juce::File& modulo, juce::String& error,
                                                              double frecuencia, int tamanoBloque)
    {
        const auto* formato = formatoDe (modulo, error);
        return formato != nullptr ? formato->cargar (modulo, frecuencia, tamanoBloque, error) : nullptr;
    }

    std::unique_ptr<juce::AudioPluginInstance> instanciarConElMarco (juce::AudioPluginFormat& formato,
                                                                      const juce::PluginDescription& tipo,
                                                                      const juce::File& modulo, double frecuencia,
                                                                      int tamanoBloque, juce::String& error)
    {
        juce::String errorFormato;
        auto instancia = formato.createInstanceFromDescription (tipo, frecuencia, tamanoBloque, errorFormato);

        if (instancia == nullptr)
            error = "cannot create the plug-in from " + modulo.getFullPathName() + ": " + errorFormato;

        return instancia;
    }

    juce::File rutaModuloPorDefecto()
    {
        const auto modulo = juce::String (BRASKO_PRODUCTO) + ".vst3";
       #if JUCE_WINDOWS
        return juce::File (juce::SystemStats::getEnvironmentVariable ("CommonProgramW6432", "C:\\Program Files\\Common Files"))
                   .getChildFile ("VST3")
                   .getChildFile (modulo);
       #else
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                   .getChildFile (".vst3")
                   .getChildFile (modulo);
       #endif
    }
}
