// The app's device type in front of the framework's: channels "channel N" read "canal N",
// and nothing else changes (type and device names, which the saved settings keep; the
// callback the device is started with; the framework type's own view of its devices).
#include "app/CanalesEnEspanol.h"

#include <gtest/gtest.h>

namespace
{
    // A device named as the framework's ALSA backend names its channels.
    class Generico : public juce::AudioIODevice
    {
    public:
        Generico (const juce::String& nombre, const juce::String& tipo, juce::StringArray canales)
            : AudioIODevice (nombre, tipo), nombres (std::move (canales)) {}

        juce::StringArray getOutputChannelNames() override { return nombres; }
        juce::StringArray getInputChannelNames() override { return nombres; }
        juce::Array<double> getAvailableSampleRates() override { return { 44100.0, 48000.0 }; }
        juce::Array<int> getAvailableBufferSizes() override { return { 256, 512 }; }
        int getDefaultBufferSize() override { return 512; }

        juce::String open (const juce::BigInteger&, const juce::BigInteger&, double f, int t) override
        {
            frecuencia = f > 0 ? f : 48000.0;
            bloque = t > 0 ? t : 512;
            abierto = true;
            return {};
        }

        void close() override { abierto = false; }
        bool isOpen() override { return abierto; }
        void start (juce::AudioIODeviceCallback* c) override { llamada = c; }
        void stop() override { llamada = nullptr; }
        bool isPlaying() override { return llamada != nullptr; }
        juce::String getLastError() override { return {}; }
        int getCurrentBufferSizeSamples() override { return bloque; }
        double getCurrentSampleRate() override { return frecuencia; }
        int getCurrentBitDepth() override { return 32; }
        juce::BigInteger getActiveOutputChannels() const override { return 3; }
        juce::BigInteger getActiveInputChannels() const override { return 3; }
        int getOutputLatencyInSamples() override { return 0; }
        int getInputLatencyInSamples() override { return 0; }

        juce::AudioIODeviceCallback* llamada = nullptr;

    private:
        juce::StringArray nombres;
        double frecuencia = 48000.0;
        int bloque = 512;
        bool abierto = false;
    };

    // Like the framework's types, it knows only devices of its own class.
    class TipoGenerico : public juce::AudioIODeviceType
    {
    public:
        TipoGenerico (const juce::String& nombre, juce::StringArray canalesDeSusDispositivos)
            : AudioIODeviceType (nombre), canales (std::move (canalesDeSusDispositivos)) {}

        void scanForDevices() override {}
        juce::StringArray getDeviceNames (bool) const override { return { "hw:0", "hw:1" }; }
        int getDefaultDeviceIndex (bool) const override { return 0; }

        int getIndexOfDevice (juce::AudioIODevice* d, bool) const override
        {
            auto* propio = dynamic_cast<Generico*> (d);
            return propio != nullptr ? getDeviceNames (false).indexOf (propio->getName()) : -1;
        }

        bool hasSeparateInputsAndOutputs() const override { return false; }

        juce::AudioIODevice* createDevice (const juce::String& salida, const juce::String&) override
        {
            ultimo = new Generico (salida, getTypeName(), canales);
            return ultimo;
        }

        Generico* ultimo = nullptr;

    private:
        juce::StringArray canales;
    };

    const juce::StringArray canalesAlsa { "channel 1", "channel 2" };
    const juce::StringArray puertosJack { "playback_1", "playback_2" };

    struct Dispositivos : juce::AudioDeviceManager
    {
        void createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& tipos) override
        {
            tipos.add (new TipoGenerico ("ALSA", canalesAlsa));
            tipos.add (new TipoGenerico ("JACK", puertosJack));
        }
    };

    struct SinSonido : juce::AudioIODeviceCallback
    {
        void audioDeviceIOCallbackWithContext (const float* const*, int, float* const*, int, int,
                                               const juce::AudioIODeviceCallbackContext&) override {}
        void audioDeviceAboutToStart (juce::AudioIODevice*) override {}
        void audioDeviceStopped() override {}
    };
}

TEST (CanalesEnEspanol, SoloLosNombresGenericosCambian)
{
    const std::pair<const char*, const char*> casos[] = {
        { "channel 1", "canal 1" }, { "channel 12", "canal 12" }, { "playback_1", "playback_1" },
        { "channel", "channel" }, { "channel ", "channel " }, { "channel 1b", "channel 1b" },
        { "my channel 1", "my channel 1" }, { "", "" },
    };

    for (const auto& [nombre, esperado] : casos)
        EXPECT_EQ (canalesEnEspanol ({ nombre })[0], juce::String (esperado)) << nombre;
}

