// What one more LV2 instance costs in memory, measured as brasko_memoria_clap measures the
// CLAP: the growth of this process's resident set over 64 instances (instantiated with the
// options hosts pass for blocks of 512 at 48 kHz, activated, run for a few blocks), divided
// by 64, after a first instance that takes the one-time setup. The tests' own LV2 host
// (tests/lv2/AnfitrionLv2.h: Debian's LV2 headers, no framework).
//   brasko_memoria_lv2
#include "AnfitrionLv2.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

namespace
{
    long residente()
    {
        long total = 0, paginas = 0;
        std::ifstream ("/proc/self/statm") >> total >> paginas;
        return paginas * sysconf (_SC_PAGESIZE);
    }

    std::unique_ptr<anfitrion_lv2::Instancia> instancia()
    {
        auto p = std::make_unique<anfitrion_lv2::Instancia> (anfitrion_lv2::bienFormadas (512));
        if (! p->valida())
            return nullptr;

        std::vector<float> izquierda (512, 0.25f), derecha (512, -0.25f);
        for (int bloque = 0; bloque < 8; ++bloque)
            p->correr (izquierda, derecha, 512);

        return p;
    }
}

int main()
{
    constexpr int cuantas = 64;
    std::vector<std::unique_ptr<anfitrion_lv2::Instancia>> instancias;
    instancias.push_back (instancia());

    if (instancias.back() == nullptr)
    {
        std::fprintf (stderr, "brasko_memoria_lv2: could not instantiate the plug-in in %s\n", BRASKO_LV2_BINARIO);
        return 1;
    }

    const auto antes = residente();
    for (int i = 0; i < cuantas; ++i)
        instancias.push_back (instancia());
    const auto despues = residente();

    std::printf ("%s: resident set %.1f MB -> %.1f MB over %d instances: %.1f kB per instance\n", BRASKO_LV2_BINARIO,
                 antes / 1.0e6, despues / 1.0e6, cuantas, (double) (despues - antes) / cuantas / 1000.0);
    return 0;
}
