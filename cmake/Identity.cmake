# The product's and the maker's identity: the plug-in settings, the host tool, the packages
# and the desktop entry all take them from here.
set(BRASKO_PRODUCTO "Brasko 808")
set(BRASKO_FABRICANTE "Verdascor Studios")

# The maker's web host name (factory URL, logo link and tooltip, LV2 URI, CLAP ID) and the
# web address printed in the footer. The earlier names of these two settings,
# -DhostFabricante and -DdireccionWebPie, are still read.
foreach(pareja "BRASKO_MAKER_HOST;hostFabricante" "BRASKO_FOOTER_ADDRESS;direccionWebPie")
    list(GET pareja 0 nuevo)
    list(GET pareja 1 antiguo)
    if(DEFINED ${antiguo} AND NOT DEFINED ${nuevo})
        set(${nuevo} "${${antiguo}}" CACHE STRING "")
    endif()
endforeach()
set(BRASKO_MAKER_HOST "verdascorstudios.com" CACHE STRING "Host name of the maker's web site (no scheme, no path)")
set(BRASKO_FOOTER_ADDRESS "www.verdascorstudios.com" CACHE STRING "Web address shown in the editor's footer")
set(hostFabricante "${BRASKO_MAKER_HOST}")
set(direccionWebPie "${BRASKO_FOOTER_ADDRESS}")

# The Debian package's maintainer; empty means "Verdascor Studios <paquetes@maker's host>".
set(BRASKO_MAINTAINER "" CACHE STRING "Maintainer of the Debian package, as \"Name <address>\"")

# Hosts store these in their sessions: they must never change.
set(BRASKO_LV2_URI "https://${hostFabricante}/plugins/brasko808")
# The CLAP ID is the maker's host name reversed.
string(REPLACE "." ";" BRASKO_CLAP_ID "${hostFabricante}")
list(REVERSE BRASKO_CLAP_ID)
list(JOIN BRASKO_CLAP_ID "." BRASKO_CLAP_ID)
string(APPEND BRASKO_CLAP_ID ".brasko808")

# The four-letter codes the framework derives the VST3 class IDs from. The VST3 preset files
# name the processor's class, in its 32 hexadecimal digits.
set(BRASKO_CODIGO_FABRICANTE Vdsc)
set(BRASKO_CODIGO_PLUGIN B808)
string(HEX "${BRASKO_CODIGO_FABRICANTE}${BRASKO_CODIGO_PLUGIN}" BRASKO_VST3_CLASE)
string(TOUPPER "ABCDEF019182FAEB${BRASKO_VST3_CLASE}" BRASKO_VST3_CLASE)
