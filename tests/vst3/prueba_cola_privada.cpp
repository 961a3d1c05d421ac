// The built VST3's saved state, through its component and controller as a raw host hands
// them over (the VST3 interfaces alone, no framework). The framework's client keeps a
// section of its own at the end of the block (the bypass): 8 zero bytes, the section, its
// 64-bit size and "JUCEPrivateData". A size that is 0 or that the block cannot hold is
// damage: the plug-in's own part is restored without the section, the bypass stays as it
// was, and nothing outside the block is read (the sanitizer stage runs these too).
#include "CambiosVst3.h"
#include "ContratoParametros.h"
#include "Vst3Directo.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace Steinberg;
using vst3_directo::Flujo;
using vst3_directo::pedir;

namespace
{
    constexpr char marca[] = "JUCEPrivateData";
    constexpr size_t largoMarca = sizeof (marca) - 1;

    // The six values and the bypass, as normalised values.
    using Valores = std::array<double, contrato::numParametros + 1>;

    class Componente
    {
    public:
        Componente() : bypass (vst3_directo::idBypass (*modulo.controlador)) {}

        std::vector<char> guardar()
        {
            Flujo flujo;
            EXPECT_EQ (modulo.componente->getState (&flujo), kResultOk);
            return flujo.datos;
        }

        // As hosts restore: the component's state, then the same bytes to the controller.
        void restaurar (const std::vector<char>& bytes)
        {
            Flujo flujo;
            flujo.datos = bytes;
            modulo.componente->setState (&flujo);
            flujo.posicion = 0;
            modulo.controlador->setComponentState (&flujo);
        }

        Valores valores()
        {
            Valores v {};
            for (int i = 0; i < contrato::numParametros; ++i)
                v[(size_t) i] = modulo.controlador->getParamNormalized (contrato::parametros[i].idVst3);
            v.back() = modulo.controlador->getParamNormalized (bypass);
            return v;
        }

        // One block whose parameter changes set these values, as a host's automation does.
        void automatizar (const Valores& v)
        {
            auto* procesador = pedir<Vst::IAudioProcessor> (modulo.componente, Vst::IAudioProcessor::iid);
            Vst::SpeakerArrangement estereo = Vst::SpeakerArr::kStereo;
            procesador->setBusArrangements (&estereo, 1, &estereo, 1);
            Vst::ProcessSetup ajustes { Vst::kRealtime, Vst::kSample32, 64, 48000.0 };
            procesador->setupProcessing (ajustes);
            modulo.componente->setActive (true);
            procesador->setProcessing (true);

            std::array<float, 64> izquierda {}, derecha {};
            std::array<float*, 2> canales { izquierda.data(), derecha.data() };
            Vst::AudioBusBuffers bus {};
            bus.numChannels = 2;
            bus.channelBuffers32 = canales.data();
            vst3_directo::Cambios cambios, salidas;
            for (int i = 0; i < contrato::numParametros; ++i)
                cambios.poner (contrato::parametros[i].idVst3, v[(size_t) i]);
            cambios.poner (bypass, v.back());

            Vst::ProcessData datos;
            datos.processMode = Vst::kRealtime;
            datos.symbolicSampleSize = Vst::kSample32;
            datos.numSamples = 64;
            datos.numInputs = datos.numOutputs = 1;
            datos.inputs = datos.outputs = &bus;
            datos.inputParameterChanges = &cambios;
            datos.outputParameterChanges = &salidas;
            EXPECT_EQ (procesador->process (datos), kResultTrue);

            procesador->setProcessing (false);
            modulo.componente->setActive (false);
            procesador->release();
        }

        vst3_directo::Modulo modulo { BRASKO_VST3_BINARIO };
        const Vst::ParamID bypass;
    };

    // Every value away from its default (a switch turned the other way), the bypass on.
    Valores otrosValores()
    {
        Valores v {};
        for (int i = 0; i < contrato::numParametros; ++i)
        {
            const auto& p = contrato::parametros[i];
            v[(size_t) i] = p.interruptor ? (p.porDefecto > 0.5f ? 0.0 : 1.0) : (p.normalizadoPorDefecto() > 0.5f ? 0.2 : 0.8);
        }
        v.back() = 1.0;
        return v;
    }

    // The block with its section's size field written over.
    std::vector<char> conTamano (std::vector<char> bytes, uint64_t tamano)
    {
        std::memcpy (bytes.data() + bytes.size() - largoMarca - sizeof (tamano), &tamano, sizeof (tamano));
        return bytes;
    }

