// What the built VST3 asks of the C library inside process, counted on the calling thread
// by a host of our own on the VST3 interfaces alone: allocations, frees and mutex locks,
// and whether any other thread locks one of the mutexes process locks. 10,000 blocks of
// random sizes from 1 to the prepared maximum, growing and shrinking, with the six
// parameters and the bypass changed by the host's automation, while another thread moves
// parameters through the controller and saves the state, as a host's window does; then the
// same again after the module is set up at another rate and maximum.
#include "CambiosVst3.h"
#include "Conteo.h"
#include "ContratoParametros.h"
#include "Vst3Directo.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

using namespace Steinberg;
using vst3_directo::Cambios;
using vst3_directo::Flujo;
using vst3_directo::pedir;

namespace
{
    struct Fase
    {
        double frecuencia;
        int32 maximo;
    };

    // 1 up to the maximum and back down, then random sizes, 10,000 in all.
    std::vector<int32> tamanos (int32 maximo, std::mt19937& azar)
    {
        std::vector<int32> lista;
        for (int32 n = 1; n <= maximo; n += 1 + n / 8)
            lista.push_back (n);
        for (int32 n = maximo; n >= 1; n -= 1 + n / 8)
            lista.push_back (n);
        std::uniform_int_distribution<int32> tamano (1, maximo);
        while (lista.size() < 10000)
            lista.push_back (tamano (azar));
        return lista;
    }

    class Anfitrion
    {
    public:
        Anfitrion()
            : procesador (pedir<Vst::IAudioProcessor> (modulo.componente, Vst::IAudioProcessor::iid)),
              bypass (vst3_directo::idBypass (*modulo.controlador))
        {
            for (int i = 0; i < contrato::numParametros; ++i)
                ids[(size_t) i] = contrato::parametros[i].idVst3;
        }

        ~Anfitrion() { procesador->release(); }

        bool preparar (const Fase& fase)
        {
            Vst::SpeakerArrangement estereo = Vst::SpeakerArr::kStereo;
            procesador->setBusArrangements (&estereo, 1, &estereo, 1);
            modulo.componente->activateBus (Vst::kAudio, Vst::kInput, 0, true);
            modulo.componente->activateBus (Vst::kAudio, Vst::kOutput, 0, true);
            Vst::ProcessSetup ajustes { Vst::kRealtime, Vst::kSample32, fase.maximo, fase.frecuencia };
            izquierda.assign ((size_t) fase.maximo, 0.0f);
            derecha.assign ((size_t) fase.maximo, 0.0f);
            canales = { izquierda.data(), derecha.data() };
            return procesador->setupProcessing (ajustes) == kResultOk && modulo.componente->setActive (true) == kResultOk
                && procesador->setProcessing (true) == kResultOk;
        }

        void detener()
        {
            procesador->setProcessing (false);
            modulo.componente->setActive (false);
        }

        // The blocks of one phase, each process counted alone; returns the phase's counts.
        conteo::Cuentas correr (const Fase& fase, std::mt19937& azar, long& fallidos, double& energia)
        {
            const auto lista = tamanos (fase.maximo, azar);
            std::uniform_real_distribution<double> normalizado (0.0, 1.0);
            bool puenteado = false;
            conteo::empezar();

            for (size_t b = 0; b < lista.size(); ++b)
            {
                const auto n = lista[b];
                for (int32 i = 0; i < n; ++i)
                    izquierda[(size_t) i] = derecha[(size_t) i] = 0.6f * std::sin (0.05f * (float) (i + (int32) b * 7));

                cambios.usadas = 0;
                for (auto id : ids)
                    if (azar() % 4 == 0)
                        cambios.poner (id, normalizado (azar));
                if (b % 97 == 0)
                    cambios.poner (bypass, (puenteado = ! puenteado) ? 1.0 : 0.0);

                Vst::AudioBusBuffers entrada {}, salida {};
                entrada.numChannels = salida.numChannels = 2;
                entrada.channelBuffers32 = salida.channelBuffers32 = canales.data();
                Vst::ProcessData datos;
                datos.processMode = Vst::kRealtime;
                datos.symbolicSampleSize = Vst::kSample32;
                datos.numSamples = n;
                datos.numInputs = datos.numOutputs = 1;
                datos.inputs = &entrada;
                datos.outputs = &salida;
                datos.inputParameterChanges = &cambios;
                salidas.usadas = 0;
                datos.outputParameterChanges = &salidas;

                conteo::reanudar();
                const auto resultado = procesador->process (datos);
                conteo::pausar();

                fallidos += resultado != kResultTrue;
                for (int32 i = 0; i < n; ++i)
                    energia += (double) izquierda[(size_t) i] * izquierda[(size_t) i];
            }

            return conteo::leer();
        }

