// brasko-host COMMAND --help, run as a separate process.
#include "LineaDeOrdenes.h"

namespace
{
    using namespace lineaordenes;

    // Each command's --help prints that command's usage on stdout and succeeds.
    TEST (LineaDeOrdenesAyuda, CadaOrdenDaSuUso)
    {
        for (const auto* comando : { "info", "render", "snapshot", "window", "time" })
            for (const auto* ayuda : { "--help", "-h" })
            {
                SCOPED_TRACE (juce::String (comando) + " " + ayuda);
                const auto impreso = ejecutarHostConSalida ({ comando, ayuda });

                EXPECT_EQ (impreso.codigo, 0);
                EXPECT_TRUE (impreso.salida.contains ("usage:")) << impreso.salida;
                EXPECT_TRUE (impreso.salida.contains (juce::String ("brasko-host ") + comando + " ")) << impreso.salida;

                for (const auto* otro : { "info", "render", "snapshot", "window", "time" })
                {
                    const auto ajeno = juce::String ("brasko-host ") + otro + " ";
                    EXPECT_TRUE (juce::String (otro) == comando || ! impreso.salida.contains (ajeno)) << otro;
                }
            }

        const auto render = ejecutarHostConSalida ({ "render", "IN.wav", "OUT.wav", "--help" });
        EXPECT_EQ (render.codigo, 0);
        EXPECT_TRUE (render.salida.contains ("brasko-host render --demo OUT")) << render.salida;
    }
}
