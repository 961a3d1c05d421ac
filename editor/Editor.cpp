#include "editor/Editor.h"
#include "plugin/Procesador.h"

Editor::Editor (Procesador& p) : AudioProcessorEditor (p) { setSize (860, 450); }

void Editor::paint (juce::Graphics& g) { g.fillAll (juce::Colour (0xfff9e57e)); }