        vst3_directo::Modulo modulo { BRASKO_VST3_BINARIO };
        Vst::IAudioProcessor* procesador;
        const Vst::ParamID bypass;
        std::array<Vst::ParamID, contrato::numParametros> ids {};

    private:
        std::vector<float> izquierda, derecha;
        std::array<float*, 2> canales {};
        Cambios cambios, salidas;
    };

    // A host's window meanwhile: parameters moved through the controller, the state saved.
    class Ventana
    {
    public:
        explicit Ventana (Anfitrion& a) : anfitrion (a), hilo ([this] { mover(); }) {}
        ~Ventana() { parar = true; hilo.join(); }

    private:
        void mover()
        {
            std::mt19937 azar (5);
            for (int paso = 0; ! parar; ++paso)
            {
                const auto id = anfitrion.ids[azar() % anfitrion.ids.size()];
                anfitrion.modulo.controlador->setParamNormalized (id, std::uniform_real_distribution<double> (0.0, 1.0) (azar));
                if (paso % 25 == 0)
                {
                    Flujo estado;
                    anfitrion.modulo.componente->getState (&estado);
                }
                std::this_thread::sleep_for (std::chrono::microseconds (500));
            }
        }

        Anfitrion& anfitrion;
        std::atomic<bool> parar { false };
        std::thread hilo;
    };
}

TEST (ConteoVst3, ProcessNoAsignaNiTomaUnCandadoAjeno)
{
    Anfitrion anfitrion;
    ASSERT_NE (anfitrion.procesador, nullptr);
    ASSERT_NE (anfitrion.bypass, 0u);

    std::mt19937 azar (808);
    for (const auto& fase : { Fase { 48000.0, 512 }, Fase { 96000.0, 2048 } })
    {
        SCOPED_TRACE (testing::Message() << fase.frecuencia << " Hz, at most " << fase.maximo);
        ASSERT_TRUE (anfitrion.preparar (fase));
        long fallidos = 0;
        double energia = 0.0;
        conteo::Cuentas cuentas;
        {
            Ventana ventana (anfitrion);
            cuentas = anfitrion.correr (fase, azar, fallidos, energia);
        }
        anfitrion.detener();

        std::printf ("%g Hz, blocks up to %d: %ld allocations, %ld frees, %ld mutex locks of %d mutex(es) "
                     "in 10000 process calls; %ld locks of those by other threads\n",
                     fase.frecuencia, (int) fase.maximo, cuentas.asignaciones, cuentas.liberaciones, cuentas.bloqueos,
                     cuentas.mutexDistintos, cuentas.ajenos);
        EXPECT_EQ (fallidos, 0) << "process refused blocks";
        EXPECT_GT (energia, 1.0) << "the blocks came out silent";
        EXPECT_EQ (cuentas.asignaciones, 0) << "process allocated";
        EXPECT_EQ (cuentas.liberaciones, 0) << "process freed memory";
        EXPECT_LE (cuentas.mutexDistintos, 1) << "process locked more than one mutex";
        EXPECT_EQ (cuentas.ajenos, 0) << "another thread locked a mutex that process locks";
    }
}
