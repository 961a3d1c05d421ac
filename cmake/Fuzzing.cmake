# Coverage-guided fuzzing (clang's libFuzzer): every target compiled with the fuzzer's
# coverage, so that the fuzz targets (tests/fuzz/) see the paths they open in our code, in
# the framework's and in the built plug-ins they load.
option(BRASKO_FUZZ "Build the fuzz targets (clang only; with BRASKO_SANITIZERS=address,undefined)" OFF)
if(BRASKO_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "BRASKO_FUZZ needs clang (for example -DCMAKE_CXX_COMPILER=clang++-22)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link
                        -fsanitize-coverage-ignorelist=${PROJECT_SOURCE_DIR}/tests/fuzz/sin-cobertura.txt)
endif()

# The fuzz targets exist for what hosts hand the plug-in: states, options, events, audio
# files, and the edges of the formats that read them. The audio they push on the way goes
# through the engine's kernels and the framework's DSP, which no input steers: at -O0 with
# coverage those took most of every input's time. In the fuzz build they are compiled
# optimised and without the fuzzer's coverage (the sanitizers stay on); the engine's own
# per-block code (Motor, Mezclador), whose branches the audio target steers, keeps its
# coverage and is optimised too. The host library's copy of the framework, which the
# tests use only as a host (its assertions fail no test there), has its assertions off:
# its audio-file readers assert on every malformed header the audio target makes, each
# assertion a read of /proc/self/status.
if(BRASKO_FUZZ)
    set(BRASKO_FUZZ_OPTIMIZADO -O2)
    set(BRASKO_FUZZ_SIN_COBERTURA -O2 -fno-sanitize=fuzzer-no-link)

    function(brasko_fuzz_ajustar)
        get_target_property(fuentes brasko_motor SOURCES)
        get_target_property(carpeta brasko_motor SOURCE_DIR)
        foreach(fuente IN LISTS fuentes)
            if(fuente MATCHES "(Motor|Mezclador)\\.cpp$")
                set_property(SOURCE ${fuente} DIRECTORY ${carpeta} APPEND PROPERTY COMPILE_OPTIONS ${BRASKO_FUZZ_OPTIMIZADO})
            elseif(fuente MATCHES "\\.cpp$")
                set_property(SOURCE ${fuente} DIRECTORY ${carpeta} APPEND PROPERTY COMPILE_OPTIONS ${BRASKO_FUZZ_SIN_COBERTURA})
            endif()
        endforeach()

        foreach(modulo juce_dsp juce_audio_basics)
            set_property(SOURCE "${JUCE_MODULES_DIR}/${modulo}/${modulo}.cpp"
                         TARGET_DIRECTORY Brasko808 brasko_marco_dsp BraskoAnfitrion
                         APPEND PROPERTY COMPILE_OPTIONS ${BRASKO_FUZZ_SIN_COBERTURA})
        endforeach()

        if(TARGET BraskoAnfitrion)
            target_compile_definitions(BraskoAnfitrion PRIVATE JUCE_DISABLE_ASSERTIONS=1)
        endif()
    endfunction()
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL brasko_fuzz_ajustar)
endif()
