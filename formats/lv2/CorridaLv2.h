#pragma once

// The LV2 plug-in's audio side, in place of the framework's LV2 client's run, which
// allocates when a host's block grows, takes the processor's callback lock on every block
// and sets parameters through their listeners on the audio thread. This one:
//  - runs the processor on the host's own buffers, the whole block at once (the engine
//    takes a block longer than prepared in slices of its own), allocating nothing and
//    taking no lock;
//  - applies each parameter event at its frame, running the audio up to it first;
//  - sets a host's values on the parameters at once (an atomic store, which the engine
//    reads), and tells the parameters' listeners (the window, the tree the state is saved
//    from) on the message thread;
//  - tells the host of what the window changed at the next run, the latest value of
//    each parameter, keeping whatever does not fit its buffer for the run after.
// Built into the LV2 target only, by EnvolturaLv2.cpp.

#include "plugin/Procesador.h"

// The LV2 headers' own inline code trips GCC's -Wparentheses.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/urid/urid.h>
#pragma GCC diagnostic pop

#include <array>
#include <atomic>

class CorridaLv2 : private juce::AudioProcessorListener, private juce::Timer
{
public:
    // The framework numbers the ports: audio inputs, audio outputs, then these.
    enum Puerto : uint32_t { eventosEntrada = 4, eventosSalida, latencia, sinTiempoReal, activado, numPuertos };

    CorridaLv2 (Procesador& procesador, const LV2_URID_Map& mapa);
    ~CorridaLv2() override;

    void conectar (uint32_t puerto, void* datos) noexcept;

    // The host's block of n frames, on its audio thread.
    void correr (uint32_t n) noexcept;

    // Message thread: the parameters' listeners are told of a host's values still waiting
    // (also before a state is saved or restored).
    void sincronizar();

    CorridaLv2 (const CorridaLv2&) = delete;
    CorridaLv2& operator= (const CorridaLv2&) = delete;

private:
    struct ParametroLv2
    {
        LV2_URID urid = 0;
        juce::RangedAudioParameter* parametro = nullptr;
        std::atomic<float> paraElAnfitrion { 0.0f };
        std::atomic<bool> pendienteDelAnfitrion { false }, pendienteParaElAnfitrion { false };
    };

    void procesarTramo (uint32_t desde, uint32_t n, bool puenteado) noexcept;
    void aplicarEvento (const LV2_Atom_Event& evento) noexcept;
    void escribirEventos() noexcept;
    bool leerNumero (const LV2_Atom* atomo, float& valor) const noexcept;

    void timerCallback() override;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int indice, float normalizado) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& detalles) override;

    Procesador& procesador;
    std::array<ParametroLv2, numParametros> parametrosLv2;
    std::array<void*, numPuertos> puertos {};
    std::array<float*, 2> canales {};
    LV2_Atom_Forge forja {};
    std::atomic<bool> estadoCambiado { false };
    bool sincronizando = false;

    const LV2_URID tipoSecuencia, tipoObjeto, tipoBlanco, tipoFloat, tipoDouble, tipoInt, tipoLong, tipoBool,
                   patchSet, patchPropiedad, patchValor, estadoCambiadoUrid;
};
