# --- CLAP ---------------------------------------------------------------------
# The vendored CLAP wrapper (third_party/clap-juce-extensions, see docs/developers.md for
# what was changed in it) makes Brasko808_CLAP from the same shared code.
add_subdirectory(third_party/clap-juce-extensions EXCLUDE_FROM_ALL)
clap_juce_extensions_plugin(TARGET Brasko808
    CLAP_ID "${BRASKO_CLAP_ID}"
    CLAP_FEATURES audio-effect distortion stereo
    CLAP_USE_JUCE_PARAMETER_RANGES ALL)
list(APPEND BRASKO_FORMATOS CLAP)
