#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/Motor.h"
#include "plugin/TablaParametros.h"

#include <array>
#include <atomic>

// The plug-in's audio processor: owns the parameter tree, the engine and the three
// readings the editor polls. Its audio callbacks (plugin/ProcesadorAudio.cpp) read the
// parameters and hand the block to the engine.
class Procesador : public juce::AudioProcessor
{
public:
    Procesador();
    ~Procesador() override;

    // The processor made last on the calling thread, taken once (null after that): the LV2
    // entry points take the one the framework's LV2 client creates, to drive it themselves.
    static Procesador* tomarUltimoCreado() noexcept;

    static juce::AudioProcessorValueTreeState::ParameterLayout crearParametros();

    // Fixed answers to the host.
    const juce::String getName() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    double getTailLengthSeconds() const override;
    bool hasEditor() const override;
    juce::AudioProcessorEditor* createEditor() override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    // Audio (plugin/ProcesadorAudio.cpp).
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using AudioProcessor::processBlockBypassed;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    // Back to what a processor just made and prepared at the same rate and block size is:
    // the engine as new (so the output fades in again from silence) and the readings at
    // 0; the parameters keep their values. For a host's reactivation (LV2's activate
    // resets the instance); never on the audio thread.
    void volverAEmpezar();

    // State (plugin/Estado.cpp).
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // The state a block holds, or nullptr when the block is not one of ours: what
    // setStateInformation restores (the standalone app asks first, to say so).
    static std::unique_ptr<juce::XmlElement> leerEstado (const void* data, int sizeInBytes);
    // The same, telling whether the block was ours (and restored) or changed nothing: CLAP's
    // state load reports it to the host.
    bool restaurarEstado (const void* data, int sizeInBytes);

    // Type of the parameter tree and root tag of the stored state.
    static constexpr const char* tipoEstado = "BRASKO808";

    juce::AudioProcessorValueTreeState parametros;

    // Readings published at the end of every block; single writer (audio thread).
    std::atomic<float> nivelEntrada { 0.0f };
    std::atomic<float> nivelSalida { 0.0f };
    std::atomic<float> compensacionDb { 0.0f };

    // The parameter's plain value, as the audio thread reads it: the parameter's own
    // atomic value, which a host's or the window's change sets before anything is told of
    // it (the tree's raw values follow through its listeners, which a format's wrapper may
    // call later, off the audio thread).
    float valor (Parametro p) const noexcept
    {
        if (const auto* continuo = continuos[(size_t) p])
            return continuo->get();

        return interruptores[(size_t) p]->get() ? 1.0f : 0.0f;
    }

    // The engine is at rest (engine/Motor.h): silence in leaves its output and state as
    // they are. Audio thread only.
    bool motorEnReposo() const noexcept { return motor.enReposo(); }

private:
    void procesar (juce::AudioBuffer<float>& buffer, bool puenteado);
    AjustesMotor leerAjustes() const noexcept;

    Motor motor;

    // Looked up once: the audio thread reads them every block.
    std::array<const juce::AudioParameterFloat*, numParametros> continuos {};
    std::array<const juce::AudioParameterBool*, numParametros> interruptores {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Procesador)
};
