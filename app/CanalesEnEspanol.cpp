#include "CanalesEnEspanol.h"

#include <algorithm>

namespace
{
    // Forwards everything to the framework's device; start() hands it the manager's callback
    // itself, so the audio thread never passes through here.
    class DispositivoConCanalesEnEspanol : public juce::AudioIODevice
    {
    public:
        explicit DispositivoConCanalesEnEspanol (std::unique_ptr<juce::AudioIODevice> delMarco)
            : AudioIODevice (delMarco->getName(), delMarco->getTypeName()), interno (std::move (delMarco)) {}

        juce::AudioIODevice& delMarco() const noexcept { return *interno; }

        juce::StringArray getOutputChannelNames() override { return canalesEnEspanol (interno->getOutputChannelNames()); }
        juce::StringArray getInputChannelNames() override { return canalesEnEspanol (interno->getInputChannelNames()); }
        juce::Array<double> getAvailableSampleRates() override { return interno->getAvailableSampleRates(); }
        juce::Array<int> getAvailableBufferSizes() override { return interno->getAvailableBufferSizes(); }
        int getDefaultBufferSize() override { return interno->getDefaultBufferSize(); }

        juce::String open (const juce::BigInteger& entradas, const juce::BigInteger& salidas,
                           double frecuencia, int tamano) override
        {
            return interno->open (entradas, salidas, frecuencia, tamano);
        }

        void close() override { interno->close(); }
        bool isOpen() override { return interno->isOpen(); }
        void start (juce::AudioIODeviceCallback* llamada) override { interno->start (llamada); }
        void stop() override { interno->stop(); }
        bool isPlaying() override { return interno->isPlaying(); }
        juce::String getLastError() override { return interno->getLastError(); }
        int getCurrentBufferSizeSamples() override { return interno->getCurrentBufferSizeSamples(); }
        double getCurrentSampleRate() override { return interno->getCurrentSampleRate(); }
        int getCurrentBitDepth() override { return interno->getCurrentBitDepth(); }
        juce::BigInteger getActiveOutputChannels() const override { return interno->getActiveOutputChannels(); }
        juce::BigInteger getActiveInputChannels() const override { return interno->getActiveInputChannels(); }
        int getOutputLatencyInSamples() override { return interno->getOutputLatencyInSamples(); }
        int getInputLatencyInSamples() override { return interno->getInputLatencyInSamples(); }
        bool hasControlPanel() const override { return interno->hasControlPanel(); }
        bool showControlPanel() override { return interno->showControlPanel(); }
        bool setAudioPreprocessingEnabled (bool activo) override { return interno->setAudioPreprocessingEnabled (activo); }
        int getXRunCount() const noexcept override { return interno->getXRunCount(); }

    private:
        std::unique_ptr<juce::AudioIODevice> interno;
    };
}

juce::StringArray canalesEnEspanol (const juce::StringArray& nombres)
{
    juce::StringArray traducidos;

    for (const auto& nombre : nombres)
    {
        const auto numero = nombre.fromFirstOccurrenceOf ("channel ", false, false);
        const auto generico = nombre.startsWith ("channel ") && numero.isNotEmpty()
                           && numero.containsOnly ("0123456789");
        traducidos.add (generico ? "canal " + numero : nombre);
    }

    return traducidos;
}

TipoConCanalesEnEspanol::TipoConCanalesEnEspanol (std::unique_ptr<juce::AudioIODeviceType> delMarco)
    : AudioIODeviceType (delMarco->getTypeName()), interno (std::move (delMarco))
{
    interno->addListener (this);
}

TipoConCanalesEnEspanol::~TipoConCanalesEnEspanol() { interno->removeListener (this); }

void TipoConCanalesEnEspanol::scanForDevices() { interno->scanForDevices(); }

juce::StringArray TipoConCanalesEnEspanol::getDeviceNames (bool deEntrada) const
{
    return interno->getDeviceNames (deEntrada);
}

int TipoConCanalesEnEspanol::getDefaultDeviceIndex (bool deEntrada) const
{
    return interno->getDefaultDeviceIndex (deEntrada);
}

// The framework's type knows its own devices only (it casts to its class).
int TipoConCanalesEnEspanol::getIndexOfDevice (juce::AudioIODevice* dispositivo, bool deEntrada) const
{
    auto* nuestro = dynamic_cast<DispositivoConCanalesEnEspanol*> (dispositivo);
    return interno->getIndexOfDevice (nuestro != nullptr ? &nuestro->delMarco() : dispositivo, deEntrada);
}

bool TipoConCanalesEnEspanol::hasSeparateInputsAndOutputs() const { return interno->hasSeparateInputsAndOutputs(); }

juce::AudioIODevice* TipoConCanalesEnEspanol::createDevice (const juce::String& salida, const juce::String& entrada)
{
    std::unique_ptr<juce::AudioIODevice> delMarco (interno->createDevice (salida, entrada));

    if (delMarco == nullptr)
        return nullptr;

    return new DispositivoConCanalesEnEspanol (std::move (delMarco));
}

void ponerCanalesEnEspanol (juce::AudioDeviceManager& dispositivos)
{
    const auto& tipos = dispositivos.getAvailableDeviceTypes();
    const auto hayAlsa = std::any_of (tipos.begin(), tipos.end(),
                                      [] (auto* t) { return t->getTypeName() == "ALSA"; });

    // Elsewhere (Windows) the device stays as the holder opened it.
    if (! hayAlsa)
        return;

    const auto estabaAbierto = dispositivos.getCurrentAudioDevice() != nullptr;
    const auto ajuste = dispositivos.getAudioDeviceSetup();

    dispositivos.closeAudioDevice();

    while (! dispositivos.getAvailableDeviceTypes().isEmpty())
        dispositivos.removeAudioDeviceType (dispositivos.getAvailableDeviceTypes().getFirst());

    // Made only now: the framework's ALSA type silences ALSA's own error printing while one
    // exists, and the one going away unsilences it as it goes.
    juce::OwnedArray<juce::AudioIODeviceType> nuevos;
    dispositivos.createAudioDeviceTypes (nuevos);

    for (auto* tipo : nuevos)
    {
        std::unique_ptr<juce::AudioIODeviceType> propio (tipo);

        if (propio->getTypeName() == "ALSA" && dynamic_cast<TipoConCanalesEnEspanol*> (propio.get()) == nullptr)
            propio = std::make_unique<TipoConCanalesEnEspanol> (std::move (propio));

        propio->scanForDevices();
        dispositivos.addAudioDeviceType (std::move (propio));
    }

    nuevos.clear (false);

    if (estabaAbierto)
        dispositivos.setAudioDeviceSetup (ajuste, false);
}
