# The Windows build: what the framework leaves to the project there, and the packages.
#   - libpng, libjpeg and zlib, which Debian's JUCE takes from the system on every platform;
#   - one version resource, ours, on the modules (VST3 and CLAP) and on the app;
#   - the modules and the app stripped;
#   - brasko_windows_packages: the NSIS installer and a .zip of the VST3 bundle and the CLAP.

# --- images ---------------------------------------------------------------------
# zlib's static archive, not its import library (the MinGW sysroot holds both).
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
add_library(BraskoImagenesWindows INTERFACE)
target_link_libraries(BraskoImagenesWindows INTERFACE PNG::PNG JPEG::JPEG ZLIB::ZLIB)
target_link_libraries(Brasko808 PRIVATE BraskoImagenesWindows)
set(BRASKO_IMAGENES BraskoImagenesWindows)

# DirectWrite is not implemented with MinGW in JUCE 7: text goes through GDI.
target_compile_definitions(Brasko808 PUBLIC JUCE_USE_DIRECTWRITE=0)

# --- version resource -------------------------------------------------------------
# The names are the ones the plug-in was given (juce_add_plugin), the version is the
# project's.
function(brasko_version_resource target file_type)
    get_target_property(BRASKO_RC_COMPANY Brasko808 JUCE_COMPANY_NAME)
    get_target_property(BRASKO_RC_PRODUCT Brasko808 JUCE_PRODUCT_NAME)
    foreach(texto BRASKO_RC_COMPANY BRASKO_RC_PRODUCT)
        string(REPLACE "\"" "\"\"" ${texto} "${${texto}}")
    endforeach()
    set(BRASKO_RC_FILE_TYPE ${file_type})
    set(BRASKO_RC_VERSION_TEXT ${PROJECT_VERSION})
    set(BRASKO_RC_VERSION_NUMBERS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")

    set(rc "${CMAKE_CURRENT_BINARY_DIR}/version-${target}.rc")
    configure_file("${CMAKE_CURRENT_LIST_DIR}/version.rc.in" "${rc}" @ONLY)
    target_sources(${target} PRIVATE "${rc}")
endfunction()

brasko_version_resource(Brasko808_VST3 VFT_DLL)
brasko_version_resource(Brasko808_CLAP VFT_DLL)
brasko_version_resource(Brasko808_Standalone VFT_APP)

# The framework gives every app a resource file of its own, with a second and
# incomplete version resource: the app keeps ours only.
get_target_property(fuentes Brasko808_Standalone SOURCES)
list(FILTER fuentes EXCLUDE REGEX "/resources\\.rc$")
set_property(TARGET Brasko808_Standalone PROPERTY SOURCES ${fuentes})

# --- strip ------------------------------------------------------------------------
foreach(destino Brasko808_VST3 Brasko808_CLAP Brasko808_Standalone)
    add_custom_command(TARGET ${destino} POST_BUILD
        COMMAND "${CMAKE_STRIP}" -s "$<TARGET_FILE:${destino}>"
        VERBATIM)
endforeach()

# --- installer and .zip -----------------------------------------------------------
find_program(BRASKO_MAKENSIS makensis REQUIRED)

set(BRASKO_PAQUETE "brasko-808-${PROJECT_VERSION}-windows-x64")
set(BRASKO_INSTALLER_BUILT "${CMAKE_BINARY_DIR}/${BRASKO_PAQUETE}-setup.exe")
set(BRASKO_ZIP_BUILT "${CMAKE_BINARY_DIR}/${BRASKO_PAQUETE}-plugins.zip")
get_target_property(BRASKO_COMPANY Brasko808 JUCE_COMPANY_NAME)
get_target_property(BRASKO_PRODUCT Brasko808 JUCE_PRODUCT_NAME)
get_target_property(BRASKO_WEB Brasko808 JUCE_COMPANY_WEBSITE)

# The presets' lines of the installer, from the names the preset step wrote.
set(BRASKO_PRESETS_NSH "${CMAKE_BINARY_DIR}/presets.nsh")
add_custom_command(OUTPUT "${BRASKO_PRESETS_NSH}"
    COMMAND "${CMAKE_COMMAND}" "-DNAMES=${BRASKO_PRESETS_DIR}/nombres.txt" "-DPRESETS=${BRASKO_PRESETS_DIR}/vst3"
            "-DOUT=${BRASKO_PRESETS_NSH}" -P "${CMAKE_CURRENT_LIST_DIR}/presets-nsh.cmake"
    DEPENDS "${BRASKO_PRESETS_DIR}/presets.stamp" "${CMAKE_CURRENT_LIST_DIR}/presets-nsh.cmake"
    VERBATIM)

add_custom_command(OUTPUT "${BRASKO_INSTALLER_BUILT}"
    COMMAND "${BRASKO_MAKENSIS}" -V2 -INPUTCHARSET UTF8
            "-DPRODUCT=${BRASKO_PRODUCT}"
            "-DCOMPANY=${BRASKO_COMPANY}"
            "-DWEBSITE=${BRASKO_WEB}"
            "-DVERSION=${PROJECT_VERSION}"
            "-DVERSION_NUMBERS=${PROJECT_VERSION}.0"
            "-DVST3_DLL=$<TARGET_FILE:Brasko808_VST3>"
            "-DCLAP=$<TARGET_FILE:Brasko808_CLAP>"
            "-DAPP=${BRASKO_STANDALONE_BUILT}"
            "-DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE"
            "-DFONTS_LICENSE=${PROJECT_SOURCE_DIR}/resources/OFL.txt"
            "-DOUTFILE=${BRASKO_INSTALLER_BUILT}"
            "-DPRESETS_NSH=${BRASKO_PRESETS_NSH}"
            "${CMAKE_CURRENT_LIST_DIR}/installer.nsi"
    DEPENDS "${CMAKE_CURRENT_LIST_DIR}/installer.nsi" Brasko808_VST3 Brasko808_CLAP Brasko808_Standalone
            "${BRASKO_PRESETS_NSH}"
            "$<TARGET_FILE:Brasko808_VST3>" "$<TARGET_FILE:Brasko808_CLAP>" "$<TARGET_FILE:Brasko808_Standalone>"
    COMMENT "Building the installer ${BRASKO_PAQUETE}-setup.exe"
    VERBATIM)

# The .zip mirrors %CommonProgramFiles%: VST3/<PRODUCT>.vst3 and CLAP/<PRODUCT>.clap.
set(BRASKO_ZIP_RAIZ "${CMAKE_BINARY_DIR}/zip")
add_custom_command(OUTPUT "${BRASKO_ZIP_BUILT}"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${BRASKO_ZIP_BUILT}" "${BRASKO_ZIP_RAIZ}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${BRASKO_ZIP_RAIZ}/VST3" "${BRASKO_ZIP_RAIZ}/CLAP"
    COMMAND "${CMAKE_COMMAND}" -E copy_directory "${BRASKO_VST3_BUILT}" "${BRASKO_ZIP_RAIZ}/VST3/${BRASKO_PRODUCT}.vst3"
    COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:Brasko808_CLAP>" "${BRASKO_ZIP_RAIZ}/CLAP/${BRASKO_PRODUCT}.clap"
    COMMAND "${CMAKE_COMMAND}" -E chdir "${BRASKO_ZIP_RAIZ}" "${CMAKE_COMMAND}" -E tar cf "${BRASKO_ZIP_BUILT}" --format=zip VST3 CLAP
    DEPENDS Brasko808_VST3 Brasko808_CLAP "$<TARGET_FILE:Brasko808_VST3>" "$<TARGET_FILE:Brasko808_CLAP>"
    COMMENT "Packing the VST3 bundle and the CLAP into ${BRASKO_PAQUETE}-plugins.zip"
    VERBATIM)

add_custom_target(brasko_windows_packages DEPENDS "${BRASKO_INSTALLER_BUILT}" "${BRASKO_ZIP_BUILT}")

string(APPEND BRASKO_ARTEFACTS
"BRASKO_INSTALLER_BUILT='${BRASKO_INSTALLER_BUILT}'
BRASKO_ZIP_BUILT='${BRASKO_ZIP_BUILT}'
BRASKO_VST3_DLL_BUILT='$<TARGET_FILE:Brasko808_VST3>'
BRASKO_CLAP_INFO_BUILT='${CMAKE_BINARY_DIR}/clap-info/clap-info.exe'
")
