#pragma once

#include "engine/RutaSimd.h"

#include <gtest/gtest.h>

#include <string>

// Tests that run once per instruction-set path. A path this CPU cannot run is reported
// as skipped, never as passed.
#define BRASKO_SALTAR_SI_NO_DISPONIBLE(ruta)                                                       \
    if (! rutaDisponible (ruta))                                                                   \
        GTEST_SKIP() << "path " << nombreRuta (ruta) << " is not compiled in or not supported here"

inline std::string nombreDePrueba (RutaSimd ruta)
{
    return nombreRuta (ruta);
}
