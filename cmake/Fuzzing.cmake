# Coverage-guided fuzzing (clang's libFuzzer): every target compiled with the fuzzer's
# coverage, so that the fuzz targets (tests/fuzz/) see the paths they open in our code, in
# the framework's and in the built plug-ins they load.
option(BRASKO_FUZZ "Build the fuzz targets (clang only; with BRASKO_SANITIZERS=address,undefined)" OFF)
if(BRASKO_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "BRASKO_FUZZ needs clang (for example -DCMAKE_CXX_COMPILER=clang++-22)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
