#pragma once

#include <juce_core/juce_core.h>

// Spanish for the framework's own texts the app shows: the audio settings, the state
// files' dialogs, their questions and their errors, the names of months and folders.
// Global to the process: the standalone app only.
void traducirTextosDelMarco();
