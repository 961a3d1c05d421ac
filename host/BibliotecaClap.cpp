#include "BibliotecaClap.h"

namespace anfitrion
{
    std::shared_ptr<BibliotecaClap> BibliotecaClap::abrir (const juce::File& archivo, juce::String& error)
    {
        std::shared_ptr<BibliotecaClap> resultado (new BibliotecaClap());

        if (! resultado->biblioteca.open (archivo.getFullPathName()))
        {
            error = "cannot load " + archivo.getFullPathName() + " as a library";
            return {};
        }

        resultado->entrada = static_cast<const clap_plugin_entry*> (resultado->biblioteca.getFunction ("clap_entry"));

        if (resultado->entrada == nullptr)
        {
            error = "not a CLAP (no clap_entry): " + archivo.getFullPathName();
            return {};
        }

        if (! clap_version_is_compatible (resultado->entrada->clap_version))
        {
            error = "the CLAP's version is not one this host speaks: " + archivo.getFullPathName();
            resultado->entrada = nullptr;
            return {};
        }

        if (! resultado->entrada->init (archivo.getFullPathName().toRawUTF8()))
        {
            error = "the CLAP's entry refused to initialise: " + archivo.getFullPathName();
            resultado->entrada = nullptr;
            return {};
        }

        resultado->fabricaDePlugins = static_cast<const clap_plugin_factory*> (
            resultado->entrada->get_factory (CLAP_PLUGIN_FACTORY_ID));

        if (resultado->fabricaDePlugins == nullptr || resultado->descriptor() == nullptr)
        {
            error = "the CLAP offers no plug-in: " + archivo.getFullPathName();
            return {};
        }

        return resultado;
    }

    BibliotecaClap::~BibliotecaClap()
    {
        if (entrada != nullptr)
            entrada->deinit();
    }

    const clap_plugin_descriptor* BibliotecaClap::descriptor() const
    {
        if (fabricaDePlugins == nullptr || fabricaDePlugins->get_plugin_count (fabricaDePlugins) == 0)
            return nullptr;

        return fabricaDePlugins->get_plugin_descriptor (fabricaDePlugins, 0);
    }
}
