# The named presets (plugin/Preajustes.h) as each format's files, written by a small
# program of the build machine into build/presets: vst3/*.vstpreset and lv2/<product>
# presets.lv2. The cross build compiles that program with the build machine's own compiler
# (it needs nothing but the two tables).
set(BRASKO_PRESETS_DIR "${CMAKE_BINARY_DIR}/presets")
set(BRASKO_PRESETS_FUENTES
    ${CMAKE_SOURCE_DIR}/packaging/Preajustes.cpp ${CMAKE_SOURCE_DIR}/plugin/EstadoPreajuste.h
    ${CMAKE_SOURCE_DIR}/plugin/Preajustes.h ${CMAKE_SOURCE_DIR}/plugin/TablaParametros.h)

if(CMAKE_CROSSCOMPILING)
    find_program(BRASKO_BUILD_MACHINE_CXX NAMES c++ g++ REQUIRED)
    set(BRASKO_PRESETS_PROGRAMA "${CMAKE_BINARY_DIR}/brasko_presets")
    add_custom_command(OUTPUT "${BRASKO_PRESETS_PROGRAMA}"
        COMMAND "${BRASKO_BUILD_MACHINE_CXX}" -std=c++17 -O1 "-I${CMAKE_SOURCE_DIR}"
                "${CMAKE_SOURCE_DIR}/packaging/Preajustes.cpp" -o "${BRASKO_PRESETS_PROGRAMA}"
        DEPENDS ${BRASKO_PRESETS_FUENTES}
        VERBATIM)
    set(BRASKO_PRESETS_DEPENDE "${BRASKO_PRESETS_PROGRAMA}")
else()
    add_executable(brasko_presets packaging/Preajustes.cpp plugin/EstadoPreajuste.h plugin/Preajustes.h)
    target_link_libraries(brasko_presets PRIVATE brasko_parametros)
    brasko_own_sources(packaging/Preajustes.cpp)
    set(BRASKO_PRESETS_PROGRAMA "$<TARGET_FILE:brasko_presets>")
    set(BRASKO_PRESETS_DEPENDE brasko_presets)
endif()

add_custom_command(OUTPUT "${BRASKO_PRESETS_DIR}/presets.stamp"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${BRASKO_PRESETS_DIR}/vst3" "${BRASKO_PRESETS_DIR}/lv2"
    COMMAND "${BRASKO_PRESETS_PROGRAMA}" "${BRASKO_PRESETS_DIR}" "${BRASKO_LV2_URI}" "${BRASKO_VST3_CLASE}"
            "${BRASKO_PRODUCTO}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${BRASKO_PRESETS_DIR}/presets.stamp"
    DEPENDS ${BRASKO_PRESETS_DEPENDE} ${BRASKO_PRESETS_FUENTES}
    COMMENT "Writing the presets for VST3 and LV2"
    VERBATIM)
add_custom_target(brasko_presets_files ALL DEPENDS "${BRASKO_PRESETS_DIR}/presets.stamp")

# Where VST3 hosts look for a plug-in's presets, below a shared or a user's preset folder.
set(BRASKO_PRESETS_VST3_SUBCARPETA "${BRASKO_FABRICANTE}/${BRASKO_PRODUCTO}")
string(APPEND BRASKO_ARTEFACTS "BRASKO_PRESETS_BUILT='${BRASKO_PRESETS_DIR}'\n")
