// brasko-host info, run as a separate process.
#include "LineaDeOrdenes.h"

#include <regex>

namespace
{
    using namespace lineaordenes;

    // The LV2's parameters in columns apart (its IDs are whole URIs) and its version.
    TEST (LineaDeOrdenesInfo, ElLv2EnColumnasYConSuVersion)
    {
        const auto impreso = ejecutarHostConSalida ({ "info", ayudas::rutaLv2().getFullPathName() });
        ASSERT_EQ (impreso.codigo, 0);
        EXPECT_TRUE (impreso.salida.contains (juce::String ("  version:         ") + BRASKO_VERSION + "\n")) << impreso.salida;

        for (const auto& d : tablaParametros)
        {
            SCOPED_TRACE (d.id);
            const std::regex fila (std::string ("\\n  [0-9]+ +des:\\S+:") + d.id + "  +" + d.nombre + "  ");
            EXPECT_TRUE (std::regex_search (impreso.salida.toStdString(), fila)) << impreso.salida;
        }
    }
}
