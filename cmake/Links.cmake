# How the formats, the tests and the benchmark link the shared code.

foreach(formato ${BRASKO_FORMATOS})
    # clang keeps a sanitizer's runtime (and the fuzzer's coverage) in the program that
    # loads a module, not in the module: the framework's check that a module leaves no
    # symbol undefined cannot hold in those builds.
    if(BRASKO_SANITIZERS AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT formato STREQUAL "Standalone")
        target_link_options(Brasko808_${formato} PRIVATE -Wl,-z,undefs)
    endif()
endforeach()

# The plug-in's own classes as the tests and the benchmark see them. The shared code
# library (Brasko808) is compiled once, framework included; whoever links this gets that
# library and exactly the include paths and definitions it was compiled with, so every
# translation unit sees the framework's classes as the library does.
add_library(BraskoCodigo INTERFACE)
target_link_libraries(BraskoCodigo INTERFACE Brasko808 BraskoRecursos)
target_include_directories(BraskoCodigo INTERFACE $<TARGET_PROPERTY:Brasko808,INCLUDE_DIRECTORIES>)
brasko_framework_system_for(BraskoCodigo Brasko808)
target_compile_definitions(BraskoCodigo INTERFACE $<TARGET_PROPERTY:Brasko808,COMPILE_DEFINITIONS>)
