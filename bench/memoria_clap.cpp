// What one more CLAP instance costs in memory: the growth of this process's resident set
// over 64 instances, each created, activated (48 kHz, blocks of 512) and run for a few
// blocks, divided by 64. One instance is made first, so the library's and the framework's
// one-time setup is not counted.
//   brasko_memoria_clap [PLUGIN.clap]
#include "tests/clap/ClapDirecto.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace
{
    long residente()
    {
        long total = 0, paginas = 0;
        std::ifstream ("/proc/self/statm") >> total >> paginas;
        return paginas * sysconf (_SC_PAGESIZE);
    }

    std::unique_ptr<clap_directo::Plugin> instancia (const clap_directo::Biblioteca& biblioteca)
    {
        auto p = std::make_unique<clap_directo::Plugin> (biblioteca);

        if (p->plugin == nullptr || ! p->activar (48000.0, 512))
            return nullptr;

        std::vector<float> izquierda (512, 0.25f), derecha (512, -0.25f);
        const clap_directo::Eventos ninguno;
        for (int bloque = 0; bloque < 8; ++bloque)
            p->procesar (izquierda.data(), derecha.data(), 512, ninguno);

        return p;
    }
}

int main (int argc, char** argv)
{
    constexpr int cuantas = 64;
    const clap_directo::Biblioteca biblioteca (argc > 1 ? argv[1] : BRASKO_CLAP_RUTA);
    std::vector<std::unique_ptr<clap_directo::Plugin>> instancias;
    instancias.push_back (instancia (biblioteca));

    if (instancias.back() == nullptr)
    {
        std::fprintf (stderr, "brasko_memoria_clap: could not create and activate the plug-in in %s\n", biblioteca.ruta.c_str());
        return 1;
    }

    const auto antes = residente();
    for (int i = 0; i < cuantas; ++i)
        instancias.push_back (instancia (biblioteca));
    const auto despues = residente();

    std::printf ("%s: resident set %.1f MB -> %.1f MB over %d instances: %.1f kB per instance\n",
                 biblioteca.ruta.c_str(), antes / 1.0e6, despues / 1.0e6, cuantas,
                 (double) (despues - antes) / cuantas / 1000.0);
    return 0;
}
