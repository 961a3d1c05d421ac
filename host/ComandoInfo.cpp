// info: what a host sees of the plug-in before and after it makes an instance.
#include "Comandos.h"
#include "Anfitrion.h"

#include <iostream>
#include <sstream>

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

        void mostrarParametros (juce::AudioPluginInstance& instancia)
        {
            std::cout << "\nParameters\n  "
                      << juce::String ("index").paddedRight (' ', 7) << juce::String ("ID").paddedRight (' ', 12)
                      << juce::String ("name").paddedRight (' ', 20) << juce::String ("unit").paddedRight (' ', 6)
                      << "default\n";

            for (auto* parametro : instancia.getParameters())
            {
                auto* alojado = dynamic_cast<juce::HostedAudioProcessorParameter*> (parametro);
                std::cout << "  " << juce::String (parametro->getParameterIndex()).paddedRight (' ', 7)
                          << (alojado != nullptr ? alojado->getParameterID() : juce::String ("?")).paddedRight (' ', 12)
                          << parametro->getName (64).paddedRight (' ', 20)
                          << parametro->getLabel().paddedRight (' ', 6)
                          << parametro->getText (parametro->getDefaultValue(), 64) << "\n";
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
