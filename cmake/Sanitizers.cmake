# Sanitizers for every target (BRASKO_SANITIZERS), and the compiler settings every
# target shares.
set(BRASKO_SANITIZERS "" CACHE STRING "Sanitizers for every target (for example address,undefined or thread)")

if(BRASKO_SANITIZERS)
    # Line tables are all a sanitizer's report needs (file and line of every frame), and
    # build far quicker than full debug information; a Debug build keeps its -g.
    add_compile_options(-fsanitize=${BRASKO_SANITIZERS} -fno-omit-frame-pointer
                        $<$<NOT:$<CONFIG:Debug>>:-g1>)
    add_link_options(-fsanitize=${BRASKO_SANITIZERS})
    # clang's UndefinedBehaviorSanitizer also checks the type of every call through a
    # function pointer; the framework's bundled LV2 libraries (serd, sord, lilv) call their
    # C callbacks through types that differ only in the handle's pointer type. Every other
    # check stays on.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND BRASKO_SANITIZERS MATCHES "undefined")
        add_compile_options(-fno-sanitize=function)
        add_link_options(-fno-sanitize=function)
    endif()
endif()

# clang 19 and later check a template's non-dependent code where the template is defined,
# and a constructor template of the framework's plug-in instance class (7.0.5) fails that
# check though nothing uses it: clang parses template bodies where they are used instead.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fdelayed-template-parsing>)
endif()
