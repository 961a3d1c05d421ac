// Fuzz target: a saved state handed to the built LV2 library through its state interface,
// as a host restores a session: the bytes as the state string, as a program number, or
// under another type. Whatever they are, the library takes them, runs, and the state it
// saves afterwards restores to itself.
#include "AnfitrionLv2.h"
#include "Fuzz.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace anfitrion_lv2;

namespace
{
    const LV2_State_Interface& estado()
    {
        static const auto* unico = static_cast<const LV2_State_Interface*> (descriptor().extension_data (LV2_STATE__interface));
        fuzz::exigir (unico != nullptr, "the library has no state interface");
        return *unico;
    }

    Almacen guardar (Instancia& instancia)
    {
        Almacen almacen;
        fuzz::exigir (estado().save (instancia.get(), Almacen::guardar, &almacen, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE,
                                     nullptr) == LV2_STATE_SUCCESS, "save failed");
        return almacen;
    }

    bool iguales (const Almacen& a, const Almacen& b)
    {
        if (a.valores.size() != b.valores.size())
            return false;
        for (const auto& [clave, valor] : a.valores)
        {
            const auto it = b.valores.find (clave);
            if (it == b.valores.end() || it->second.tipo != valor.tipo || it->second.bytes != valor.bytes)
                return false;
        }
        return true;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* datos, size_t tamano)
{
    // Never destroyed: libFuzzer ends the process from its own thread while an input may
    // still be running on this one.
    static auto& instancia = *new Instancia (bienFormadas (512));
    fuzz::exigir (instancia.valida(), "the library did not instantiate");

    FuzzedDataProvider entrada (datos, tamano);
    const char* tipos[] = { LV2_ATOM__String, LV2_ATOM__Chunk, LV2_ATOM__Int, LV2_ATOM__Path };
    const char* claves[] = { "StateString", "Program" };
    const auto clave = uriPlugin + ":" + entrada.PickValueInArray (claves);
    const auto tipo = entrada.PickValueInArray (tipos);
    const auto bytes = entrada.ConsumeRemainingBytes<uint8_t>();

    Almacen almacen;
    almacen.valores[mapa() (clave)] = { mapa() (tipo), bytes };
    estado().restore (instancia.get(), Almacen::leer, &almacen, 0, nullptr);

    auto izquierda = seno (256, 100.0, 0.5f), derecha = izquierda;
    instancia.correr (izquierda, derecha, 256);
    fuzz::exigir (todoFinito (izquierda) && todoFinito (derecha), "the audio after a restored state is not finite");

    const auto guardado = guardar (instancia);
    fuzz::exigir (estado().restore (instancia.get(), Almacen::leer, const_cast<Almacen*> (&guardado), 0, nullptr)
                  == LV2_STATE_SUCCESS, "the library refused its own state");
    fuzz::exigir (iguales (guardar (instancia), guardado), "a saved state did not restore to itself");
    return 0;
}
