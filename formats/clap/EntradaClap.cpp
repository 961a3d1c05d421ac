// The CLAP library's one exported symbol, clap_entry, and its plug-in factory: one plug-in,
// "Brasko 808", created for a host as a PluginClap.
#include "formats/clap/PluginClap.h"

#include <cstring>

namespace
{
    const clap_plugin_factory fabrica {
        [] (const clap_plugin_factory*) -> uint32_t { return 1; },
        [] (const clap_plugin_factory*, uint32_t indice) { return indice == 0 ? &PluginClap::descriptor : nullptr; },
        [] (const clap_plugin_factory*, const clap_host* anfitrion, const char* id) -> const clap_plugin*
        {
            if (anfitrion == nullptr || id == nullptr || std::strcmp (id, PluginClap::descriptor.id) != 0
                || ! clap_version_is_compatible (anfitrion->clap_version))
                return nullptr;

            return (new PluginClap (anfitrion))->clap();
        }
    };
}

#if JUCE_WINDOWS
 #define BRASKO_EXPORTADO __declspec (dllexport)
#else
 #define BRASKO_EXPORTADO __attribute__ ((visibility ("default")))
#endif

extern "C"
{
    extern BRASKO_EXPORTADO const clap_plugin_entry clap_entry;

    const clap_plugin_entry clap_entry {
        CLAP_VERSION,
        [] (const char*) { return true; },
        [] () {},
        [] (const char* id) -> const void*
        {
            return id != nullptr && std::strcmp (id, CLAP_PLUGIN_FACTORY_ID) == 0 ? &fabrica : nullptr;
        }
    };
}
