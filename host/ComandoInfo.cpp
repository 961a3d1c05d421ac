// info: what a host sees of the plug-in before and after it makes an instance.
#include "Comandos.h"
#include "Anfitrion.h"

#include <iostream>
#include <sstream>
#include <vector>

namespace comandos
{
    namespace
    {
        void mostrarBuses (const anfitrion::Formato& formato, juce::AudioPluginInstance& instancia)
        {
            std::cout << "\nBuses\n";

            for (const bool esEntrada : { true, false })
                for (int i = 0; i < instancia.getBusCount (esEntrada); ++i)
                {
                    auto* bus = instancia.getBus (esEntrada, i);
                    std::cout << "  " << (esEntrada ? "input " : "output") << " " << i << "  \""
                              << bus->getName() << "\"  " << bus->getDefaultLayout().getDescription()
                              << (bus->isEnabledByDefault() ? ", active" : ", inactive") << " by default\n";
                }

            using Conjunto = juce::AudioChannelSet;
            const std::pair<const char*, Conjunto> conjuntos[] {
                { "disabled", Conjunto::disabled() }, { "mono", Conjunto::mono() },
                { "stereo", Conjunto::stereo() }, { "5.1", Conjunto::create5point1() },
            };

            std::cout << "\nLayouts (input -> output), as the plug-in answers the host\n";

            for (const auto& [nombreEntrada, entrada] : conjuntos)
                for (const auto& [nombreSalida, salida] : conjuntos)
                {
                    if (entrada.isDisabled() && salida.isDisabled())
                        continue;

                    const auto etiqueta = juce::String (nombreEntrada) + " -> " + nombreSalida;
                    std::cout << "  " << etiqueta.paddedRight (' ', 22)
                              << (formato.aceptaDisposicion (instancia, entrada, salida) ? "accepted" : "refused") << "\n";
                }
        }

        // One row per parameter, each column as wide as its longest entry: an LV2 patch
        // parameter's ID is its whole URI.
        void mostrarParametros (juce::AudioPluginInstance& instancia)
        {
            std::vector<juce::StringArray> filas { { "index", "ID", "name", "unit", "default" } };

            for (auto* parametro : instancia.getParameters())
            {
                auto* alojado = dynamic_cast<juce::HostedAudioProcessorParameter*> (parametro);
                filas.push_back ({ juce::String (parametro->getParameterIndex()),
                                   alojado != nullptr ? alojado->getParameterID() : juce::String ("?"),
                                   parametro->getName (64), parametro->getLabel(),
                                   parametro->getText (parametro->getDefaultValue(), 64) });
            }

            std::vector<int> anchos ((size_t) filas.front().size(), 0);

            for (const auto& fila : filas)
                for (int c = 0; c < fila.size(); ++c)
                    anchos[(size_t) c] = juce::jmax (anchos[(size_t) c], fila[c].length());

            std::cout << "\nParameters\n";

            for (const auto& fila : filas)
            {
                juce::String linea ("  ");

                for (int c = 0; c < fila.size(); ++c)
                    linea << (c + 1 < fila.size() ? fila[c].paddedRight (' ', anchos[(size_t) c] + 2) : fila[c]);

                std::cout << linea.trimEnd() << "\n";
            }
        }
    }

    int info (const Opciones& opciones)
    {
        if (opciones.posicionales.size() > 1 || (opciones.posicionales.size() == 1 && opciones.modulo))
            return fallar ("info takes one module (brasko-host --help)", 2);

        const auto modulo = opciones.posicionales.isEmpty() ? moduloElegido (opciones)
                                                            : archivoDeArgumento (opciones.posicionales[0]);
        juce::String error;
        const auto* formato = anfitrion::formatoDe (modulo, error);

        if (formato == nullptr || ! formato->comprobar (modulo, error))
            return fallar (opciones.posicionales.isEmpty() ? conPista (opciones, error) : error);

        std::ostringstream identidad;
        auto instancia = formato->mostrarIdentidad (modulo, identidad, error)
                             ? formato->cargar (modulo, 48000.0, 512, error) : nullptr;

        if (instancia == nullptr)
            return fallar (error);

        std::cout << "Module: " << modulo.getFullPathName() << "\n\n" << identidad.str();
        mostrarBuses (*formato, *instancia);
        mostrarParametros (*instancia);

        const double frecuencia = 48000.0;
        const int bloque = 512;

        if (! anfitrion::preparar (*instancia, frecuencia, bloque, 2, error))
            return fallar (error);

        const double cola = instancia->getTailLengthSeconds();
        std::cout << "\nLatency:  " << instancia->getLatencySamples() << " samples (prepared at "
                  << frecuencia << " Hz, blocks of " << bloque << ", stereo)\n"
                  << "Tail:     " << juce::roundToInt (cola * frecuencia) << " samples (" << cola << " s)\n";

        instancia->releaseResources();
        return 0;
    }
}
