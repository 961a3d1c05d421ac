#pragma once

// Maker identity, fixed at build time (CMake cache: hostFabricante, direccionWebPie).
namespace ajustes
{
    // The maker's web host name: factory URL, logo link and logo tooltip.
    inline constexpr const char* hostFabricante = BRASKO_HOST_FABRICANTE;

    // The maker's web address as the footer shows it (in capitals).
    inline constexpr const char* direccionWebPie = BRASKO_DIRECCION_WEB_PIE;
}
