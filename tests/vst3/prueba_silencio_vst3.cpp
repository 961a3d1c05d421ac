// The built VST3's silence flags, through its interfaces as a raw host drives them: an
// output channel is flagged silent exactly when its block is all zeros, and an input the
// host flags as silent is taken as silence (a host may leave something near zero in it).
#include "Vst3Directo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Steinberg;
using vst3_directo::pedir;

namespace
{
    constexpr int32 bloque = 512;

    class Anfitrion
    {
    public:
        Anfitrion() : procesador (pedir<Vst::IAudioProcessor> (modulo.componente, Vst::IAudioProcessor::iid))
        {
            Vst::SpeakerArrangement estereo = Vst::SpeakerArr::kStereo;
            procesador->setBusArrangements (&estereo, 1, &estereo, 1);
            modulo.componente->activateBus (Vst::kAudio, Vst::kInput, 0, true);
            modulo.componente->activateBus (Vst::kAudio, Vst::kOutput, 0, true);
            Vst::ProcessSetup ajustes { Vst::kRealtime, Vst::kSample32, bloque, 48000.0 };
            listo = procesador->setupProcessing (ajustes) == kResultOk && modulo.componente->setActive (true) == kResultOk
                 && procesador->setProcessing (true) == kResultOk;
        }

        ~Anfitrion()
        {
            procesador->setProcessing (false);
            modulo.componente->setActive (false);
            procesador->release();
        }

        // One block of a sine of the given peak (0: silence) on both channels, with the
        // given input flags; returns the output's flags, which the host sets to "not
        // silent" before the call.
        uint64 procesar (float pico, uint64 banderasEntrada)
        {
            for (int32 i = 0; i < bloque; ++i)
            {
                const float x = pico * std::sin (0.03f * (float) (i + 512 * llamadas));
                entrada[0][(size_t) i] = x;
                entrada[1][(size_t) i] = -x;
            }

            float* punterosEntrada[] = { entrada[0].data(), entrada[1].data() };
            float* punterosSalida[] = { salida[0].data(), salida[1].data() };
            Vst::AudioBusBuffers buses[2] {};
            buses[0].numChannels = buses[1].numChannels = 2;
            buses[0].channelBuffers32 = punterosEntrada;
            buses[0].silenceFlags = banderasEntrada;
            buses[1].channelBuffers32 = punterosSalida;
            buses[1].silenceFlags = 0;

            Vst::ProcessData datos;
            datos.processMode = Vst::kRealtime;
            datos.symbolicSampleSize = Vst::kSample32;
            datos.numSamples = bloque;
            datos.numInputs = datos.numOutputs = 1;
            datos.inputs = &buses[0];
            datos.outputs = &buses[1];
            EXPECT_EQ (procesador->process (datos), kResultTrue);
            ++llamadas;
            return buses[1].silenceFlags;
        }

        bool salidaEnCero() const
        {
            for (const auto& canal : salida)
                for (float x : canal)
                    if (x != 0.0f)
                        return false;
            return true;
        }

        vst3_directo::Modulo modulo { BRASKO_VST3_BINARIO };
        Vst::IAudioProcessor* procesador;
        bool listo = false;
        std::vector<float> entrada[2] { std::vector<float> (bloque), std::vector<float> (bloque) };
        std::vector<float> salida[2] { std::vector<float> (bloque), std::vector<float> (bloque) };
        int llamadas = 0;
    };
}

// Sound: no flag. Silence after it: the flags come once the tail has gone (under two
// seconds), and every block they mark is zeros. The first block of sound clears them.
TEST (Vst3Silencio, LasBanderasDeSalidaMarcanElSilencio)
{
    Anfitrion anfitrion;
    ASSERT_TRUE (anfitrion.listo);
    ASSERT_NE (anfitrion.procesador, nullptr);

    for (int b = 0; b < 20; ++b)
        ASSERT_EQ (anfitrion.procesar (0.7f, 0), 0u) << "sound flagged silent, block " << b;

    int marcados = 0;
    for (int b = 0; b < 400; ++b)
    {
        const auto banderas = anfitrion.procesar (0.0f, 0);
        EXPECT_TRUE (banderas == 0 || banderas == 3) << "channels flagged apart, block " << b;
        EXPECT_EQ (banderas == 3, anfitrion.salidaEnCero()) << "block " << b;
        marcados += banderas == 3;
    }

    EXPECT_GT (marcados, 200) << "silent output was not flagged";
    EXPECT_EQ (anfitrion.procesar (0.7f, 0), 0u) << "the first block of sound stayed flagged silent";
}

// A host flags its input silent and leaves a sine of 1e-6 (-120 dBFS) in it: the plug-in takes it as silence,
// comes to rest and flags its output. Unflagged, the same input is sound, never silence.
TEST (Vst3Silencio, LaEntradaMarcadaCuentaComoSilencio)
{
    for (uint64 banderas : { uint64 { 3 }, uint64 { 0 } })
    {
        Anfitrion anfitrion;
        ASSERT_TRUE (anfitrion.listo);

        for (int b = 0; b < 10; ++b)
            anfitrion.procesar (0.7f, 0);

        uint64 ultima = 0;
        for (int b = 0; b < 400; ++b)
            ultima = anfitrion.procesar (1e-6f, banderas);

        EXPECT_EQ (ultima, banderas) << "input flags " << banderas;
        EXPECT_EQ (anfitrion.salidaEnCero(), banderas == 3) << "input flags " << banderas;
    }
}