TEST (CanalesEnEspanol, ElDispositivoDelMarcoConCanalesEnEspanol)
{
    auto delMarco = std::make_unique<TipoGenerico> ("ALSA", canalesAlsa);
    auto& interno = *delMarco;
    TipoConCanalesEnEspanol tipo (std::move (delMarco));
    EXPECT_EQ (tipo.getTypeName(), "ALSA");
    EXPECT_EQ (tipo.getDeviceNames (false), juce::StringArray ({ "hw:0", "hw:1" }));

    std::unique_ptr<juce::AudioIODevice> dispositivo (tipo.createDevice ("hw:1", "hw:1"));
    ASSERT_NE (dispositivo, nullptr);
    ASSERT_NE (interno.ultimo, nullptr);
    EXPECT_EQ (dispositivo->getName(), "hw:1");
    EXPECT_EQ (dispositivo->getTypeName(), "ALSA");
    EXPECT_EQ (dispositivo->getOutputChannelNames(), juce::StringArray ({ "canal 1", "canal 2" }));
    EXPECT_EQ (dispositivo->getInputChannelNames(), juce::StringArray ({ "canal 1", "canal 2" }));
    EXPECT_EQ (tipo.getIndexOfDevice (dispositivo.get(), false), 1);

    EXPECT_TRUE (dispositivo->open (3, 3, 44100.0, 256).isEmpty());
    EXPECT_EQ (dispositivo->getCurrentSampleRate(), 44100.0);
    EXPECT_EQ (dispositivo->getCurrentBufferSizeSamples(), 256);

    // The framework's device gets the manager's callback itself: nothing of ours between them.
    SinSonido llamada;
    dispositivo->start (&llamada);
    EXPECT_EQ (interno.ultimo->llamada, &llamada);
    dispositivo->stop();
    EXPECT_FALSE (dispositivo->isPlaying());
}

// The app's manager after the holder has opened a device: ALSA's type replaced in its place,
// JACK's port names as they were, the same device open again, the saved settings untouched.
TEST (CanalesEnEspanol, ElGestorReabreElMismoDispositivo)
{
    Dispositivos dispositivos;
    juce::AudioDeviceManager::AudioDeviceSetup pedido;
    pedido.outputDeviceName = pedido.inputDeviceName = "hw:1";
    pedido.sampleRate = 44100.0;
    pedido.bufferSize = 256;
    ASSERT_TRUE (dispositivos.initialise (2, 2, nullptr, false).isEmpty());
    ASSERT_TRUE (dispositivos.setAudioDeviceSetup (pedido, true).isEmpty());
    ASSERT_NE (dispositivos.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (dispositivos.getCurrentAudioDevice()->getOutputChannelNames(), canalesAlsa);
    const auto guardado = dispositivos.createStateXml();
    ASSERT_NE (guardado, nullptr);

    ponerCanalesEnEspanol (dispositivos);

    juce::StringArray tipos;
    for (auto* t : dispositivos.getAvailableDeviceTypes())
        tipos.add (t->getTypeName());
    EXPECT_EQ (tipos, juce::StringArray ({ "ALSA", "JACK" }));

    auto* abierto = dispositivos.getCurrentAudioDevice();
    ASSERT_NE (abierto, nullptr);
    EXPECT_EQ (dispositivos.getCurrentAudioDeviceType(), "ALSA");
    EXPECT_EQ (abierto->getName(), "hw:1");
    EXPECT_EQ (abierto->getCurrentSampleRate(), 44100.0);
    EXPECT_EQ (abierto->getCurrentBufferSizeSamples(), 256);
    EXPECT_EQ (abierto->getOutputChannelNames(), juce::StringArray ({ "canal 1", "canal 2" }));
    EXPECT_EQ (dispositivos.getAudioDeviceSetup().outputDeviceName, "hw:1");

    const auto despues = dispositivos.createStateXml();
    ASSERT_NE (despues, nullptr);
    EXPECT_TRUE (guardado->isEquivalentTo (despues.get(), false)) << despues->toString();

    std::unique_ptr<juce::AudioIODevice> deJack (dispositivos.getAvailableDeviceTypes()[1]->createDevice ("hw:0", "hw:0"));
    ASSERT_NE (deJack, nullptr);
    EXPECT_EQ (deJack->getOutputChannelNames(), puertosJack);
}
