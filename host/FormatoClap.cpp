#include "Formato.h"
#include "InstanciaClap.h"

#include <iostream>

namespace anfitrion
{
    namespace
    {
        juce::String rasgos (const clap_plugin_descriptor& d)
        {
            juce::StringArray lista;

            for (auto* rasgo = d.features; rasgo != nullptr && *rasgo != nullptr; ++rasgo)
                lista.add (*rasgo);

            return lista.joinIntoString (" ");
        }

        class FormatoClap : public Formato
        {
        public:
            juce::String nombre() const override { return "CLAP"; }

            bool esSuyo (const juce::File& modulo) const override { return modulo.hasFileExtension (".clap"); }

            // On Linux and Windows a CLAP is the library itself.
            juce::File binario (const juce::File& modulo) const override { return modulo; }

            bool mostrarIdentidad (const juce::File& modulo, std::ostream& salida, juce::String& error) const override
            {
                const auto biblioteca = BibliotecaClap::abrir (modulo, error);

                if (biblioteca == nullptr)
                    return false;

                const auto& d = *biblioteca->descriptor();
                salida << "CLAP plug-in\n"
                       << "  ID:              " << d.id << "\n"
                       << "  name:            " << d.name << "\n"
                       << "  vendor:          " << (d.vendor != nullptr ? d.vendor : "") << "\n"
                       << "  version:         " << (d.version != nullptr ? d.version : "") << "\n"
                       << "  URL:             " << (d.url != nullptr ? d.url : "") << "\n"
                       << "  features:        " << rasgos (d) << "\n"
                       << "  CLAP version:    " << d.clap_version.major << "." << d.clap_version.minor << "."
                       << d.clap_version.revision << "\n";
                return true;
            }

            std::unique_ptr<juce::AudioPluginInstance> cargar (const juce::File& modulo, double, int,
                                                               juce::String& error) const override
            {
                if (! comprobar (modulo, error))
                    return {};

                return InstanciaClap::crear (modulo, error);
            }

            // The CLAP wrapper numbers a parameter by the hash of its string ID.
            bool nombraAlParametro (const juce::String& idAlojado, const juce::String& idTexto) const override
            {
                return idTexto.isNotEmpty() && idAlojado == juce::String ((juce::uint32) idTexto.hashCode());
            }
        };
    }

    const Formato* formatoClap()
    {
        static const FormatoClap formato;
        return &formato;
    }
}
