#pragma once

// The named presets (plugin/Preajustes.h) as CLAP hosts find them: the preset-discovery
// factory (PreajustesClap.cpp), whose one provider lists them from one location, the
// plug-in itself, each with its file stem as its load key; a plug-in loads one by that key
// through the preset-load extension (PluginClap::cargarPreajuste).

#include "formats/clap/InterfazClap.h"
#include "plugin/Preajustes.h"

namespace preajustesClap
{
    extern const clap_preset_discovery_factory fabrica;

    // The preset a host names by its location and load key; null when there is none.
    const Preajuste* buscar (uint32_t tipoDeUbicacion, const char* ubicacion, const char* clave) noexcept;
}
