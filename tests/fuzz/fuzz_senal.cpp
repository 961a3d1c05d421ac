// Fuzz target: hostile audio, through the processor as every format's client calls it,
// through the built LV2 library's run() and through the built VST3 module's process():
// huge finite values up to the largest float,
// denormals, NaN, infinities, any bits at all, growth as an unstable filter's output
// grows, in blocks of any size up to twice the prepared one, with parameter values (any
// bits) set between blocks and the bypass switched. Every output sample must be finite,
// and within ±1.0 while the ceiling is on and nothing has been bypassed.
#include "AnfitrionLv2.h"
#include "ContratoParametros.h"
#include "Fuzz.h"
#include "Vst3Directo.h"

#include "plugin/Procesador.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
    float bitsAFloat (uint32_t bits)
    {
        float v;
        std::memcpy (&v, &bits, sizeof v);
        return v;
    }

    // One channel's samples for a block, of a kind the input picks.
    void llenar (FuzzedDataProvider& entrada, float* muestras, int n, int canal)
    {
        constexpr float amplitudes[] = { 0.5f, 4.0f, 1.0e10f, 1.0e30f, 1.1e30f, 2.0e38f, 3.4028235e38f, 1.0e-40f };
        const auto amplitud = entrada.PickValueInArray (amplitudes);

        switch (entrada.ConsumeIntegralInRange<int> (0, 4))
        {
            case 0:    // a sine
                for (int i = 0; i < n; ++i)
                    muestras[i] = amplitud * std::sin (0.013f * (float) (i + 31 * canal));
                break;
            case 1:    // a square
                for (int i = 0; i < n; ++i)
                    muestras[i] = (i / 24) % 2 == 0 ? amplitud : -amplitud;
                break;
            case 2:    // growth of 1.02 per sample, alternating sign, from where the input says
            {
                double v = std::pow (10.0, entrada.ConsumeIntegralInRange<int> (-40, 38));
                for (int i = 0; i < n; ++i, v *= 1.02)
                    muestras[i] = (float) std::min<double> (v, std::numeric_limits<float>::max()) * (i % 2 ? -1.0f : 1.0f);
                break;
            }
            case 3:    // a few values of any bits, repeated
            {
                uint32_t patron[4];
                for (auto& bits : patron)
                    bits = entrada.ConsumeIntegral<uint32_t>();
                for (int i = 0; i < n; ++i)
                    muestras[i] = bitsAFloat (patron[i % 4]);
                break;
            }
            default:   // silence with single bad samples at places the input picks
            {
                std::fill (muestras, muestras + n, 0.0f);
                for (int k = entrada.ConsumeIntegralInRange<int> (0, 4); k > 0 && n > 0; --k)
                    muestras[entrada.ConsumeIntegralInRange<int> (0, n - 1)] = bitsAFloat (entrada.ConsumeIntegral<uint32_t>());
                break;
            }
        }
    }

    void exigirSalida (const float* muestras, int n, bool acotada)
    {
        for (int i = 0; i < n; ++i)
        {
            fuzz::exigir (std::isfinite (muestras[i]), "an output sample is not finite");
            fuzz::exigir (! acotada || std::abs (muestras[i]) <= 1.0f, "an output sample passed the ceiling");
        }
    }

    // The processor, fresh for the input, as a format's client drives it.
    void porElProcesador (FuzzedDataProvider& entrada)
    {
        const double frecuencias[] = { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };
        const auto frecuencia = entrada.PickValueInArray (frecuencias);
        const auto maximo = entrada.ConsumeIntegralInRange<int> (1, 256);
        const auto canales = entrada.ConsumeBool() ? 2 : 1;

        Procesador p;
        const auto disposicion = canales == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        if (! p.setBusesLayout ({ { disposicion }, { disposicion } }))
            return;
        p.setRateAndBufferSizeDetails (frecuencia, maximo);
        p.prepareToPlay (frecuencia, maximo);

        juce::AudioBuffer<float> audio (canales, 2 * maximo);
        const auto& parametros = p.getParameters();
        bool puenteado = false;

        for (int paso = 0; paso < 12 && entrada.remaining_bytes() > 0; ++paso)
        {
            if (entrada.ConsumeIntegralInRange<int> (0, 3) == 0)
            {
                auto* parametro = parametros[entrada.ConsumeIntegralInRange<int> (0, parametros.size() - 1)];
                parametro->setValueNotifyingHost (bitsAFloat (entrada.ConsumeIntegral<uint32_t>()));
                continue;
            }

            const auto n = entrada.ConsumeIntegralInRange<int> (0, 2 * maximo);
            for (int c = 0; c < canales; ++c)
                llenar (entrada, audio.getWritePointer (c), n, c);

            juce::AudioBuffer<float> bloque (audio.getArrayOfWritePointers(), canales, n);
            juce::MidiBuffer midi;
            const bool techo = p.valor (Parametro::techo) > 0.5f;
            puenteado = puenteado || entrada.ConsumeIntegralInRange<int> (0, 7) == 0;

            if (puenteado)
                p.processBlockBypassed (bloque, midi);
            else
                p.processBlock (bloque, midi);

            for (int c = 0; c < canales; ++c)
                exigirSalida (bloque.getReadPointer (c), n, techo && ! puenteado);
        }
    }

    // The built LV2 library, one instance kept as a host keeps it, its ceiling on (never
    // bypassed, so every run must stay within it): values for the other parameters come
    // as events in the run.
    void porElLv2 (FuzzedDataProvider& entrada)
    {
        using namespace anfitrion_lv2;
        static auto& instancia = *new Instancia (bienFormadas (512));
        fuzz::exigir (instancia.valida(), "the library did not instantiate");
        const char* propiedades[] = { "drive", "caracter", "mezcla", "salida", "compensar" };

        for (int corrida = 0; corrida < 6 && entrada.remaining_bytes() > 0; ++corrida)
        {
            const auto n = entrada.ConsumeIntegralInRange<uint32_t> (1, 512);
            instancia.fijar ("techo", 1.0f);
            int64_t frame = 0;
            for (int e = entrada.ConsumeIntegralInRange<int> (0, 3); e > 0; --e)
            {
                frame = std::min<int64_t> (n - 1, frame + entrada.ConsumeIntegralInRange<int64_t> (0, n));
                instancia.fijar (entrada.PickValueInArray (propiedades), bitsAFloat (entrada.ConsumeIntegral<uint32_t>()), frame);
            }

            std::vector<float> izquierda (n), derecha (n);
            llenar (entrada, izquierda.data(), (int) n, 0);
            llenar (entrada, derecha.data(), (int) n, 1);
            instancia.correr (izquierda, derecha, n);
            exigirSalida (izquierda.data(), (int) n, true);
            exigirSalida (derecha.data(), (int) n, true);
        }
    }

    using namespace Steinberg;

    // One point for one parameter: what a host's automation hands the processor.
    class Cola : public Vst::IParamValueQueue
    {
    public:
        tresult PLUGIN_API queryInterface (const TUID, void** obj) override { *obj = nullptr; return kNoInterface; }
        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }
        Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        int32 PLUGIN_API getPointCount() override { return 1; }
        tresult PLUGIN_API getPoint (int32, int32& frame, Vst::ParamValue& v) override { frame = muestra; v = valor; return kResultOk; }
        tresult PLUGIN_API addPoint (int32, Vst::ParamValue, int32&) override { return kResultFalse; }

        Vst::ParamID id = 0;
        int32 muestra = 0;
        Vst::ParamValue valor = 0.0;
    };

    class Cambios : public Vst::IParameterChanges
    {
    public:
        tresult PLUGIN_API queryInterface (const TUID, void** obj) override { *obj = nullptr; return kNoInterface; }
        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }
        int32 PLUGIN_API getParameterCount() override { return cuantas; }
        Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 i) override { return i >= 0 && i < cuantas ? &colas[(size_t) i] : nullptr; }
        Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID&, int32&) override { return nullptr; }

        std::array<Cola, 4> colas;
        int32 cuantas = 0;
    };

    // The built VST3 module, one instance kept as a host keeps it, active and processing at
    // 48 kHz; its ceiling stays on and it is never bypassed, so every block must stay
    // within the ceiling. Values for the other parameters come as the block's changes.
    void porElVst3 (FuzzedDataProvider& entrada)
    {
        struct Activo
        {
            vst3_directo::Modulo modulo { BRASKO_VST3_BINARIO };
            Vst::IAudioProcessor* procesador = vst3_directo::pedir<Vst::IAudioProcessor> (modulo.componente, Vst::IAudioProcessor::iid);

            Activo()
            {
                fuzz::exigir (procesador != nullptr, "the module has no audio processor");
                Vst::ProcessSetup ajuste { Vst::kRealtime, Vst::kSample32, 512, 48000.0 };
                fuzz::exigir (procesador->setupProcessing (ajuste) == kResultOk, "setupProcessing failed");
                for (auto direccion : { Vst::kInput, Vst::kOutput })
                    modulo.componente->activateBus (Vst::kAudio, direccion, 0, true);
                modulo.componente->setActive (true);
                procesador->setProcessing (true);
            }
        };
        // Never destroyed: libFuzzer ends the process from its own thread.
        static auto& activo = *new Activo();
        const Vst::ParamID ids[] { contrato::parametros[0].idVst3, contrato::parametros[1].idVst3,
                                   contrato::parametros[2].idVst3, contrato::parametros[3].idVst3,
                                   contrato::parametros[4].idVst3 };

        for (int bloque = 0; bloque < 6 && entrada.remaining_bytes() > 0; ++bloque)
        {
            const auto n = entrada.ConsumeIntegralInRange<int32> (0, 512);
            Cambios cambios;
            cambios.cuantas = entrada.ConsumeIntegralInRange<int32> (0, 3);
            for (int32 c = 0; c < cambios.cuantas; ++c)
            {
                uint64_t bits = entrada.ConsumeIntegral<uint64_t>();
                double valor;
                std::memcpy (&valor, &bits, sizeof valor);
                cambios.colas[(size_t) c] = {};
                cambios.colas[(size_t) c].id = entrada.PickValueInArray (ids);
                cambios.colas[(size_t) c].muestra = entrada.ConsumeIntegralInRange<int32> (0, std::max (0, n - 1));
                cambios.colas[(size_t) c].valor = valor;
            }

            // Room for one sample at least: an empty block still comes with buffers (null
            // ones are a host's broken layout, which the framework's client asserts on).
            const auto lugar = (size_t) std::max (1, n);
            std::vector<float> izquierda (lugar), derecha (lugar);
            llenar (entrada, izquierda.data(), n, 0);
            llenar (entrada, derecha.data(), n, 1);
            std::vector<float> salidaIzquierda (lugar), salidaDerecha (lugar);
            float* canales[] { izquierda.data(), derecha.data() };
            float* canalesSalida[] { salidaIzquierda.data(), salidaDerecha.data() };
            Vst::AudioBusBuffers bus {}, busSalida {};
            bus.numChannels = busSalida.numChannels = 2;
            bus.channelBuffers32 = canales;
            busSalida.channelBuffers32 = canalesSalida;

            Vst::ProcessData datos {};
            datos.processMode = Vst::kRealtime;
            datos.symbolicSampleSize = Vst::kSample32;
            datos.numSamples = n;
            datos.numInputs = datos.numOutputs = 1;
            datos.inputs = &bus;
            datos.outputs = &busSalida;
            datos.inputParameterChanges = &cambios;
            activo.procesador->process (datos);

            exigirSalida (salidaIzquierda.data(), n, true);
            exigirSalida (salidaDerecha.data(), n, true);
        }
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Never destroyed: libFuzzer ends the process from its own thread while an input may
    // still be running on this one.
    static auto* marco = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (marco);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* datos, size_t tamano)
{
    FuzzedDataProvider entrada (datos, tamano);

    switch (entrada.ConsumeIntegralInRange<int> (0, 2))
    {
        case 0:  porElProcesador (entrada); break;
        case 1:  porElLv2 (entrada); break;
        default: porElVst3 (entrada); break;
    }

    return 0;
}
