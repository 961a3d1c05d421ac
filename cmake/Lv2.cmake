# The LV2 bundle: the framework's LV2 client behind entry points of our own
# (formats/lv2/), and its Turtle completed once the framework has written it.
if(NOT TARGET Brasko808_LV2)
    return()
endif()

# The LV2 entry points hosts call are ours (formats/lv2/EnvolturaLv2.cpp: 8-byte block
# lengths, bounded preparation; formats/lv2/CorridaLv2.cpp: the audio side, run without
# allocating or locking); they call the framework's LV2 client, whose entry points are
# compiled under these names instead.
set(BRASKO_FUENTES_LV2 formats/lv2/EnvolturaLv2.cpp formats/lv2/CorridaLv2.cpp formats/lv2/CorridaLv2.h)
target_sources(Brasko808_LV2 PRIVATE ${BRASKO_FUENTES_LV2})
brasko_own_sources(${BRASKO_FUENTES_LV2})
set_property(SOURCE "${JUCE_MODULES_DIR}/juce_audio_plugin_client/juce_audio_plugin_client_LV2.cpp"
             APPEND PROPERTY COMPILE_DEFINITIONS
                 lv2_descriptor=descriptorLv2DelMarco
                 lv2ui_descriptor=descriptorUiLv2DelMarco)

# The Turtle's units and maker entry. The units come from the parameter table, through a
# small program of the build machine.
add_executable(brasko_lv2_units packaging/UnidadesLv2.cpp)
target_link_libraries(brasko_lv2_units PRIVATE brasko_parametros)
brasko_own_sources(packaging/UnidadesLv2.cpp)
add_dependencies(Brasko808_LV2 brasko_lv2_units)

set(BRASKO_UNIDADES_LV2 "${CMAKE_BINARY_DIR}/lv2-units.cmake")
add_custom_command(TARGET Brasko808_LV2 POST_BUILD
    COMMAND brasko_lv2_units "${BRASKO_UNIDADES_LV2}"
    COMMAND "${CMAKE_COMMAND}" "-DBUNDLE=$<GENEX_EVAL:$<TARGET_PROPERTY:Brasko808_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>"
            "-DUNIDADES=${BRASKO_UNIDADES_LV2}"
            -P "${CMAKE_SOURCE_DIR}/packaging/lv2-turtle.cmake"
    VERBATIM)
