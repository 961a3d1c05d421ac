# How the formats, the tests and the benchmark link the shared code.

# The engine needs the framework's DSP code, which is compiled into the shared code
# library: whatever links the plug-in names that library once more after the engine's.
add_library(BraskoConMotor INTERFACE)
target_link_libraries(BraskoConMotor INTERFACE "$<LINK_ONLY:$<TARGET_FILE:Brasko808>>")
foreach(formato ${BRASKO_FORMATOS})
    target_link_libraries(Brasko808_${formato} PRIVATE BraskoConMotor)
    # clang keeps a sanitizer's runtime (and the fuzzer's coverage) in the program that
    # loads a module, not in the module: the framework's check that a module leaves no
    # symbol undefined cannot hold in those builds.
    if(BRASKO_SANITIZERS AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT formato STREQUAL "Standalone")
        target_link_options(Brasko808_${formato} PRIVATE -Wl,-z,undefs)
    endif()
endforeach()

# The plug-in's own classes as the tests and the benchmark see them. The shared code
# library above is compiled once, framework included; whoever links this gets that
# library and exactly the include paths and definitions it was compiled with, so every
# translation unit sees the framework's classes as the library does.
add_library(BraskoCodigo INTERFACE)
target_link_libraries(BraskoCodigo INTERFACE Brasko808 BraskoConMotor BraskoRecursos)
target_include_directories(BraskoCodigo INTERFACE $<TARGET_PROPERTY:Brasko808,INCLUDE_DIRECTORIES>)
brasko_framework_system_for(BraskoCodigo Brasko808)
target_compile_definitions(BraskoCodigo INTERFACE $<TARGET_PROPERTY:Brasko808,COMPILE_DEFINITIONS>)
