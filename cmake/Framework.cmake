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
