#pragma once

// The maker's and the product's identity, fixed at build time: the names are the plug-in
// settings of the build (JucePlugin_*), the web addresses its cache entries
// (hostFabricante, direccionWebPie).
namespace identidad
{
    inline constexpr const char* producto = JucePlugin_Name;
    inline constexpr const char* fabricante = JucePlugin_Manufacturer;

    // The maker's web host name: factory URL, logo link and logo tooltip.
    inline constexpr const char* hostFabricante = BRASKO_HOST_FABRICANTE;

    // The maker's web address as the footer shows it (in capitals).
    inline constexpr const char* direccionWebPie = BRASKO_DIRECCION_WEB_PIE;
}
