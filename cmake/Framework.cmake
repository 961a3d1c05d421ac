# The framework (Debian's JUCE 7.0.5) and what every target that compiles its code shares.
find_package(JUCE 7.0.5 CONFIG REQUIRED)

# Settings of the framework's own code, the same in every target that compiles it, so that
# its classes look the same from the engine, the plug-in and the tests.
set(BRASKO_MARCO_AJUSTES
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_CURL=0
    JUCE_WEB_BROWSER=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_DISPLAY_SPLASH_SCREEN=0)

# -Werror for our own files only: the framework's module sources compile inside the same
# targets and GCC 12 warns about some of them.
option(BRASKO_WERROR "Treat warnings in the project's own sources as errors" OFF)
function(brasko_own_sources)
    if(BRASKO_WERROR)
        set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS -Werror)
    endif()
endfunction()

# The framework's code is not ours to fix, and its warnings would bury ours. Its headers are
# system headers for every target that uses a module (the compiler shows no warning from
# them), and its module sources, which compile inside our targets, compile with warnings
# off (see brasko_framework_sources_quiet). Our own files keep every warning, and -Werror.
file(GLOB BRASKO_MARCO_MODULOS LIST_DIRECTORIES true RELATIVE "${JUCE_MODULES_DIR}" "${JUCE_MODULES_DIR}/juce_*")
foreach(modulo IN LISTS BRASKO_MARCO_MODULOS ITEMS juce_vst3_headers juce_lilv_headers juce_ara_headers)
    if(TARGET ${modulo})
        get_target_property(carpetas ${modulo} INTERFACE_INCLUDE_DIRECTORIES)
        if(carpetas)
            set_property(TARGET ${modulo} APPEND PROPERTY INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${carpetas})
        endif()
    endif()
endforeach()

# A target that hands the framework's include folders on as its own (a library compiled
# with the framework, seen by the tests as it was compiled) hands them on as system folders.
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" BRASKO_MARCO_RAIZ "${JUCE_MODULES_DIR}")
function(brasko_framework_system_for objetivo origen)
    set_property(TARGET ${objetivo} APPEND PROPERTY INTERFACE_SYSTEM_INCLUDE_DIRECTORIES
                 "$<FILTER:$<TARGET_PROPERTY:${origen},INCLUDE_DIRECTORIES>,INCLUDE,^${BRASKO_MARCO_RAIZ}>")
endfunction()

# The framework's module sources (juce_core.cpp and the like, and the plug-in wrappers)
# include their own headers by relative path, so they are no system headers to the
# compiler: they get -w in every folder of the build, as source properties are per folder.
# Called once, at the end of the top-level CMakeLists.txt, when every folder and target
# is known.
function(brasko_framework_sources_quiet)
    file(GLOB fuentes "${JUCE_MODULES_DIR}/*/*.cpp" "${JUCE_MODULES_DIR}/*/*.c"
                      "${JUCE_MODULES_DIR}/juce_audio_plugin_client/LV2/*.cpp")
    set(carpetas "${CMAKE_SOURCE_DIR}")
    set(pendientes "${CMAKE_SOURCE_DIR}")
    while(pendientes)
        list(POP_FRONT pendientes carpeta)
        get_property(hijas DIRECTORY "${carpeta}" PROPERTY SUBDIRECTORIES)
        list(APPEND carpetas ${hijas})
        list(APPEND pendientes ${hijas})
    endwhile()
    if(NOT fuentes)
        message(FATAL_ERROR "No module sources of the framework in ${JUCE_MODULES_DIR}: its layout changed")
    endif()
    set_source_files_properties(${fuentes} DIRECTORY ${carpetas} PROPERTIES COMPILE_OPTIONS -w)

    # The framework gives each format's target (which compiles our LV2 edge and our app
    # too) the shared code's include folders as plain ones.
    foreach(formato VST3 LV2 CLAP Standalone)
        if(TARGET Brasko808_${formato})
            target_include_directories(Brasko808_${formato} SYSTEM PRIVATE
                "$<FILTER:$<TARGET_PROPERTY:Brasko808,INCLUDE_DIRECTORIES>,INCLUDE,^${BRASKO_MARCO_RAIZ}>")
        endif()
    endforeach()
endfunction()
