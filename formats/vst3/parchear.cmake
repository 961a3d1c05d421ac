# Run by the build (cmake -P, see cmake/Vst3.cmake): copies two files of the framework's
# VST3 client from Debian's JUCE 7.0.5 into the build tree and applies the patches below to
# the copies. Each patch replaces one piece of text that must appear exactly once; when it
# does not (another version of the framework), the build stops and names the patch.
#   -DMODULOS=<Debian's JUCE modules folder> -DDESTINO=<folder the copies go to>
# docs/developers.md ("The VST3 client's patches") explains each one.

if(NOT MODULOS OR NOT DESTINO)
    message(FATAL_ERROR "usage: cmake -DMODULOS=<juce modules> -DDESTINO=<output folder> -P parchear.cmake")
endif()

set(cabecera juce_audio_processors/format_types/juce_VST3Common.h)
set(cliente juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp)

# parche(NAME FILE OLD NEW): replaces OLD, found exactly once in the copy of FILE, by NEW.
function(parche nombre archivo viejo nuevo)
    set(texto "${texto_${archivo}}")
    string(FIND "${texto}" "${viejo}" primero)
    string(FIND "${texto}" "${viejo}" ultimo REVERSE)
    if(primero EQUAL -1 OR NOT primero EQUAL ultimo)
        message(FATAL_ERROR "VST3 client patch '${nombre}': the text it replaces is not exactly once in "
                            "${MODULOS}/${archivo}. These patches are written for Debian's JUCE 7.0.5; "
                            "another framework needs them checked again (docs/developers.md).")
    endif()
    string(REPLACE "${viejo}" "${nuevo}" texto "${texto}")
    set(texto_${archivo} "${texto}" PARENT_SCOPE)
endfunction()

foreach(archivo ${cabecera} ${cliente})
    file(READ "${MODULOS}/${archivo}" texto_${archivo})
endforeach()

# mapping-by-reference: the input bus's channel map read where it is, not copied (the copy
# allocated and freed a vector on every block).
parche(mapping-by-reference ${cabecera}
[==[            const auto mapping = map[busIndex];
]==]
[==[            const auto& mapping = map[busIndex];  // Brasko 808: mapping-by-reference
]==])

# host-values-told-later: a host's parameter change on the audio thread sets the value
# (an atomic store) and leaves its listeners to AvisosAnfitrion, which tells them before
# the component's state is saved or restored.
parche(host-values-told-later/include ${cliente}
[==[#include <juce_audio_processors/format_types/juce_VST3Common.h>
]==]
[==[#include <juce_audio_processors/format_types/juce_VST3Common.h>
#include "formats/vst3/AvisosAnfitrion.h"  // Brasko 808: host-values-told-later
]==])

parche(host-values-told-later/process ${cliente}
[==[                    if (auto* param = comPluginInstance->getParamForVSTParamID (vstParamID))
                        setValueAndNotifyIfChanged (*param, (float) change->value);
]==]
[==[                    if (auto* param = comPluginInstance->getParamForVSTParamID (vstParamID))
                        avisosAnfitrion.fijar (*param, (float) change->value);  // Brasko 808: host-values-told-later
]==])

parche(host-values-told-later/member ${cliente}
[==[    ClientBufferMapper bufferMapper;
]==]
[==[    ClientBufferMapper bufferMapper;

    // Brasko 808: host-values-told-later. The listeners are told as a host's change made on
    // this thread would tell them, so the controller does not send the change back.
    AvisosAnfitrion avisosAnfitrion { [] (AudioProcessorParameter& p)
    {
        const InParameterChangedCallbackSetter scopedSetter { inParameterChangedCallback };
        p.sendValueChangedMessageToListeners (p.getValue());
    } };
]==])

parche(host-values-told-later/set-state ${cliente}
[==[        FUnknownPtr<IBStream> stateRefHolder (state); // just in case the caller hasn't properly ref-counted the stream object
]==]
[==[        FUnknownPtr<IBStream> stateRefHolder (state); // just in case the caller hasn't properly ref-counted the stream object
        avisosAnfitrion.avisar();  // Brasko 808: host-values-told-later
]==])

parche(host-values-told-later/get-state ${cliente}
[==[        MemoryBlock mem;
        getStateInformation (mem);
]==]
[==[        MemoryBlock mem;
        avisosAnfitrion.avisar();  // Brasko 808: host-values-told-later
        getStateInformation (mem);
]==])

# private-trailer-bounds: the size of the client's own section at the end of a state is
# checked against the block. A size of 0 or one the block cannot hold (which takes in a
# negative one and any past 2^31) is damage: the plug-in's own part is read from the block
# without the section (its reader takes only what its own framing says), the bypass stays.
parche(private-trailer-bounds ${cliente}
[==[                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);
                size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);

                if (privateDataSize > 0)
                    setJucePrivateStateInformation (buffer + size, static_cast<int> (privateDataSize));

                size -= sizeof (uint64);
]==]
[==[                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);

                // Brasko 808: private-trailer-bounds
                const auto framing = jucePrivDataIdentifierSize + 2 * sizeof (uint64);

                if (size < framing || privateDataSize == 0 || privateDataSize > size - framing)
                {
                    size -= jucePrivDataIdentifierSize + sizeof (uint64);
                }
                else
                {
                    size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);
                    setJucePrivateStateInformation (buffer + size, static_cast<int> (privateDataSize));
                    size -= sizeof (uint64);
                }
]==])

# silence-flags: each output channel's silence flag set when its block is all zeros
# (hosts skip what follows a quiet plug-in), and the main input's channels the host flags
# as silent taken as zeros, so the engine rests on them (formats/vst3/SilencioVst3.h).
parche(silence-flags/include ${cliente}
[==[#include <juce_audio_processors/format_types/juce_VST3Common.h>
]==]
[==[#include <juce_audio_processors/format_types/juce_VST3Common.h>
#include "formats/vst3/SilencioVst3.h"  // Brasko 808: silence-flags
]==])

parche(silence-flags/input ${cliente}
[==[        auto& buffer = remappedBuffer.buffer;
]==]
[==[        auto& buffer = remappedBuffer.buffer;
        silencio_vst3::limpiarEntradasEnSilencio (data, buffer);  // Brasko 808: silence-flags
]==])

parche(silence-flags/output ${cliente}
[==[            if      (processSetup.symbolicSampleSize == Vst::kSample32) processAudio<float>  (data);
]==]
[==[            if      (processSetup.symbolicSampleSize == Vst::kSample32) { processAudio<float> (data); silencio_vst3::marcarSalidas (data); }  // Brasko 808: silence-flags
]==])

# Written only when changed, so that a new run of this script rebuilds nothing by itself.
foreach(archivo ${cabecera} ${cliente})
    file(WRITE "${DESTINO}/${archivo}.nuevo" "${texto_${archivo}}")
    file(COPY_FILE "${DESTINO}/${archivo}.nuevo" "${DESTINO}/${archivo}" ONLY_IF_DIFFERENT)
    file(REMOVE "${DESTINO}/${archivo}.nuevo")
endforeach()