    // Equal as the parameters store them (floats, snapped to their steps).
    testing::AssertionResult iguales (const Valores& a, const Valores& b)
    {
        for (size_t i = 0; i < a.size(); ++i)
            if (std::abs (a[i] - b[i]) > 1.0e-5)
                return testing::AssertionFailure() << "value " << i << " is " << a[i] << ", not " << b[i];
        return testing::AssertionSuccess();
    }

    // A state block of the plug-in's framing (magic, text length, text, a zero) holding
    // one parameter only, with no section of the client's.
    std::vector<char> conUnParametro (const char* id, const char* valor)
    {
        const std::string texto = std::string ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BRASKO808><PARAM id=\"")
                                + id + "\" value=\"" + valor + "\"/></BRASKO808>";
        std::vector<char> bytes (8);
        const uint32_t magia = 0x21324356, largo = (uint32_t) texto.size();
        std::memcpy (bytes.data(), &magia, 4);
        std::memcpy (bytes.data() + 4, &largo, 4);
        bytes.insert (bytes.end(), texto.begin(), texto.end());
        bytes.push_back (0);
        return bytes;
    }

    std::vector<char> soloSeccion (uint64_t tamano)
    {
        std::vector<char> bytes (sizeof (tamano) + largoMarca);
        std::memcpy (bytes.data(), &tamano, sizeof (tamano));
        std::memcpy (bytes.data() + sizeof (tamano), marca, largoMarca);
        return bytes;
    }
}

// The plug-in's own saved state, made with values a host's automation set: it restores
// them all, bypass included, and saves again to the same bytes.
TEST (ColaPrivadaVst3, UnEstadoPropioSeRestauraComoSeGuardo)
{
    Componente c;
    const auto inicial = c.guardar();
    const auto porDefecto = c.valores();
    c.automatizar (otrosValores());
    const auto propio = c.guardar();

    c.restaurar (inicial);
    EXPECT_TRUE (iguales (c.valores(), porDefecto));
    c.restaurar (propio);
    EXPECT_TRUE (iguales (c.valores(), otrosValores())) << "the saved state lacks the host's values";
    EXPECT_EQ (c.guardar(), propio);
}

TEST (ColaPrivadaVst3, UnaSeccionDanadaNoSeLeeYLoPropioSeRestaura)
{
    Componente c;
    const auto inicial = c.guardar();
    const auto porDefecto = c.valores();
    c.automatizar (otrosValores());
    const auto propio = c.guardar();
    auto sinBypass = otrosValores();
    sinBypass.back() = porDefecto.back();
    const uint64_t cabe = propio.size() - largoMarca - 2 * sizeof (uint64_t);

    struct Caso { const char* que; std::vector<char> bytes; bool esPropio; };
    const Caso casos[] = {
        { "23 bytes, a section of 1 byte", soloSeccion (1), false },
        { "23 bytes, a section of 0 bytes", soloSeccion (0), false },
        { "our state, a section of 1 MiB", conTamano (propio, 1u << 20), true },
        { "our state, a section of 0 bytes", conTamano (propio, 0), true },
        { "our state, a section one byte larger than the block holds", conTamano (propio, cabe + 1), true },
        { "our state, a section of 2^31 bytes", conTamano (propio, 0x80000000u), true },
        { "our state, a negative section size", conTamano (propio, ~uint64_t (0)), true },
    };

    for (const auto& caso : casos)
    {
        SCOPED_TRACE (caso.que);
        c.restaurar (inicial);
        ASSERT_TRUE (iguales (c.valores(), porDefecto));
        c.restaurar (caso.bytes);
        EXPECT_TRUE (iguales (c.valores(), caso.esPropio ? sinBypass : porDefecto));
    }
}

// A state restored just after a host's automation moved the parameters: a value it holds
// is taken even where it equals what the parameter held before the automation (the tree it
// is restored through has been told of the automation first), and a value it leaves out
// keeps the host's.
TEST (ColaPrivadaVst3, UnEstadoTrasLaAutomatizacionSeTomaEntero)
{
    Componente c;
    c.automatizar (otrosValores());
    c.restaurar (conUnParametro ("caracter", "55"));

    auto esperados = otrosValores();
    esperados[1] = contrato::parametros[1].normalizadoPorDefecto();
    EXPECT_TRUE (iguales (c.valores(), esperados));
}
