// The framework's VST3 client, compiled from the build tree's patched copy of Debian's file
// instead of Debian's own (formats/vst3/parchear.cmake; cmake/Vst3.cmake puts the copies
// ahead of Debian's modules on this target's include path).
#include <juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp>
