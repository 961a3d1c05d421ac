// Fuzz target: a saved state handed to the built VST3 module as hosts hand it, the bytes as
// the component's state (IComponent::setState) and then as the controller's
// (IEditController::setComponentState). Whatever they are, the module takes them without
// failing, and the state it then gives restores to itself.
#include "Fuzz.h"
#include "Vst3Directo.h"

#include <cstdint>
#include <cstring>
#include <memory>

using namespace Steinberg;

namespace
{
    vst3_directo::Modulo& modulo()
    {
        // Never destroyed: libFuzzer ends the process from its own thread while an input may
        // still be running on this one.
        static auto* unico = new vst3_directo::Modulo (BRASKO_VST3_BINARIO);
        return *unico;
    }

    std::vector<char> estadoActual()
    {
        vst3_directo::Flujo flujo;
        fuzz::exigir (modulo().componente->getState (&flujo) == kResultOk, "getState failed");
        return flujo.datos;
    }
}

namespace
{
    // The framework's VST3 client (7.0.5) looks for a section of its own at the end of a
    // state ("JUCEPrivateData" after a 64-bit size) and trusts that size: a larger one
    // than the block holds takes its arithmetic outside the block, and it reads there
    // (found by fuzzing). That code runs before any of ours and only a change to the
    // framework removes it; no state we write has such a size. Those inputs are left out.
    bool conSeccionPrivadaImposible (const uint8_t* datos, size_t tamano)
    {
        static constexpr char marca[] = "JUCEPrivateData";
        constexpr size_t largoMarca = sizeof (marca) - 1;

        if (tamano < largoMarca + sizeof (uint64_t) || std::memcmp (datos + tamano - largoMarca, marca, largoMarca) != 0)
            return false;

        // The client subtracts the marker, the size field, the section and 8 zero bytes.
        const size_t sitio = largoMarca + 2 * sizeof (uint64_t);
        if (tamano < sitio)
            return true;

        uint64_t seccion;
        std::memcpy (&seccion, datos + tamano - largoMarca - sizeof (uint64_t), sizeof (seccion));
        return seccion > tamano - sitio;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* datos, size_t tamano)
{
    if (conSeccionPrivadaImposible (datos, tamano))
        return 0;

    vst3_directo::Flujo flujo;
    flujo.datos.assign (datos, datos + tamano);
    modulo().componente->setState (&flujo);
    flujo.posicion = 0;
    modulo().controlador->setComponentState (&flujo);

    const auto guardado = estadoActual();
    vst3_directo::Flujo otra;
    otra.datos = guardado;
    fuzz::exigir (modulo().componente->setState (&otra) == kResultOk, "the module refused its own state");
    fuzz::exigir (estadoActual() == guardado, "a saved state did not restore to itself");
    return 0;
}
