// brasko-host time, run as a separate process.
#include "LineaDeOrdenes.h"

namespace
{
    using namespace lineaordenes;

    // time through each format: one line with a positive figure; a bundle asked for a
    // plug-in it does not hold fails with the reason.
    TEST (LineaDeOrdenesTiempo, CadaFormatoDaUnaCifra)
    {
        for (const auto& modulo : { ayudas::rutaModulo(), ayudas::rutaLv2(), ayudas::rutaClap() })
        {
            SCOPED_TRACE (modulo.getFullPathName());
            juce::ChildProcess proceso;
            ASSERT_TRUE (proceso.start (juce::StringArray { ayudas::rutaHost().getFullPathName(), "time", "--module",
                                                            modulo.getFullPathName(), "--seconds", "1", "--set", "drive=12" },
                                        juce::ChildProcess::wantStdOut));
            const auto salida = proceso.readAllProcessOutput();
            EXPECT_EQ (proceso.getExitCode(), 0u) << salida;

            const auto linea = juce::StringArray::fromLines (salida).joinIntoString ("\n")
                                   .fromFirstOccurrenceOf ("Brasko 808: ", false, false);
            EXPECT_TRUE (linea.contains (" ns per stereo frame, blocks of 512")) << salida;
            EXPECT_GT (linea.getDoubleValue(), 0.0) << salida;
        }

        const auto fallo = ayudas::ejecutarHost ({ "time", "--module", ayudas::rutaLv2().getFullPathName(),
                                                   "--plugin", "urn:brasko:none", "--seconds", "1" });
        EXPECT_EQ (fallo.codigo, 1);
        EXPECT_TRUE (fallo.errores.contains ("urn:brasko:none")) << fallo.errores;
    }
}
