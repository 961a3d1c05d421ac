// Writes what a host learns from a CLAP (tests/clap/DescripcionClap.h) and the state it
// saves after a host set the six parameters, to record them from a build:
//   volcar_clap PLUGIN.clap DESCRIPTION.txt STATE.bin
// The description is taken activated at 48 kHz (latency and tail are an active plug-in's
// answers); the state after a flush that sets drive 12.5, caracter 33, mezcla 67,
// salida -3.7, compensar off and techo off.
#include "DescripcionClap.h"

#include <fstream>
#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "usage: volcar_clap PLUGIN.clap DESCRIPTION.txt STATE.bin\n";
        return 2;
    }

    const clap_directo::Biblioteca biblioteca (argv[1]);
    clap_directo::Plugin plugin (biblioteca);

    if (plugin.plugin == nullptr || plugin.params == nullptr || ! plugin.activar (48000.0, 512))
    {
        std::cerr << "volcar_clap: could not create and activate the plug-in in " << argv[1] << "\n";
        return 1;
    }

    std::ofstream descripcion (argv[2], std::ios::binary);
    descripcion << clap_directo::describir (biblioteca, plugin);

    clap_directo::Eventos eventos;
    const double valores[] = { 12.5, 33.0, 67.0, -3.7, 0.0, 0.0 };
    for (uint32_t i = 0; i < 6; ++i)
    {
        clap_param_info info {};
        plugin.params->get_info (plugin.plugin, i, &info);
        eventos.anadir (info.id, valores[i]);
    }

    plugin.vaciar (eventos);
    plugin.atender();
    plugin.desactivar();
    const auto estado = plugin.guardar();
    std::ofstream bloque (argv[3], std::ios::binary);
    bloque.write (reinterpret_cast<const char*> (estado.data()), (std::streamsize) estado.size());

    if (! descripcion.flush() || ! bloque.flush() || estado.empty())
    {
        std::cerr << "volcar_clap: could not save the state or write " << argv[2] << " and " << argv[3] << "\n";
        return 1;
    }

    std::cout << "volcar_clap: " << argv[2] << ", " << argv[3] << " (" << estado.size() << " bytes)\n";
    return 0;
}
