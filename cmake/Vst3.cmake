# The VST3: the framework's VST3 client compiled from a patched copy of Debian's files
# (formats/vst3/parchear.cmake, explained in docs/developers.md), with the layer of ours it
# calls (formats/vst3/AvisosAnfitrion.*). Nothing of the framework is kept in the source
# tree: the copies are made in the build tree, from the installed files, at build time.
if(NOT TARGET Brasko808_VST3)
    return()
endif()

set(BRASKO_MARCO_VST3 "${CMAKE_BINARY_DIR}/marco-vst3")
set(BRASKO_COPIAS_VST3
    "${BRASKO_MARCO_VST3}/juce_audio_processors/format_types/juce_VST3Common.h"
    "${BRASKO_MARCO_VST3}/juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp")
add_custom_command(OUTPUT ${BRASKO_COPIAS_VST3}
    COMMAND "${CMAKE_COMMAND}" "-DMODULOS=${JUCE_MODULES_DIR}" "-DDESTINO=${BRASKO_MARCO_VST3}"
            -P "${CMAKE_SOURCE_DIR}/formats/vst3/parchear.cmake"
    DEPENDS "${CMAKE_SOURCE_DIR}/formats/vst3/parchear.cmake"
            "${JUCE_MODULES_DIR}/juce_audio_processors/format_types/juce_VST3Common.h"
            "${JUCE_MODULES_DIR}/juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp"
    COMMENT "Patching a copy of the framework's VST3 client"
    VERBATIM)

# Debian's client source is not compiled; ours includes the patched copy, found first on
# the include path. The copy's own relative includes ("../utility/...") are Debian's.
set_source_files_properties("${JUCE_MODULES_DIR}/juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp"
                            PROPERTIES HEADER_FILE_ONLY TRUE)
set_source_files_properties(${BRASKO_COPIAS_VST3} PROPERTIES HEADER_FILE_ONLY TRUE GENERATED TRUE)
set_source_files_properties(formats/vst3/ClienteVst3.cpp PROPERTIES
    COMPILE_OPTIONS "-iquote;${JUCE_MODULES_DIR}/juce_audio_plugin_client/VST3")
target_include_directories(Brasko808_VST3 BEFORE PRIVATE "${BRASKO_MARCO_VST3}")

set(BRASKO_FUENTES_VST3 formats/vst3/AvisosAnfitrion.cpp formats/vst3/AvisosAnfitrion.h formats/vst3/SilencioVst3.h)
target_sources(Brasko808_VST3 PRIVATE formats/vst3/ClienteVst3.cpp ${BRASKO_FUENTES_VST3} ${BRASKO_COPIAS_VST3})
brasko_own_sources(${BRASKO_FUENTES_VST3})
