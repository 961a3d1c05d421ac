// Buses and accepted channel layouts, as the audio component answers the host.
#include "AyudasModulo.h"

namespace
{
    using Conjunto = juce::AudioChannelSet;
    using Buses = ayudas::ConModulo;

    TEST_F (Buses, UnaEntradaYUnaSalidaEstereoActivas)
    {
        ASSERT_EQ (instancia->getBusCount (true), 1);
        ASSERT_EQ (instancia->getBusCount (false), 1);

        const struct { bool esEntrada; const char* nombre; } buses[] { { true, "Entrada" }, { false, "Salida" } };

        for (const auto& esperado : buses)
        {
            auto* bus = instancia->getBus (esperado.esEntrada, 0);
            EXPECT_EQ (bus->getName(), esperado.nombre);
            EXPECT_EQ (bus->getDefaultLayout(), Conjunto::stereo()) << esperado.nombre;
            EXPECT_TRUE (bus->isEnabledByDefault()) << esperado.nombre;
        }
    }

    struct CasoDisposicion
    {
        const char* nombre;
        Conjunto entrada, salida;
        bool aceptada;
    };

    TEST_F (Buses, SoloMonoAMonoYEstereoAEstereo)
    {
        const CasoDisposicion casos[] {
            { "mono -> mono",         Conjunto::mono(),            Conjunto::mono(),            true },
            { "stereo -> stereo",     Conjunto::stereo(),          Conjunto::stereo(),          true },
            { "mono -> stereo",       Conjunto::mono(),            Conjunto::stereo(),          false },
            { "stereo -> mono",       Conjunto::stereo(),          Conjunto::mono(),            false },
            { "disabled -> stereo",   Conjunto::disabled(),        Conjunto::stereo(),          false },
            { "disabled -> mono",     Conjunto::disabled(),        Conjunto::mono(),            false },
            { "stereo -> disabled",   Conjunto::stereo(),          Conjunto::disabled(),        false },
            { "5.1 -> 5.1",           Conjunto::create5point1(),   Conjunto::create5point1(),   false },
            { "stereo -> 5.1",        Conjunto::stereo(),          Conjunto::create5point1(),   false },
        };

        for (const auto& caso : casos)
            EXPECT_EQ (anfitrion::formatoVst3()->aceptaDisposicion (*instancia, caso.entrada, caso.salida), caso.aceptada)
                << caso.nombre;

        // A refused proposal leaves the arrangement the plug-in had.
        EXPECT_EQ (instancia->getChannelLayoutOfBus (true, 0), Conjunto::stereo());
        EXPECT_TRUE (anfitrion::formatoVst3()->aceptaDisposicion (*instancia, Conjunto::stereo(), Conjunto::stereo()));
    }

    TEST_F (Buses, ElAnfitrionPreparaMonoYEstereo)
    {
        for (int canales : { 1, 2 })
        {
            juce::String error;
            ASSERT_TRUE (anfitrion::preparar (*instancia, 48000.0, 256, canales, error)) << error;
            EXPECT_EQ (instancia->getTotalNumInputChannels(), canales);
            EXPECT_EQ (instancia->getTotalNumOutputChannels(), canales);
            instancia->releaseResources();
        }
    }
}
