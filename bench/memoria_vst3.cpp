// What one more VST3 instance costs in memory, measured as brasko_memoria_clap measures
// the CLAP: the growth of this process's resident set over 64 instances (component and
// controller, connected, prepared for 48 kHz and blocks of 512, run for a few blocks),
// divided by 64, after a first instance that takes the one-time setup.
//   brasko_memoria_vst3 [MODULE.vst3/Contents/x86_64-linux/MODULE.so]
#include "Vst3Directo.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

using namespace Steinberg;

namespace
{
    long residente()
    {
        long total = 0, paginas = 0;
        std::ifstream ("/proc/self/statm") >> total >> paginas;
        return paginas * sysconf (_SC_PAGESIZE);
    }

    std::unique_ptr<vst3_directo::Modulo> instancia (const char* ruta)
    {
        auto m = std::make_unique<vst3_directo::Modulo> (ruta);
        auto* procesador = vst3_directo::pedir<Vst::IAudioProcessor> (m->componente, Vst::IAudioProcessor::iid);
        if (procesador == nullptr)
            return nullptr;

        Vst::SpeakerArrangement estereo = Vst::SpeakerArr::kStereo;
        procesador->setBusArrangements (&estereo, 1, &estereo, 1);
        m->componente->activateBus (Vst::kAudio, Vst::kInput, 0, true);
        m->componente->activateBus (Vst::kAudio, Vst::kOutput, 0, true);
        Vst::ProcessSetup ajustes { Vst::kRealtime, Vst::kSample32, 512, 48000.0 };
        procesador->setupProcessing (ajustes);
        m->componente->setActive (true);
        procesador->setProcessing (true);

        std::vector<float> izquierda (512, 0.25f), derecha (512, -0.25f);
        float* canales[] = { izquierda.data(), derecha.data() };
        for (int bloque = 0; bloque < 8; ++bloque)
        {
            Vst::AudioBusBuffers entrada {}, salida {};
            entrada.numChannels = salida.numChannels = 2;
            entrada.channelBuffers32 = salida.channelBuffers32 = canales;
            Vst::ProcessData datos;
            datos.processMode = Vst::kRealtime;
            datos.symbolicSampleSize = Vst::kSample32;
            datos.numSamples = 512;
            datos.numInputs = datos.numOutputs = 1;
            datos.inputs = &entrada;
            datos.outputs = &salida;
            procesador->process (datos);
        }

        procesador->release();
        return m;
    }
}

int main (int argc, char** argv)
{
    constexpr int cuantas = 64;
    const char* ruta = argc > 1 ? argv[1] : BRASKO_VST3_BINARIO;
    std::vector<std::unique_ptr<vst3_directo::Modulo>> instancias;
    instancias.push_back (instancia (ruta));

    if (instancias.back() == nullptr)
    {
        std::fprintf (stderr, "brasko_memoria_vst3: could not create and prepare the plug-in in %s\n", ruta);
        return 1;
    }

    const auto antes = residente();
    for (int i = 0; i < cuantas; ++i)
        instancias.push_back (instancia (ruta));
    const auto despues = residente();

    std::printf ("%s: resident set %.1f MB -> %.1f MB over %d instances: %.1f kB per instance\n", ruta, antes / 1.0e6,
                 despues / 1.0e6, cuantas, (double) (despues - antes) / cuantas / 1000.0);
    return 0;
}
