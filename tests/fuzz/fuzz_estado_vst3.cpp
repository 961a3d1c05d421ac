// Fuzz target: a saved state handed to the built VST3 module as hosts hand it, the bytes as
// the component's state (IComponent::setState) and then as the controller's
// (IEditController::setComponentState). Whatever they are, damaged sections of the
// framework's client at the end included, the module takes them without failing or
// reading outside them, and the state it then gives restores to itself.
#include "Fuzz.h"
#include "Vst3Directo.h"

#include <cstdint>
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

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* datos, size_t tamano)
{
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
