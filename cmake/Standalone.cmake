# The standalone app: the framework's plug-in holder with a JUCEApplication and window of
# our own (app/: notice, settings without MIDI, state files, Spanish for the framework's
# texts and ALSA's channel names, icon, SIGTERM).
set(BRASKO_FUENTES_AUTONOMA
    app/AplicacionAutonoma.cpp app/VentanaAutonoma.cpp app/VentanaAutonoma.h
    app/AvisoAutonomo.cpp app/AvisoAutonomo.h app/DialogoAudio.cpp app/DialogoAudio.h
    app/DialogoEstado.cpp app/DialogoEstado.h app/AparienciaAutonoma.cpp app/AparienciaAutonoma.h
    app/TraduccionMarco.cpp app/TraduccionMarco.h app/CanalesEnEspanol.cpp app/CanalesEnEspanol.h)
target_sources(Brasko808_Standalone PRIVATE ${BRASKO_FUENTES_AUTONOMA})
target_compile_definitions(Brasko808_Standalone PRIVATE JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)
brasko_own_sources(${BRASKO_FUENTES_AUTONOMA})
