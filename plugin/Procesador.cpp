#include "plugin/Procesador.h"
#include "editor/Editor.h"

#include <utility>

namespace
{
    thread_local Procesador* ultimoCreado = nullptr;
}

Procesador::Procesador()
    : AudioProcessor (BusesProperties()
                          .withInput ("Entrada", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Salida", juce::AudioChannelSet::stereo(), true)),
      parametros (*this, nullptr, tipoEstado, crearParametros())
{
    for (const auto& definicion : tablaParametros)
    {
        auto* parametro = parametros.getParameter (definicion.id);
        continuos[(size_t) definicion.parametro] = dynamic_cast<const juce::AudioParameterFloat*> (parametro);
        interruptores[(size_t) definicion.parametro] = dynamic_cast<const juce::AudioParameterBool*> (parametro);
    }

    ultimoCreado = this;
}

Procesador::~Procesador()
{
    if (ultimoCreado == this)
        ultimoCreado = nullptr;
}

Procesador* Procesador::tomarUltimoCreado() noexcept
{
    return std::exchange (ultimoCreado, nullptr);
}

const juce::String Procesador::getName() const        { return JucePlugin_Name; }
bool Procesador::acceptsMidi() const                   { return false; }
bool Procesador::producesMidi() const                  { return false; }
double Procesador::getTailLengthSeconds() const        { return 0.0; }
bool Procesador::hasEditor() const                     { return true; }
juce::AudioProcessorEditor* Procesador::createEditor() { return new Editor (*this); }
int Procesador::getNumPrograms()                       { return 1; }
int Procesador::getCurrentProgram()                    { return 0; }
void Procesador::setCurrentProgram (int)               {}
const juce::String Procesador::getProgramName (int)    { return {}; }
void Procesador::changeProgramName (int, const juce::String&) {}
void Procesador::releaseResources()                    {}

bool Procesador::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto salida = layout.getMainOutputChannelSet();

    if (salida != juce::AudioChannelSet::mono() && salida != juce::AudioChannelSet::stereo())
        return false;

    return layout.getMainInputChannelSet() == salida;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Procesador();
}
