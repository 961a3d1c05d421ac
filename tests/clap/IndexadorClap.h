#pragma once

// A preset indexer as a CLAP host runs one, with no instance of the plug-in: the library's
// preset-discovery factory, each provider it offers made and initialised (it declares its
// locations, file types and sound packs to the indexer), then each location's presets read
// with their metadata. What the providers said is kept as it was said, for the test to check.

#include "ClapDirecto.h"

#include <string>
#include <vector>

namespace clap_directo
{
    struct PreajusteIndexado
    {
        std::string nombre, clave;   // "(null)" when the provider gave none
        uint32_t tipoDeUbicacion = 0;
        bool sinUbicacion = true;    // its location is null (then ubicacion is empty)
        std::string ubicacion;
        std::vector<std::pair<std::string, std::string>> plugins; // (abi, id)
        bool conBanderas = false;
        uint32_t banderas = 0;
        std::string descripcion;
    };

    struct Ubicacion
    {
        uint32_t banderas, tipo;
        std::string nombre;
        bool sinRuta;      // its location was null
    };

    struct Indice
    {
        std::vector<std::string> proveedores;   // the providers' IDs
        std::vector<Ubicacion> ubicaciones;
        std::vector<PreajusteIndexado> preajustes;
        std::vector<std::string> errores;
        int tiposDeArchivo = 0, paquetesDeSonido = 0;
        bool listadoCompleto = true;            // every get_metadata returned true
    };

    class Indexador
    {
    public:
        // Every preset of every provider the library's preset discovery offers.
        static Indice indexar (const Biblioteca& biblioteca, const char* idFabrica = CLAP_PRESET_DISCOVERY_FACTORY_ID)
        {
            Indexador yo;
            const auto* fabrica = biblioteca.entrada != nullptr
                                ? static_cast<const clap_preset_discovery_factory*> (biblioteca.entrada->get_factory (idFabrica))
                                : nullptr;

            for (uint32_t i = 0; fabrica != nullptr && i < fabrica->count (fabrica); ++i)
                if (const auto* d = fabrica->get_descriptor (fabrica, i))
                    yo.leerProveedor (*fabrica, *d);

            return yo.indice;
        }

    private:
        Indexador()
        {
            indexador.clap_version = CLAP_VERSION;
            indexador.name = "tests_clap";
            indexador.vendor = "Brasko 808 tests";
            indexador.url = "";
            indexador.version = "1";
            indexador.indexer_data = this;
            indexador.declare_filetype = [] (const clap_preset_discovery_indexer* i, const clap_preset_discovery_filetype*)
            {
                return ++de (i).indice.tiposDeArchivo > 0;
            };
            indexador.declare_location = [] (const clap_preset_discovery_indexer* i, const clap_preset_discovery_location* u)
            {
                de (i).indice.ubicaciones.push_back ({ u->flags, u->kind, texto (u->name), u->location == nullptr });
                de (i).rutas.push_back (u->location != nullptr ? std::string (u->location) : std::string());
                return true;
            };
            indexador.declare_soundpack = [] (const clap_preset_discovery_indexer* i, const clap_preset_discovery_soundpack*)
            {
                return ++de (i).indice.paquetesDeSonido > 0;
            };
            indexador.get_extension = [] (const clap_preset_discovery_indexer*, const char*) -> const void* { return nullptr; };
            prepararReceptor();
        }

        void prepararReceptor()
        {
            receptor.receiver_data = this;
            receptor.on_error = [] (const clap_preset_discovery_metadata_receiver* r, int32_t, const char* mensaje)
            {
                de (r).indice.errores.push_back (texto (mensaje));
            };
            receptor.begin_preset = [] (const clap_preset_discovery_metadata_receiver* r, const char* nombre, const char* clave)
            {
                auto& yo = de (r);
                yo.indice.preajustes.push_back ({ texto (nombre), texto (clave), yo.tipoActual, yo.ubicacionActual == nullptr,
                                                  yo.ubicacionActual != nullptr ? yo.ubicacionActual : "" });
                return true;
            };
            receptor.add_plugin_id = [] (const clap_preset_discovery_metadata_receiver* r, const clap_universal_plugin_id* id)
            {
                if (auto* p = de (r).actual())
                    p->plugins.emplace_back (texto (id->abi), texto (id->id));
            };
            receptor.set_soundpack_id = [] (const clap_preset_discovery_metadata_receiver*, const char*) {};
            receptor.set_flags = [] (const clap_preset_discovery_metadata_receiver* r, uint32_t banderas)
            {
                if (auto* p = de (r).actual())
                    p->conBanderas = true, p->banderas = banderas;
            };
            receptor.add_creator = [] (const clap_preset_discovery_metadata_receiver*, const char*) {};
            receptor.set_description = [] (const clap_preset_discovery_metadata_receiver* r, const char* descripcion)
            {
                if (auto* p = de (r).actual())
                    p->descripcion = texto (descripcion);
            };
            receptor.set_timestamps = [] (const clap_preset_discovery_metadata_receiver*, clap_timestamp, clap_timestamp) {};
            receptor.add_feature = [] (const clap_preset_discovery_metadata_receiver*, const char*) {};
            receptor.add_extra_info = [] (const clap_preset_discovery_metadata_receiver*, const char*, const char*) {};
        }

        // A provider's declarations, then every location it declared, read in turn.
        void leerProveedor (const clap_preset_discovery_factory& fabrica, const clap_preset_discovery_provider_descriptor& d)
        {
            const auto* proveedor = fabrica.create (&fabrica, &indexador, d.id);

            if (proveedor == nullptr)
                return;

            indice.proveedores.push_back (texto (d.id));
            const auto primera = indice.ubicaciones.size();

            if (proveedor->init (proveedor))
                for (auto u = primera; u < indice.ubicaciones.size(); ++u)
                {
                    tipoActual = indice.ubicaciones[u].tipo;
                    ubicacionActual = indice.ubicaciones[u].sinRuta ? nullptr : rutas[u].c_str();
                    indice.listadoCompleto &= proveedor->get_metadata (proveedor, tipoActual, ubicacionActual, &receptor);
                }

            proveedor->destroy (proveedor);
        }

        // The preset the metadata that follows begin_preset belongs to.
        PreajusteIndexado* actual() { return indice.preajustes.empty() ? nullptr : &indice.preajustes.back(); }

        static std::string texto (const char* s) { return s != nullptr ? s : "(null)"; }
        static Indexador& de (const clap_preset_discovery_indexer* i) { return *static_cast<Indexador*> (i->indexer_data); }
        static Indexador& de (const clap_preset_discovery_metadata_receiver* r)
        {
            return *static_cast<Indexador*> (r->receiver_data);
        }

        Indice indice;
        std::vector<std::string> rutas;
        uint32_t tipoActual = 0;
        const char* ubicacionActual = nullptr;
        clap_preset_discovery_indexer indexador {};
        clap_preset_discovery_metadata_receiver receptor {};
    };
}
