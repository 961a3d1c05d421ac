// The standalone app's audio path as a real-time context: the app's own window and the
// framework's plug-in holder, as the app runs them, fed by a sound card of our own whose
// audio thread enters the real-time context around each callback. Blocks of every size up
// to the card's, growing and shrinking; the six parameters automated from another thread
// (NaN included); the window open and repainting; the state restored from the UI thread.
// Then the processor alone, as the other formats' clients call it.
#include "TiempoReal.h"

#include "plugin/Procesador.h"
#include "app/VentanaAutonoma.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <random>
#include <thread>

namespace juce
{
    // The framework's own step of its message loop (juce_events), which it does not declare.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    constexpr double frecuencia = 48000.0;
    constexpr int maximo = 512;
    const juce::String nombreTipo = "Prueba en tiempo real";

    // A sound card whose audio thread is a real-time context, with the block sizes of
    // tiempo_real::bloques.
    class DispositivoPrueba : public juce::AudioIODevice
    {
    public:
        DispositivoPrueba() : juce::AudioIODevice (nombreTipo, nombreTipo) {}
        ~DispositivoPrueba() override { close(); }

        juce::StringArray getOutputChannelNames() override { return { "1", "2" }; }
        juce::StringArray getInputChannelNames() override { return { "1", "2" }; }
        juce::Array<double> getAvailableSampleRates() override { return { frecuencia }; }
        juce::Array<int> getAvailableBufferSizes() override { return { maximo }; }
        int getDefaultBufferSize() override { return maximo; }

        juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override
        {
            abierto = true;
            return {};
        }

        void close() override
        {
            stop();
            abierto = false;
        }

        bool isOpen() override { return abierto; }

        void start (juce::AudioIODeviceCallback* cb) override
        {
            stop();
            if (cb == nullptr)
                return;
            callback = cb;
            callback->audioDeviceAboutToStart (this);
            sonando = true;
            hilo = std::thread ([this] { sonar(); });
        }

        void stop() override
        {
            if (! sonando.exchange (false))
                return;
            hilo.join();
            callback->audioDeviceStopped();
            callback = nullptr;
        }

        bool isPlaying() override { return sonando; }
        juce::String getLastError() override { return {}; }
        int getCurrentBufferSizeSamples() override { return maximo; }
        double getCurrentSampleRate() override { return frecuencia; }
        int getCurrentBitDepth() override { return 32; }
        juce::BigInteger getActiveOutputChannels() const override { return 3; }
        juce::BigInteger getActiveInputChannels() const override { return 3; }
        int getOutputLatencyInSamples() override { return 0; }
        int getInputLatencyInSamples() override { return 0; }

        long bloquesSonados() const { return sonados; }

    private:
        void sonar()
        {
            const auto tamanos = tiempo_real::bloques (maximo);
            juce::AudioBuffer<float> entrada (2, maximo), salida (2, maximo);

            for (int i = 0; i < maximo; ++i)
                for (int c = 0; c < 2; ++c)
                    entrada.setSample (c, i, 0.8f * std::sin (0.05f * (float) i + (float) c));

            for (size_t n = 0; sonando; ++n)
            {
                const auto tamano = (int) tamanos[n % tamanos.size()];
                tiempo_real::enTiempoReal ([&]
                {
                    callback->audioDeviceIOCallbackWithContext (entrada.getArrayOfReadPointers(), 2,
                                                                salida.getArrayOfWritePointers(), 2, tamano, {});
                });
                ++sonados;
                std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
        }

        juce::AudioIODeviceCallback* callback = nullptr;
        std::atomic<bool> sonando { false };
        std::atomic<long> sonados { 0 };
        bool abierto = false;
        std::thread hilo;
    };

    class TipoPrueba : public juce::AudioIODeviceType
    {
    public:
        TipoPrueba() : juce::AudioIODeviceType (nombreTipo) {}
        void scanForDevices() override {}
        juce::StringArray getDeviceNames (bool) const override { return { nombreTipo }; }
        int getDefaultDeviceIndex (bool) const override { return 0; }
        int getIndexOfDevice (juce::AudioIODevice* d, bool) const override { return d != nullptr ? 0 : -1; }
        bool hasSeparateInputsAndOutputs() const override { return false; }
        juce::AudioIODevice* createDevice (const juce::String&, const juce::String&) override { return new DispositivoPrueba(); }
    };

    // A host's automation of the six parameters from a thread of its own, NaN now and then.
    class Automatizacion
    {
    public:
        explicit Automatizacion (juce::AudioProcessor& p) : procesador (p), hilo ([this] { mover(); }) {}

