# Installing like Linux software: the plug-ins where hosts look for them, the app on the
# PATH, and a Debian package with the same layout (cpack -G DEB).
#   <prefix>/lib/vst3/Brasko 808.vst3
#   <prefix>/lib/lv2/Brasko 808.lv2
#   <prefix>/lib/clap/Brasko 808.clap       (a link to lib/brasko-808/clap/Brasko 808.clap)
#   <prefix>/lib/lv2/Brasko 808 presets.lv2  (the presets, for LV2 hosts)
#   <prefix>/share/vst3/presets/Verdascor Studios/Brasko 808/*.vstpreset
#   <prefix>/bin/brasko-808                  (the standalone app)
#   <prefix>/share/applications/brasko-808.desktop
#   <prefix>/share/man/man1/brasko-808.1.gz
#   <prefix>/share/doc/brasko-808/           (copyright in Debian's machine-readable
#                                             format, changelog)

if(BRASKO_MAINTAINER)
    set(BRASKO_MAINTAINER_EFECTIVO "${BRASKO_MAINTAINER}")
else()
    set(BRASKO_MAINTAINER_EFECTIVO "${BRASKO_FABRICANTE} <paquetes@${hostFabricante}>")
endif()

# The copyright file carries the fonts' licence in full, from resources/OFL.txt, laid out
# as the copyright format wants it (every line indented, empty lines as " .").
file(READ "${PROJECT_SOURCE_DIR}/resources/OFL.txt" BRASKO_OFL)
string(REGEX REPLACE "[ \t\r]+\n" "\n" BRASKO_OFL "${BRASKO_OFL}")
string(STRIP "${BRASKO_OFL}" BRASKO_OFL)
string(REPLACE "\n" "\n " BRASKO_OFL "${BRASKO_OFL}")
string(REPLACE "\n \n" "\n .\n" BRASKO_OFL "${BRASKO_OFL}")
string(REPLACE "\n \n" "\n .\n" BRASKO_OFL "${BRASKO_OFL}")

# The changelog's date is the build's, or SOURCE_DATE_EPOCH's for a reproducible one.
string(TIMESTAMP BRASKO_FECHA_CHANGELOG "%a, %d %b %Y %H:%M:%S +0000" UTC)

set(BRASKO_DOCS_PAQUETE "${CMAKE_BINARY_DIR}/packaging")
configure_file("${CMAKE_CURRENT_LIST_DIR}/copyright.in" "${BRASKO_DOCS_PAQUETE}/copyright" @ONLY)
configure_file("${CMAKE_CURRENT_LIST_DIR}/changelog.in" "${BRASKO_DOCS_PAQUETE}/changelog" @ONLY)

# Debian wants the changelog and the manual page compressed with gzip -9n (no name, no
# time stamp, so the package is the same from the same sources).
foreach(archivo changelog brasko-808.1)
    set(origen "${BRASKO_DOCS_PAQUETE}/${archivo}")
    if(archivo STREQUAL brasko-808.1)
        set(origen "${CMAKE_CURRENT_LIST_DIR}/${archivo}")
    endif()
    add_custom_command(OUTPUT "${BRASKO_DOCS_PAQUETE}/${archivo}.gz"
        COMMAND gzip -9n -c "${origen}" > "${BRASKO_DOCS_PAQUETE}/${archivo}.gz"
        DEPENDS "${origen}" VERBATIM)
    list(APPEND BRASKO_DOCS_COMPRIMIDOS "${BRASKO_DOCS_PAQUETE}/${archivo}.gz")
endforeach()
add_custom_target(BraskoDocsPaquete ALL DEPENDS ${BRASKO_DOCS_COMPRIMIDOS})

