// The presets' listing for CLAP hosts: one provider, one location (the plug-in itself,
// factory content), and per preset its name, its load key, the plug-in it is for, its
// flags and what it is for. A host may index them without making an instance, on any
// thread: nothing here touches the framework or any shared state but the constant table.
#include "formats/clap/PreajustesClap.h"

#include <cstring>

namespace
{
    const clap_preset_discovery_provider_descriptor descriptorProveedor {
        CLAP_VERSION, BRASKO_CLAP_ID ".presets", "Preajustes de " JucePlugin_Name, JucePlugin_Manufacturer
    };

    const clap_universal_plugin_id idPlugin { "clap", BRASKO_CLAP_ID };

    bool esDentroDelPlugin (uint32_t tipo, const char* ubicacion) noexcept
    {
        // The location of presets inside the plug-in is null; an empty one is taken as null.
        return tipo == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN && (ubicacion == nullptr || *ubicacion == '\0');
    }

    struct Proveedor
    {
        explicit Proveedor (const clap_preset_discovery_indexer& i) : indexador (i)
        {
            clap.desc = &descriptorProveedor;
            clap.provider_data = this;
            clap.init = [] (const clap_preset_discovery_provider* p) { return de (p).declarar(); };
            clap.destroy = [] (const clap_preset_discovery_provider* p) { delete &de (p); };
            clap.get_metadata = [] (const clap_preset_discovery_provider*, uint32_t tipo, const char* ubicacion,
                                    const clap_preset_discovery_metadata_receiver* receptor)
            {
                return receptor != nullptr && listar (tipo, ubicacion, *receptor);
            };
            clap.get_extension = [] (const clap_preset_discovery_provider*, const char*) -> const void* { return nullptr; };
        }

        static Proveedor& de (const clap_preset_discovery_provider* p) { return *static_cast<Proveedor*> (p->provider_data); }

        bool declarar() const
        {
            const clap_preset_discovery_location ubicacion {
                CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT, JucePlugin_Name, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr
            };
            return indexador.declare_location (&indexador, &ubicacion);
        }

        static bool listar (uint32_t tipo, const char* ubicacion, const clap_preset_discovery_metadata_receiver& receptor)
        {
            if (! esDentroDelPlugin (tipo, ubicacion))
            {
                receptor.on_error (&receptor, 0, "Los preajustes de " JucePlugin_Name " están dentro del plug-in");
                return false;
            }

            for (const auto& p : tablaPreajustes)
            {
                if (! receptor.begin_preset (&receptor, p.nombre, p.archivo))
                    break;

                receptor.add_plugin_id (&receptor, &idPlugin);
                receptor.set_flags (&receptor, CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT);
                receptor.set_description (&receptor, p.uso);
            }

            return true;
        }

        const clap_preset_discovery_indexer& indexador;
        clap_preset_discovery_provider clap {};
    };
}

const Preajuste* preajustesClap::buscar (uint32_t tipo, const char* ubicacion, const char* clave) noexcept
{
    if (! esDentroDelPlugin (tipo, ubicacion) || clave == nullptr)
        return nullptr;

    for (const auto& p : tablaPreajustes)
        if (std::strcmp (p.archivo, clave) == 0)
            return &p;

    return nullptr;
}

const clap_preset_discovery_factory preajustesClap::fabrica {
    [] (const clap_preset_discovery_factory*) -> uint32_t { return 1; },
    [] (const clap_preset_discovery_factory*, uint32_t indice)
    {
        return indice == 0 ? &descriptorProveedor : nullptr;
    },
    [] (const clap_preset_discovery_factory*, const clap_preset_discovery_indexer* indexador,
        const char* id) -> const clap_preset_discovery_provider*
    {
        if (indexador == nullptr || id == nullptr || std::strcmp (id, descriptorProveedor.id) != 0
            || ! clap_version_is_compatible (indexador->clap_version))
            return nullptr;

        return &(new Proveedor (*indexador))->clap;
    }
};
