#include "bench/Aliasing.h"
#include "bench/Pares.h"

#include "bench/Correr.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <map>
#include <string>

namespace
{
    // Console output plus, at the end, the time of our chain over the reference's for
    // each block size. This machine shares its cores, so each side keeps the best of
    // its repetitions: noise only ever adds time.
    class ReporteConRazon : public benchmark::ConsoleReporter
    {
    public:
        void ReportRuns (const std::vector<Run>& corridas) override
        {
            ConsoleReporter::ReportRuns (corridas);

            for (const auto& c : corridas)
                if (c.run_type == Run::RT_Iteration && ! c.error_occurred)
                {
                    const auto nombre = c.run_name.function_name + "/" + c.run_name.args;
                    const auto t = c.GetAdjustedCPUTime();
                    auto [it, nuevo] = tiempos.emplace (nombre, t);
                    if (! nuevo)
                        it->second = std::min (it->second, t);

                    const auto asentamiento = c.counters.find ("asentamiento_ms");
                    if (asentamiento != c.counters.end())
                        asentamientoMs = asentamiento->second.value;
                }
        }

        void Finalize() override
        {
            ConsoleReporter::Finalize();
            std::printf ("\nBrasko808 / Referencia (CPU time per block, best of the repetitions):\n");

            // Names are Brasko808/<instruction set>/<block> and Referencia/<block>.
            for (const auto& [nombre, tiempo] : tiempos)
            {
                if (nombre.rfind ("Brasko808/", 0) != 0)
                    continue;

                const auto ruta = nombre.substr (10, nombre.rfind ('/') - 10);
                const auto bloque = nombre.substr (nombre.rfind ('/') + 1);
                const auto ref = tiempos.find ("Referencia/" + bloque);
                if (ref != tiempos.end() && ref->second > 0.0)
                    std::printf ("  %-6s block %5s: %.3fx\n", ruta.c_str(), bloque.c_str(), tiempo / ref->second);
            }

            imprimirBloquesPequenos();
            imprimirSilencio();
        }

        // Cost per frame of small blocks over that of blocks of 512, per path.
        void imprimirBloquesPequenos() const
        {
            std::printf ("\nPer-frame cost over blocks of 512 (best of the repetitions):\n");

            for (const auto& [nombre, tiempo] : tiempos)
            {
                if (nombre.rfind ("Brasko808/", 0) != 0 || nombre.size() < 4 || nombre.substr (nombre.size() - 4) != "/512")
                    continue;

                const auto ruta = nombre.substr (0, nombre.size() - 4);
                for (const char* bloque : { "1", "64", "128" })
                {
                    const auto pequeno = tiempos.find (ruta + "/" + bloque);
                    if (pequeno != tiempos.end() && tiempo > 0.0)
                        std::printf ("  %-6s block %4s: %.3fx (%.1f ns per frame)\n", ruta.substr (10).c_str(), bloque,
                                     (pequeno->second / std::stod (bloque)) / (tiempo / 512.0),
                                     pequeno->second / std::stod (bloque));
                }
            }
        }

        // Silence at rest over music, both in blocks of 512 on the preferred path.
        void imprimirSilencio() const
        {
            const auto silencio = tiempos.find ("Silencio/");
            for (const auto& [nombre, tiempo] : tiempos)
                if (silencio != tiempos.end() && nombre.rfind ("Brasko808/", 0) == 0 && nombre.find ("sse2") == std::string::npos
                    && nombre.substr (nombre.size() - 4) == "/512" && tiempo > 0.0)
                    std::printf ("\nSilence at rest / music, blocks of 512: %.4fx (settled %.0f ms after the demo)\n",
                                 silencio->second / tiempo, asentamientoMs);
        }

        // The framework chain's ns per stereo frame in blocks of 512, 0 if it did not run.
        double nsReferencia512() const
        {
            const auto ref = tiempos.find ("Referencia/512");
            return ref != tiempos.end() ? ref->second / 512.0 : 0.0;
        }

    private:
        std::map<std::string, double> tiempos;
        double asentamientoMs = 0.0;
    };
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ReporteConRazon reporte;

    if (! correrBenchmarks (argc, argv, reporte))
        return 1;

    if (reporte.nsReferencia512() > 0.0)
        imprimirPares (reporte.nsReferencia512());

    imprimirAliasing();
    return 0;
}
