# The plug-in: the framework's plug-in target Brasko808 (its shared code: the processor, the
# window, the look and feel) and the formats the framework builds from it.

juce_add_binary_data(BraskoRecursos
    SOURCES
        ${CMAKE_SOURCE_DIR}/resources/logo.png
        ${CMAKE_SOURCE_DIR}/resources/PlusJakartaSans-Medium.ttf
        ${CMAKE_SOURCE_DIR}/resources/PlusJakartaSans-Bold.ttf
        ${CMAKE_SOURCE_DIR}/resources/PlusJakartaSans-ExtraBold.ttf)
set_target_properties(BraskoRecursos PROPERTIES POSITION_INDEPENDENT_CODE ON)

# Windows gets the VST3 and the app (packaging/windows/).
set(BRASKO_FORMATOS VST3 LV2 Standalone)
if(WIN32)
    set(BRASKO_FORMATOS VST3 Standalone)
endif()

juce_add_plugin(Brasko808
    PRODUCT_NAME "${BRASKO_PRODUCTO}"
    COMPANY_NAME "${BRASKO_FABRICANTE}"
    COMPANY_WEBSITE "https://${hostFabricante}"
    COMPANY_EMAIL ""
    PLUGIN_MANUFACTURER_CODE ${BRASKO_CODIGO_FABRICANTE}
    PLUGIN_CODE ${BRASKO_CODIGO_PLUGIN}
    VERSION ${PROJECT_VERSION}
    FORMATS ${BRASKO_FORMATOS}
    LV2URI "${BRASKO_LV2_URI}"
    VST3_CATEGORIES Fx Distortion
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    COPY_PLUGIN_AFTER_BUILD FALSE)

# The shared code every format is built from: the processor, its parameters and state, the
# window and its look and feel.
set(BRASKO_FUENTES
    plugin/Estado.cpp plugin/Identidad.h plugin/Parametros.cpp plugin/Procesador.cpp
    plugin/Procesador.h plugin/ProcesadorAudio.cpp plugin/TablaParametros.h
    common/Numero.h
    editor/Cabecera.cpp editor/Cabecera.h editor/Controles.cpp editor/Controles.h
    editor/Disposicion.h editor/Editor.cpp editor/Editor.h editor/MarcaFoco.cpp editor/MarcaFoco.h
    editor/PanelCaracter.cpp
    editor/PanelCaracter.h editor/PanelDrive.cpp editor/PanelDrive.h editor/PanelSalida.cpp
    editor/PanelSalida.h editor/Pie.cpp editor/Pie.h editor/Textos.cpp editor/Textos.h
    editor/Zona.cpp editor/Zona.h
    style/EstiloBrasko.cpp style/EstiloBrasko.h style/MetricasFuente.cpp style/MetricasFuente.h
    style/Paleta.h)
target_sources(Brasko808 PRIVATE ${BRASKO_FUENTES})
brasko_own_sources(${BRASKO_FUENTES})
target_include_directories(Brasko808 PUBLIC ${CMAKE_SOURCE_DIR})

target_compile_definitions(Brasko808
    PUBLIC
        ${BRASKO_MARCO_AJUSTES}
        JUCE_VST3_CAN_REPLACE_VST2=0
        # The standalone app plays through ALSA or JACK (loaded at run time if present).
        JUCE_ALSA=1
        JUCE_JACK=1
        # Debian's JUCE takes the LV2 URI from this definition only; without it the URI
        # would be the product name, which LV2 hosts refuse.
        "JucePlugin_LV2URI=\"${BRASKO_LV2_URI}\""
        BRASKO_HOST_FABRICANTE="${hostFabricante}"
        BRASKO_DIRECCION_WEB_PIE="${direccionWebPie}")

target_link_libraries(Brasko808
    PRIVATE
        BraskoRecursos
        juce::juce_audio_utils
        # The engine's filter design is the framework's: its DSP code is compiled here.
        juce::juce_dsp
    PUBLIC
        brasko_motor
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)

# The plug-in's thread-locals (the framework's VST3 client has one it sets while a host's
# parameter change is applied on the audio thread) in the static TLS block threads are
# made with: in a library the host loads later, the default model allocates a thread's
# copy on its first use, which would be an allocation on the host's audio thread.
target_compile_options(Brasko808 PUBLIC -ftls-model=initial-exec)

# The parameter table alone (plugin/TablaParametros.h, no framework), for the host tool,
# the tests and the build steps that describe the parameters.
add_library(brasko_parametros INTERFACE)
target_sources(brasko_parametros INTERFACE ${CMAKE_SOURCE_DIR}/plugin/TablaParametros.h)
target_include_directories(brasko_parametros INTERFACE ${CMAKE_SOURCE_DIR})