install(DIRECTORY "${BRASKO_VST3_BUILT}" DESTINATION lib/vst3 USE_SOURCE_PERMISSIONS)
install(DIRECTORY "${BRASKO_LV2_BUILT}" DESTINATION lib/lv2 USE_SOURCE_PERMISSIONS)
# The CLAP is a single library file. Right under lib/ the packaging tool would take it for a
# shared library and make the package call ldconfig on every install; it lives one folder
# deeper, and lib/clap, where CLAP hosts look, holds a link to it.
install(PROGRAMS "${BRASKO_CLAP_BUILT}" DESTINATION lib/brasko-808/clap)
install(CODE "set(BRASKO_CLAP_NOMBRE \"${BRASKO_PRODUCTO}.clap\")")
install(CODE [[
    set(carpeta "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/lib/clap")
    file(MAKE_DIRECTORY "${carpeta}")
    file(CREATE_LINK "../brasko-808/clap/${BRASKO_CLAP_NOMBRE}" "${carpeta}/${BRASKO_CLAP_NOMBRE}" SYMBOLIC)
]])
# The presets where hosts look: VST3 hosts in the shared preset folder, LV2 hosts in a
# bundle of their own beside the plug-in's.
install(DIRECTORY "${BRASKO_PRESETS_DIR}/vst3/" DESTINATION "share/vst3/presets/${BRASKO_PRESETS_VST3_SUBCARPETA}")
install(DIRECTORY "${BRASKO_PRESETS_DIR}/lv2/" DESTINATION lib/lv2)
install(PROGRAMS "${BRASKO_STANDALONE_BUILT}" DESTINATION bin RENAME brasko-808)
configure_file("${CMAKE_CURRENT_LIST_DIR}/brasko-808.desktop.in" "${CMAKE_BINARY_DIR}/brasko-808.desktop" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/brasko-808.desktop" DESTINATION share/applications)
install(FILES "${BRASKO_DOCS_PAQUETE}/brasko-808.1.gz" DESTINATION share/man/man1)
install(FILES "${BRASKO_DOCS_PAQUETE}/copyright" "${BRASKO_DOCS_PAQUETE}/changelog.gz"
        DESTINATION share/doc/brasko-808)

# Stripped as Debian strips them (dh_strip), when the install asks for it: cpack with
# CPACK_STRIP_FILES, or cmake --install --strip. The plug-ins are installed as folders
# and the app as a program, which CMake's own stripping leaves alone.
install(CODE "set(BRASKO_STRIP \"${CMAKE_STRIP}\")\nset(BRASKO_PRODUCTO \"${BRASKO_PRODUCTO}\")")
install(CODE [[
    if(CMAKE_INSTALL_DO_STRIP)
        set(raiz "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
        file(GLOB_RECURSE bibliotecas "${raiz}/lib/vst3/${BRASKO_PRODUCTO}.vst3/*.so"
                                      "${raiz}/lib/lv2/${BRASKO_PRODUCTO}.lv2/*.so"
                                      "${raiz}/lib/brasko-808/clap/${BRASKO_PRODUCTO}.clap")
        foreach(binario ${bibliotecas} "${raiz}/bin/brasko-808")
            execute_process(COMMAND "${BRASKO_STRIP}" --remove-section=.comment --remove-section=.note
                                    --strip-unneeded "${binario}"
                            RESULT_VARIABLE resultado)
            if(NOT resultado EQUAL 0)
                message(FATAL_ERROR "could not strip ${binario}")
            endif()
        endforeach()
    endif()
]])

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brasko-808)
set(CPACK_PACKAGE_VENDOR "${BRASKO_FABRICANTE}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Saturation for 808s, kicks and bass (VST3, LV2, CLAP, standalone)")
# Lines within 80 columns, as Debian's tools read the control file.
set(CPACK_PACKAGE_DESCRIPTION
"${BRASKO_PRODUCTO} drives the signal into a waveshaper that morphs from a soft tanh
through a warm asymmetric curve to a hard clip, at four times the host rate
between linear-phase filters, with a latency-aligned dry blend, loudness
compensation and a 0 dBFS ceiling.
This package holds the VST3, LV2 and CLAP plug-ins and the standalone
application.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${hostFabricante}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BRASKO_MAINTAINER_EFECTIVO}")
set(CPACK_DEBIAN_PACKAGE_LICENSE "GPL-3.0")
# Depends: computed by dpkg-shlibdeps from the libraries the three binaries link, plus the
# X11 libraries the framework loads at run time for the windows (dlopen, so invisible to
# dpkg-shlibdeps). JACK is loaded the same way when present: suggested, not needed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libx11-6, libxext6, libxrandr2, libxinerama1, libxcursor1, libxrender1")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "jackd2")
set(CPACK_STRIP_FILES ON)

include(CPack)