        ~Automatizacion()
        {
            parar = true;
            hilo.join();
        }

    private:
        void mover()
        {
            std::mt19937 azar (808);
            const auto& parametros = procesador.getParameters();

            for (long n = 0; ! parar; ++n)
            {
                auto* p = parametros[(int) (n % parametros.size())];
                const auto valor = n % 37 == 0 ? std::numeric_limits<float>::quiet_NaN()
                                               : std::uniform_real_distribution<float> (0.0f, 1.0f) (azar);
                p->setValueNotifyingHost (valor);
                std::this_thread::sleep_for (std::chrono::microseconds (300));
            }
        }

        juce::AudioProcessor& procesador;
        std::atomic<bool> parar { false };
        std::thread hilo;
    };

    // About 16 ms of the UI thread's life: a repaint asked for, then every message served.
    void pasoDeVentana (juce::Component& ventana)
    {
        ventana.repaint();
        const auto fin = juce::Time::getMillisecondCounter() + 16;

        while (juce::Time::getMillisecondCounter() < fin)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
}

TEST (TiempoReal, Autonoma)
{
    if (! tiempo_real::disponible())
        GTEST_SKIP() << "built without the RealtimeSanitizer runtime";

    VentanaAutonoma ventana (nullptr);
    auto& soporte = ventana.getSoporte();
    auto& dispositivos = soporte.deviceManager;
    dispositivos.addAudioDeviceType (std::make_unique<TipoPrueba>());
    dispositivos.setCurrentAudioDeviceType (nombreTipo, true);
    ASSERT_NE (dispositivos.getCurrentAudioDevice(), nullptr) << "our sound card did not open";
    auto& tarjeta = dynamic_cast<DispositivoPrueba&> (*dispositivos.getCurrentAudioDevice());

    ventana.mostrar();
    juce::MemoryBlock estado;
    soporte.processor->getStateInformation (estado);

    {
        Automatizacion automatizacion (*soporte.processor);

        for (int paso = 0; paso < tiempo_real::pasosDeVentana; ++paso)
        {
            pasoDeVentana (ventana);
            if (paso % 10 == 5)
                soporte.processor->setStateInformation (estado.getData(), (int) estado.getSize());
        }
    }

    EXPECT_GT (tarjeta.bloquesSonados(), 1000) << "the card's audio thread hardly ran";
    dispositivos.closeAudioDevice();
}

// The processor as every format's client calls it: any channel count it accepts, blocks of
// every size up to the prepared maximum and beyond it, an empty block, the very first block
// after preparing included, with a drive change before each block restarting its ramp.
TEST (TiempoReal, ProcesadorSolo)
{
    if (! tiempo_real::disponible())
        GTEST_SKIP() << "built without the RealtimeSanitizer runtime";

    struct Caso { int canales; int preparado; int mayor; };
    const Caso casos[] = { { 2, 512, 512 }, { 2, 256, 2000 }, { 1, 128, 128 }, { 2, 64, 64 } };

    for (const auto& caso : casos)
    {
        SCOPED_TRACE (juce::String (caso.canales) + " channel(s), prepared for " + juce::String (caso.preparado));
        Procesador p;
        const auto disposicion = caso.canales == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        ASSERT_TRUE (p.setBusesLayout ({ { disposicion }, { disposicion } }));
        p.setRateAndBufferSizeDetails (frecuencia, caso.preparado);
        p.prepareToPlay (frecuencia, caso.preparado);

        juce::AudioBuffer<float> senal (caso.canales, caso.mayor);
        juce::MidiBuffer midi;
        auto* drive = p.parametros.getParameter ("drive");
        auto tamanos = tiempo_real::bloques ((uint32_t) caso.preparado);
        tamanos.insert (tamanos.begin() + 3, { 0u, (uint32_t) caso.mayor });

        for (size_t n = 0; n < tamanos.size(); ++n)
        {
            drive->setValueNotifyingHost ((float) (n % 30) / 30.0f);
            for (int c = 0; c < caso.canales; ++c)
                for (int i = 0; i < caso.mayor; ++i)
                    senal.setSample (c, i, 0.7f * std::sin (0.01f * (float) (i + (int) n)));

            juce::AudioBuffer<float> bloque (senal.getArrayOfWritePointers(), caso.canales, 0, (int) tamanos[n]);
            tiempo_real::enTiempoReal ([&] { p.processBlock (bloque, midi); });
        }

        p.releaseResources();
    }
}
