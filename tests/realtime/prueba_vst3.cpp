// The VST3 module's audio path as a real-time context: a host of our own on the VST3
// interfaces alone loads the built module by path, opens its window, and calls process
// on an audio thread of its own in blocks of every size up to the prepared maximum, with
// the six parameters and the bypass automated from another thread (NaN included) and the
// state restored from the UI thread meanwhile.
//
// The framework's VST3 client, as the build patches it, takes one lock there: the
// processor's callback lock around every block, which nothing else takes while audio runs.
// tests/realtime/check.sh runs this case with the sanitizer reporting rather than
// stopping, and fails on any report whose caller is not one of those named in
// tests/realtime/known-calls.txt.
#include "Automatizacion.h"
#include "TiempoReal.h"
#include "VentanaX11.h"

#include "CambiosVst3.h"
#include "Vst3Directo.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>


using namespace Steinberg;
using vst3_directo::Cambios;
using vst3_directo::Flujo;
using vst3_directo::pedir;

namespace
{
    constexpr double frecuencia = 48000.0;
    constexpr int32 maximo = 512;

    // The window's frame and the run loop every Linux host offers through it: the plug-in
    // hands over its file descriptors (its X connection, its message queue) and timers, and
    // the host's UI thread serves them. Without a run loop the framework's client runs a
    // message thread of its own, which then talks to the X server while the host's thread
    // calls into the window (seen to deadlock in Xlib, about one run in ten).
    class Marco : public IPlugFrame, public Linux::IRunLoop
    {
    public:
        tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
        {
            if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
                *obj = static_cast<Linux::IRunLoop*> (this);
            else if (FUnknownPrivate::iidEqual (iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
                *obj = static_cast<IPlugFrame*> (this);
            else
                *obj = nullptr;

            return *obj != nullptr ? kResultOk : kNoInterface;
        }
        SIN_CONTEO
        tresult PLUGIN_API resizeView (IPlugView* vista, ViewRect* r) override { return vista->onSize (r); }

        tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* manejador, Linux::FileDescriptor fd) override
        {
            descriptores.push_back ({ manejador, fd });
            return kResultTrue;
        }

        tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* manejador) override
        {
            quitar (descriptores, manejador);
            return kResultTrue;
        }

        tresult PLUGIN_API registerTimer (Linux::ITimerHandler* manejador, Linux::TimerInterval ms) override
        {
            temporizadores.push_back ({ manejador, std::chrono::milliseconds (ms), std::chrono::steady_clock::now() });
            return kResultTrue;
        }

        tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler* manejador) override
        {
            quitar (temporizadores, manejador);
            return kResultTrue;
        }

        // One turn of the host's UI loop: each descriptor with something to read, each timer
        // that is due. A callback may register or unregister handlers: the turn works on
        // copies.
        void atender()
        {
            const auto listos = descriptores;
            for (const auto& d : listos)
            {
                pollfd consulta { d.fd, POLLIN, 0 };
                if (poll (&consulta, 1, 0) > 0)
                    d.manejador->onFDIsSet (d.fd);
            }

            const auto ahora = std::chrono::steady_clock::now();
            for (auto& t : temporizadores)
                if (ahora - t.ultimo >= t.periodo)
                {
                    t.ultimo = ahora;
                    t.manejador->onTimer();
                }
        }

        bool tieneDescriptores() const noexcept { return ! descriptores.empty(); }

    private:
        struct Descriptor { Linux::IEventHandler* manejador; Linux::FileDescriptor fd; };
        struct Temporizador { Linux::ITimerHandler* manejador; std::chrono::milliseconds periodo; std::chrono::steady_clock::time_point ultimo; };

        // Every entry of that handler.
        template <class Lista, class Manejador>
        static void quitar (Lista& lista, Manejador* manejador)
        {
            lista.erase (std::remove_if (lista.begin(), lista.end(), [manejador] (const auto& e) { return e.manejador == manejador; }),
                         lista.end());
        }

