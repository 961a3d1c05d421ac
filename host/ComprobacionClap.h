#pragma once

// What a CLAP validator checks, done on a built CLAP by our own host: the descriptor
// against the factory, every parameter's text round trip, a flush with no processing,
// the state saved, loaded and saved again, broken state streams, activation at other
// rates and block sizes, process at every block size, parameter events at their frames
// and out of order or out of range, the threads the plug-in calls its host on, and its
// window created, shown, hidden and destroyed twice.

#include <juce_core/juce_core.h>

#include <ostream>

namespace anfitrion
{
    // First what the plug-in reports of itself, one "what|value|..." line each (descriptor,
    // audio ports, parameters, latency, tail, state size, window APIs, extensions), then one
    // "check|ok|NAME|detail" or "check|FAIL|NAME|why" line per check. The window is left
    // out unless conVentana (it needs a screen). True when every check passed.
    bool comprobarClap (const juce::File& archivo, bool conVentana, std::ostream& salida);
}
