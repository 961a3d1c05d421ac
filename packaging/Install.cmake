# Installing like Linux software: the plug-ins where hosts look for them, the app on the
# PATH, and a Debian package with the same layout (cpack -G DEB).
#   <prefix>/lib/vst3/Brasko 808.vst3
#   <prefix>/lib/lv2/Brasko 808.lv2
#   <prefix>/bin/brasko-808                  (the standalone app)
#   <prefix>/share/applications/brasko-808.desktop
#   <prefix>/share/doc/brasko-808/           (licences)

install(DIRECTORY "${BRASKO_VST3_BUILT}" DESTINATION lib/vst3 USE_SOURCE_PERMISSIONS)
install(DIRECTORY "${BRASKO_LV2_BUILT}" DESTINATION lib/lv2 USE_SOURCE_PERMISSIONS)
install(PROGRAMS "${BRASKO_STANDALONE_BUILT}" DESTINATION bin RENAME brasko-808)
configure_file("${CMAKE_CURRENT_LIST_DIR}/brasko-808.desktop.in" "${CMAKE_BINARY_DIR}/brasko-808.desktop" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/brasko-808.desktop" DESTINATION share/applications)
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION share/doc/brasko-808 RENAME copyright)
install(FILES "${PROJECT_SOURCE_DIR}/resources/OFL.txt" DESTINATION share/doc/brasko-808
        RENAME fonts-OFL.txt)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brasko-808)
set(CPACK_PACKAGE_VENDOR "${BRASKO_FABRICANTE}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Saturation for 808s, kicks and bass (VST3, LV2 and standalone)")
set(CPACK_PACKAGE_DESCRIPTION
"${BRASKO_PRODUCTO} drives the signal into a waveshaper that morphs from a soft tanh through a
warm asymmetric curve to a hard clip, at four times the host rate between linear-phase
filters, with a latency-aligned dry blend, loudness compensation and a 0 dBFS ceiling.
This package holds the VST3 and LV2 plug-ins and the standalone application.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${hostFabricante}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BRASKO_FABRICANTE}")
set(CPACK_DEBIAN_PACKAGE_LICENSE "GPL-3.0")
# Depends: computed by dpkg-shlibdeps from the libraries the three binaries link, plus the
# X11 libraries the framework loads at run time for the windows (dlopen, so invisible to
# dpkg-shlibdeps). JACK is loaded the same way when present: suggested, not needed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libx11-6, libxext6, libxrandr2, libxinerama1, libxcursor1, libxrender1")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "jackd2")
set(CPACK_STRIP_FILES ON)
include(CPack)