        std::vector<Descriptor> descriptores;
        std::vector<Temporizador> temporizadores;
    };

    // The framework's bypass parameter, 0 when there is none.
    Vst::ParamID idDeBypass (Vst::IEditController& controlador)
    {
        for (int32 i = 0; i < controlador.getParameterCount(); ++i)
        {
            Vst::ParameterInfo info;
            if (controlador.getParameterInfo (i, info) == kResultOk && (info.flags & Vst::ParameterInfo::kIsBypass) != 0)
                return info.id;
        }

        return 0;
    }

    // Prepared as hosts prepare it: stereo in and out, real time, processing.
    void preparar (Vst::IComponent& componente, Vst::IAudioProcessor& procesador)
    {
        Vst::SpeakerArrangement estereo = Vst::SpeakerArr::kStereo;
        procesador.setBusArrangements (&estereo, 1, &estereo, 1);
        componente.activateBus (Vst::kAudio, Vst::kInput, 0, true);
        componente.activateBus (Vst::kAudio, Vst::kOutput, 0, true);
        Vst::ProcessSetup ajustes { Vst::kRealtime, Vst::kSample32, maximo, frecuencia };
        ASSERT_EQ (procesador.setupProcessing (ajustes), kResultOk);
        ASSERT_EQ (componente.setActive (true), kResultOk);
        procesador.setProcessing (true);
    }

    // Its window, open in a window of ours while everything else runs, closed as hosts
    // close it.
    struct VistaVst3
    {
        ~VistaVst3() { cerrar(); }

        void cerrar()
        {
            if (vista != nullptr)
            {
                vista->removed();
                vista->release();
                vista = nullptr;
            }
        }

        void abrir (Vst::IEditController& controlador, tiempo_real::VentanaX11& ventana)
        {
            vista = controlador.createView (Vst::ViewType::kEditor);
            ASSERT_NE (vista, nullptr);
            vista->setFrame (&marco);
            ASSERT_EQ (vista->attached ((void*) ventana.id(), kPlatformTypeX11EmbedWindowID), kResultOk);
            EXPECT_TRUE (marco.tieneDescriptores()) << "the window took no part of the host's run loop";
        }

        IPlugView* vista = nullptr;
        Marco marco;
    };

    // Stopped and released as hosts stop it after closing the window.
    void detener (Vst::IComponent& componente, Vst::IAudioProcessor& procesador)
    {
        procesador.setProcessing (false);
        componente.setActive (false);
        procesador.release();
    }

    // The state given back to the component and the controller, as hosts do on loading.
    void devolverEstado (Vst::IComponent& componente, Vst::IEditController& controlador, Flujo& estado)
    {
        estado.posicion = 0;
        componente.setState (&estado);
        estado.posicion = 0;
        controlador.setComponentState (&estado);
    }

    // The audio thread's work on one block: a test signal, the automation's changes (the
    // six parameters' numbers from the contract, and the bypass), one process call.
    // Everything it touches exists before the audio thread starts.
    class BloquesVst3
    {
    public:
        BloquesVst3 (Vst::IAudioProcessor& p, Vst::ParamID bypass) : procesador (p), idBypass (bypass)
        {
            for (int i = 0; i < contrato::numParametros; ++i)
                ids[(size_t) i] = contrato::parametros[i].idVst3;
            busEntrada.numChannels = busSalida.numChannels = 2;
            busEntrada.channelBuffers32 = busSalida.channelBuffers32 = canales.data();
        }

        void correr (uint32_t n, tiempo_real::Automatizacion& automatizacion) noexcept
        {
            for (uint32_t i = 0; i < n; ++i)
                izquierda[i] = derecha[i] = 0.5f * (float) ((i * 37 + n) % 200) / 100.0f - 0.5f;

            cambios.usadas = 0;
            int32 indice = 0;
            automatizacion.tomar ([&] (int i, float plano)
            {
                const auto& p = contrato::parametros[i];
                if (auto* cola = cambios.addParameterData (ids[(size_t) i], indice))
                    cola->addPoint (0, (plano - p.minimo) / (p.maximo - p.minimo), indice);
            });
            if (auto* cola = cambios.addParameterData (idBypass, indice))
                cola->addPoint (0, automatizacion.puenteado() ? 1.0 : 0.0, indice);

            cambiosSalida.usadas = 0;
            Vst::ProcessData datos;
            datos.processMode = Vst::kRealtime;
            datos.symbolicSampleSize = Vst::kSample32;
            datos.numSamples = (int32) n;
            datos.numInputs = datos.numOutputs = 1;
            datos.inputs = &busEntrada;
            datos.outputs = &busSalida;
            datos.inputParameterChanges = &cambios;
            datos.outputParameterChanges = &cambiosSalida;
            procesador.process (datos);
            muestras += n;
        }

        std::array<Vst::ParamID, contrato::numParametros> ids {};
        std::atomic<long> muestras { 0 };

    private:
        Vst::IAudioProcessor& procesador;
        const Vst::ParamID idBypass;
        std::vector<float> izquierda = std::vector<float> (maximo), derecha = std::vector<float> (maximo);
        std::array<float*, 2> canales { izquierda.data(), derecha.data() };
        Vst::AudioBusBuffers busEntrada {}, busSalida {};
        Cambios cambios, cambiosSalida;
    };
}

