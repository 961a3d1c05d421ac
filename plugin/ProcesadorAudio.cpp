// The processor's audio callbacks: the parameters read once per block, the engine's
// work, the readings published for the window.
#include "plugin/Procesador.h"

#include <algorithm>

namespace
{
    // The engine's own starting values (what its tests drive it from) are the
    // parameters' defaults.
    constexpr bool ajustesPorDefectoComoLaTabla() noexcept
    {
        constexpr AjustesMotor ajustes;
        constexpr auto porDefecto = [] (Parametro p) { return definicion (p).porDefecto; };
        return ajustes.driveDb == porDefecto (Parametro::drive)
            && ajustes.caracter == porDefecto (Parametro::caracter)
            && ajustes.mezcla == porDefecto (Parametro::mezcla)
            && ajustes.salidaDb == porDefecto (Parametro::salida)
            && ajustes.compensar == (porDefecto (Parametro::compensar) > 0.5f)
            && ajustes.techo == (porDefecto (Parametro::techo) > 0.5f);
    }

    static_assert (ajustesPorDefectoComoLaTabla(), "AjustesMotor's defaults must be tablaParametros' defaults");
}

void Procesador::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    motor.preparar (sampleRate, maximumExpectedSamplesPerBlock, std::max (1, getTotalNumOutputChannels()));

    if (motor.getLatencia() != getLatencySamples())
        setLatencySamples (motor.getLatencia());
}

void Procesador::volverAEmpezar()
{
    motor = Motor();
    nivelEntrada = 0.0f;
    nivelSalida = 0.0f;
    compensacionDb = 0.0f;
    prepareToPlay (getSampleRate(), getBlockSize());
}

void Procesador::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    procesar (buffer, false);
}

// The framework's own bypass would pass the input through at once, 61 samples ahead of
// the latency the host compensates for. Bypassed, the engine keeps running (so switching
// back is seamless) and the output fades over to the input delayed by the latency.
void Procesador::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    procesar (buffer, true);
}

void Procesador::procesar (juce::AudioBuffer<float>& buffer, bool puenteado)
{
    const int ins = getTotalNumInputChannels();

    for (int ch = ins; ch < std::min (getTotalNumOutputChannels(), buffer.getNumChannels()); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());

    LecturasMotor lecturas { nivelEntrada.load(), nivelSalida.load(), compensacionDb.load() };
    motor.procesar (buffer.getArrayOfWritePointers(), std::min (ins, buffer.getNumChannels()), buffer.getNumSamples(),
                    leerAjustes(), puenteado, lecturas);

    nivelEntrada.store (lecturas.nivelEntrada);
    nivelSalida.store (lecturas.nivelSalida);
    compensacionDb.store (lecturas.compensacionDb);
}

AjustesMotor Procesador::leerAjustes() const noexcept
{
    AjustesMotor ajustes;
    ajustes.driveDb = valor (Parametro::drive);
    ajustes.caracter = valor (Parametro::caracter);
    ajustes.mezcla = valor (Parametro::mezcla);
    ajustes.salidaDb = valor (Parametro::salida);
    ajustes.compensar = valor (Parametro::compensar) > 0.5f;
    ajustes.techo = valor (Parametro::techo) > 0.5f;
    return ajustes;
}
