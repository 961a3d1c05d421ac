#pragma once

// The VST3 format: the framework's VST3 hosting, with the module's factory and its audio
// component also asked directly where a test needs what a host sees.

#include "FabricaVst3.h"
#include "Formato.h"

namespace Steinberg::Vst { class IComponent; }

namespace anfitrion
{
    // The factory of a ".vst3" module, read as a host reads it.
    std::optional<InfoFabrica> leerFabrica (const juce::File& modulo, juce::String& error);

    // The VST3 parameter ID the framework's VST3 client derives from a string ID.
    juce::uint32 idVst3 (const juce::String& idTexto);

    // The VST3 audio component behind an instance; null for other formats.
    Steinberg::Vst::IComponent* componenteVst3 (juce::AudioPluginInstance& instancia);
}
