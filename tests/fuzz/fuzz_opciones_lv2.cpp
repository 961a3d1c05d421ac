// Fuzz target: what a host hands the built LV2 library at instantiate, its options (any
// key, type, size and value) and its features (any of them left out), then a few runs of
// any length. Whatever they are, the library refuses the instance with NULL or runs it,
// and the audio it gives is finite.
#include "AnfitrionLv2.h"
#include "Fuzz.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace anfitrion_lv2;

// Every instance leaves the framework's messages and caches behind for later, so libFuzzer
// would count each input's allocations as a possible leak and scan the whole heap after
// it, most of the run's time. Leaks are looked for once, at the end of the run, over all
// the inputs (LeakSanitizer's own check at exit), and still fail it.
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    static std::vector<char*> argumentos (*argv, *argv + *argc);
    static char sinFugasPorEntrada[] = "-detect_leaks=0";
    argumentos.insert (argumentos.begin() + 1, sinFugasPorEntrada);
    argumentos.push_back (nullptr);
    *argc = (int) argumentos.size() - 1;
    *argv = argumentos.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* datos, size_t tamano)
{
    // One instance kept for the whole run, as a host keeps others beside the one it makes:
    // the framework inside starts its message thread (and its display connection) with
    // the first instance and stops it with the last, which would otherwise be every input.
    // Never destroyed: libFuzzer ends the process from its own thread.
    static auto& otra = *new Instancia (bienFormadas (512));
    fuzz::exigir (otra.valida(), "the library did not instantiate");

    FuzzedDataProvider entrada (datos, tamano);
    const char* claves[] = { LV2_BUF_SIZE__maxBlockLength, LV2_BUF_SIZE__minBlockLength, LV2_BUF_SIZE__nominalBlockLength,
                             LV2_BUF_SIZE__sequenceSize, LV2_PARAMETERS__sampleRate, "http://lv2plug.in/ns/extensions/ui#updateRate",
                             "http://lv2plug.in/ns/extensions/ui#scaleFactor", "urn:brasko:fuzz:unknown" };
    const char* tipos[] = { LV2_ATOM__Int, LV2_ATOM__Long, LV2_ATOM__Float, LV2_ATOM__Double, LV2_ATOM__Bool,
                            LV2_ATOM__String, LV2_ATOM__URID, "urn:brasko:fuzz:type" };

    std::vector<Opcion> opciones;
    const auto cuantas = entrada.ConsumeIntegralInRange<int> (0, 8);
    for (int i = 0; i < cuantas; ++i)
    {
        Opcion o { entrada.PickValueInArray (claves), entrada.PickValueInArray (tipos), {} };
        o.valor = entrada.ConsumeBytes<uint8_t> (entrada.ConsumeIntegralInRange<size_t> (0, 16));
        opciones.push_back (o);
    }

    std::vector<std::string> sinFunciones;
    for (const auto* funcion : { LV2_URID__map, LV2_OPTIONS__options, LV2_BUF_SIZE__boundedBlockLength })
        if (entrada.ConsumeIntegralInRange<int> (0, 7) == 0)
            sinFunciones.push_back (funcion);

    const double frecuencias[] = { 44100.0, 48000.0, 96000.0, 1.0, 0.0, -48000.0, 1.0e9 };
    Instancia instancia (opciones, sinFunciones, entrada.PickValueInArray (frecuencias));

    for (int corrida = 0; corrida < 4 && instancia.valida(); ++corrida)
    {
        const auto n = largoDeCorrida (entrada, 0);
        auto izquierda = seno (n, 100.0, 0.5f), derecha = izquierda;
        instancia.correr (izquierda, derecha, n);
        fuzz::exigir (todoFinito (izquierda) && todoFinito (derecha), "finite audio came out not finite");
    }

    return 0;
}
