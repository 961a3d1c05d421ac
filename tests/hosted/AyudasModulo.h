#pragma once

// What the tests through the built plug-in share: where the VST3 module, the LV2 bundle
// and the host tool are, and fixtures that load a fresh instance of the plug-in.

#include "Anfitrion.h"
#include "ContratoParametros.h"
#include "plugin/TablaParametros.h"

#include <gtest/gtest.h>

namespace ayudas
{
    inline juce::File rutaModulo()    { return juce::File (BRASKO_VST3_RUTA); }
    inline juce::File rutaLv2()       { return juce::File (BRASKO_LV2_RUTA); }
    inline juce::File rutaClap()      { return juce::File (BRASKO_CLAP_RUTA); }
    inline juce::File rutaHost()      { return juce::File (BRASKO_HOST_RUTA); }

    struct Resultado
    {
        int codigo = -1;
        juce::String errores;
    };

    // The built brasko-host run as a separate process, to its end.
    inline Resultado ejecutarHost (const juce::StringArray& argumentos)
    {
        juce::StringArray orden { rutaHost().getFullPathName() };
        orden.addArray (argumentos);

        juce::ChildProcess proceso;
        Resultado resultado;

        if (! proceso.start (orden, juce::ChildProcess::wantStdErr))
            return resultado;

        // A Debug build of the framework adds its version banner and its assertions (some
        // of them about the bad modules the tests load on purpose); the tool's own output
        // is the rest. Reading it all waits for the tool to end, however long that takes.
        juce::StringArray propias;

        for (const auto& linea : juce::StringArray::fromLines (proceso.readAllProcessOutput()))
            if (! linea.startsWith ("JUCE v") && ! linea.startsWith ("JUCE Assertion failure"))
                propias.add (linea);

        resultado.errores = propias.joinIntoString ("\n");
        proceso.waitForProcessToFinish (-1);
        resultado.codigo = (int) proceso.getExitCode();
        return resultado;
    }

    // One of the built formats. The framework's LV2 client and the CLAP wrapper offer the
    // default stereo layout only.
    struct Formato
    {
        const char* nombre;
        juce::File (*ruta)();
        bool mono;
    };

    inline const Formato vst3 { "VST3", rutaModulo, true };
    inline const Formato lv2 { "LV2", rutaLv2, false };
    inline const Formato clap { "CLAP", rutaClap, false };

    inline std::string nombreDe (const ::testing::TestParamInfo<Formato>& info) { return info.param.nombre; }
    inline void PrintTo (const Formato& formato, std::ostream* salida) { *salida << formato.nombre; }

    // A fresh instance of the built module, as a host creates it.
    class ConModulo : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            juce::String error;
            instancia = anfitrion::cargarModulo (rutaModulo(), error);
            ASSERT_NE (instancia, nullptr) << error;
        }

        void TearDown() override
        {
            instancia.reset();
        }

        juce::AudioProcessorParameter& parametro (const juce::String& id)
        {
            auto* encontrado = anfitrion::buscarParametro (*instancia, id);
            EXPECT_NE (encontrado, nullptr) << id;
            return *encontrado;
        }

        juce::String texto (const juce::String& id)
        {
            return parametro (id).getCurrentValueAsText();
        }

        std::unique_ptr<juce::AudioPluginInstance> instancia;
    };

    // A fresh instance of the plug-in in the format the test is run for.
    class ConFormato : public ::testing::TestWithParam<Formato>
    {
    protected:
        void SetUp() override
        {
            juce::String error;
            instancia = anfitrion::cargarModulo (GetParam().ruta(), error);
            ASSERT_NE (instancia, nullptr) << error;
        }

        void TearDown() override
        {
            instancia.reset();
        }

        std::unique_ptr<juce::AudioPluginInstance> instancia;
    };

    // The parameter IDs in the order the host lists them, as the contract has them.
    inline const juce::StringArray idsParametros = []
    {
        juce::StringArray ids;
        for (const auto& p : contrato::parametros)
            ids.add (p.id);
        return ids;
    }();
}