TEST (TiempoReal, Vst3)
{
    if (! tiempo_real::disponible())
        GTEST_SKIP() << "this build carries no RealtimeSanitizer";

    // The audio component, its controller, and the two connected as hosts connect them.
    vst3_directo::Modulo modulo (BRASKO_VST3_BINARIO);
    auto* componente = modulo.componente;
    auto* controlador = modulo.controlador;
    const auto idBypass = idDeBypass (*controlador);
    ASSERT_NE (idBypass, 0u);

    auto* procesador = pedir<Vst::IAudioProcessor> (componente, Vst::IAudioProcessor::iid);
    ASSERT_NE (procesador, nullptr);
    ASSERT_NO_FATAL_FAILURE (preparar (*componente, *procesador));

    tiempo_real::VentanaX11 ventana (860, 450);
    ASSERT_TRUE (ventana.valida()) << "no X display";
    VistaVst3 vista;
    ASSERT_NO_FATAL_FAILURE (vista.abrir (*controlador, ventana));

    Flujo estado;
    ASSERT_EQ (componente->getState (&estado), kResultOk);

    const auto bloques = tiempo_real::bloques (maximo);
    BloquesVst3 audio (*procesador, idBypass);
    std::atomic<bool> terminado { false }, basta { false };

    {
        tiempo_real::Automatizacion automatizacion;

        std::thread hilo ([&]
        {
            for (int vuelta = 0; vuelta < 2 || ! basta; ++vuelta)
                for (const auto n : bloques)
                    tiempo_real::enTiempoReal ([&] { audio.correr (n, automatizacion); });

            terminado = true;
        });

        // The UI thread: the window pumped, a knob moved by the host's automation display,
        // the state given back now and then.
        int pasos = 0;
        std::mt19937 azar (33);
        ventana.bucle ([&] { return terminado.load(); }, [&]
        {
            vista.marco.atender();
            basta = pasos >= tiempo_real::pasosDeVentana;
            controlador->setParamNormalized (audio.ids[azar() % audio.ids.size()],
                                             std::uniform_real_distribution<double> (0.0, 1.0) (azar));

            if (++pasos % 20 == 0)
                devolverEstado (*componente, *controlador, estado);
        });

        hilo.join();
        EXPECT_GT (automatizacion.cambios(), 100);
    }

    EXPECT_GE (audio.muestras.load(), 2 * std::accumulate (bloques.begin(), bloques.end(), 0L));

    vista.cerrar();
    detener (*componente, *procesador);
}
