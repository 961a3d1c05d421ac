# The CLAP: our own entry around the processor (formats/clap/, on our own declarations of
# the interface, formats/clap/InterfazClap.h), a module linked with the same shared code
# as the other formats. It exports clap_entry and nothing else.
set(BRASKO_FUENTES_CLAP
    formats/clap/CorridaClap.cpp formats/clap/EntradaClap.cpp formats/clap/InterfazClap.h
    formats/clap/ParametrosClap.cpp formats/clap/PluginClap.cpp formats/clap/PluginClap.h
    formats/clap/PreajustesClap.cpp formats/clap/PreajustesClap.h
    formats/clap/VentanaClap.cpp formats/clap/VentanaClap.h)
add_library(Brasko808_CLAP MODULE ${BRASKO_FUENTES_CLAP})
brasko_own_sources(${BRASKO_FUENTES_CLAP})
target_link_libraries(Brasko808_CLAP PRIVATE Brasko808)
# The processor's headers need the framework's: the entry is compiled with exactly the
# include paths and definitions the shared code was compiled with.
target_include_directories(Brasko808_CLAP PRIVATE $<TARGET_PROPERTY:Brasko808,INCLUDE_DIRECTORIES>)
target_compile_definitions(Brasko808_CLAP PRIVATE $<TARGET_PROPERTY:Brasko808,COMPILE_DEFINITIONS>)
target_compile_definitions(Brasko808_CLAP PRIVATE BRASKO_CLAP_ID="${BRASKO_CLAP_ID}")

# Where the framework puts the other formats: <artefacts>/<config>/CLAP/<product>.clap.
set(BRASKO_CARPETA_CLAP "$<GENEX_EVAL:$<TARGET_PROPERTY:Brasko808,LIBRARY_OUTPUT_DIRECTORY>>/CLAP")
set_target_properties(Brasko808_CLAP PROPERTIES
    PREFIX ""
    SUFFIX ".clap"
    OUTPUT_NAME "${BRASKO_PRODUCTO}"
    LIBRARY_OUTPUT_DIRECTORY "${BRASKO_CARPETA_CLAP}"
    RUNTIME_OUTPUT_DIRECTORY "${BRASKO_CARPETA_CLAP}"
    ARCHIVE_OUTPUT_DIRECTORY "${BRASKO_CARPETA_CLAP}"
    JUCE_PLUGIN_ARTEFACT_FILE "${BRASKO_CARPETA_CLAP}/${BRASKO_PRODUCTO}.clap"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)

# Exactly clap_entry: on Linux a version script keeps every other symbol local (the
# framework's and the engine's included); on Windows only the symbol marked for export is.
if(NOT WIN32)
    set(BRASKO_EXPORTS_CLAP "${CMAKE_SOURCE_DIR}/formats/clap/clap.map")
    target_link_options(Brasko808_CLAP PRIVATE "-Wl,--version-script=${BRASKO_EXPORTS_CLAP}" -Wl,--no-undefined)
    set_property(TARGET Brasko808_CLAP APPEND PROPERTY LINK_DEPENDS "${BRASKO_EXPORTS_CLAP}")
endif()

list(APPEND BRASKO_FORMATOS CLAP)
