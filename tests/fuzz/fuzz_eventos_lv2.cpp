// Fuzz target: parameter value streams through the built LV2 library, as a host sends
// them in a run's event sequence: patch:Set objects for any of the six parameters (or
// another property) with a value of any atom type and any bytes (NaN, infinities and
// numbers far outside the ranges included), at any frame, in runs of any length, with the
// host's enabled and free-wheeling ports switched. The audio must stay finite.
#include "AnfitrionLv2.h"
#include "Fuzz.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace anfitrion_lv2;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* datos, size_t tamano)
{
    // Never destroyed: libFuzzer ends the process from its own thread while an input may
    // still be running on this one.
    static auto& instancia = *new Instancia (deAudacity());
    fuzz::exigir (instancia.valida(), "the library did not instantiate");

    FuzzedDataProvider entrada (datos, tamano);
    const char* propiedades[] = { "drive", "caracter", "mezcla", "salida", "compensar", "techo", "otra" };
    const char* tipos[] = { LV2_ATOM__Float, LV2_ATOM__Double, LV2_ATOM__Int, LV2_ATOM__Long, LV2_ATOM__Bool,
                            LV2_ATOM__String, LV2_ATOM__URID };

    for (int corrida = 0; corrida < 8 && entrada.remaining_bytes() > 0; ++corrida)
    {
        const auto n = largoDeCorrida (entrada, 1);
        const auto eventos = entrada.ConsumeIntegralInRange<int> (0, 12);
        int64_t frame = 0;

        for (int e = 0; e < eventos; ++e)
        {
            frame = std::min<int64_t> (n - 1, frame + entrada.ConsumeIntegralInRange<int64_t> (0, n));
            const auto tipo = entrada.PickValueInArray (tipos);
            const auto valor = entrada.ConsumeBytes<uint8_t> (entrada.ConsumeIntegralInRange<size_t> (0, 8));
            instancia.fijarCrudo (entrada.PickValueInArray (propiedades), mapa() (tipo), valor, frame);
        }

        instancia.fijarActivado (entrada.ConsumeIntegralInRange<int> (0, 7) != 0);
        instancia.fijarRuedaLibre (entrada.ConsumeIntegralInRange<int> (0, 7) == 0);

        auto izquierda = seno (n, 80.0, entrada.ConsumeFloatingPointInRange<float> (0.0f, 4.0f)), derecha = izquierda;
        instancia.correr (izquierda, derecha, n);
        fuzz::exigir (todoFinito (izquierda) && todoFinito (derecha), "finite audio came out not finite");
    }

    return 0;
}
