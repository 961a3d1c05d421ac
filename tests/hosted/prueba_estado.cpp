// The plug-in's state saved and restored through the host.
#include "AyudasModulo.h"
#include "Plataforma.h"

namespace
{

    // A value other than the default for each of the six parameters.
    const std::pair<const char*, const char*> cambios[] {
        { idDe (Parametro::drive), "21.3" }, { idDe (Parametro::caracter), "87" }, { idDe (Parametro::mezcla), "42" },
        { idDe (Parametro::salida), "-7.5" }, { idDe (Parametro::compensar), "off" }, { idDe (Parametro::techo), "off" },
    };

    void cambiarLosSeis (juce::AudioPluginInstance& instancia)
    {
        for (const auto& [id, valor] : cambios)
        {
            juce::String error;
            ASSERT_TRUE (anfitrion::fijarParametro (instancia, id, valor, error)) << error;
        }
    }

    // The six values as the host holds them, normalised, the same in every format.
    std::vector<float> valores (juce::AudioPluginInstance& instancia)
    {
        std::vector<float> resultado;

        for (const auto& id : ayudas::idsParametros)
            resultado.push_back (anfitrion::buscarParametro (instancia, id)->getValue());

        return resultado;
    }

    void procesarUnBloque (juce::AudioPluginInstance& instancia)
    {
        juce::AudioBuffer<float> bloque (2, 64);
        bloque.clear();
        juce::MidiBuffer midi;
        instancia.processBlock (bloque, midi);
    }

    // Prepared as a host does before it plays; the state is given to the running instance.
    class EstadoEnCadaFormato : public ayudas::ConFormato
    {
    protected:
        void SetUp() override
        {
            ayudas::ConFormato::SetUp();
            juce::String error;
            ASSERT_TRUE (anfitrion::preparar (*instancia, 48000.0, 512, 2, error)) << error;
        }
    };

    TEST_P (EstadoEnCadaFormato, GuardarCambiarRestaurarYComparar)
    {
        juce::String error;
        ASSERT_TRUE (anfitrion::fijarParametro (*instancia, idDe (Parametro::drive), "3.4", error)) << error;
        ASSERT_TRUE (anfitrion::fijarParametro (*instancia, idDe (Parametro::salida), "4.5", error)) << error;

        procesarUnBloque (*instancia);   // an LV2 plug-in gets parameter changes when it runs
        const auto guardados = valores (*instancia);
        juce::MemoryBlock estado;
        instancia->getStateInformation (estado);
        ASSERT_GT (estado.getSize(), 0u);

        cambiarLosSeis (*instancia);
        procesarUnBloque (*instancia);
        const auto cambiados = valores (*instancia);

        for (size_t i = 0; i < cambiados.size(); ++i)
            ASSERT_NE (cambiados[i], guardados[i]) << ayudas::idsParametros[(int) i];

        instancia->setStateInformation (estado.getData(), (int) estado.getSize());
        anfitrion::atenderPendientes();
        procesarUnBloque (*instancia);

        const auto restaurados = valores (*instancia);
        for (size_t i = 0; i < restaurados.size(); ++i)
            EXPECT_NEAR (restaurados[i], guardados[i], 1.0e-6f) << ayudas::idsParametros[(int) i];

        EXPECT_NEAR (restaurados[0], 3.4f / 30.0f, 1.0e-6f);
        EXPECT_NEAR (restaurados[3], 28.5f / 36.0f, 1.0e-6f);
    }

    TEST_P (EstadoEnCadaFormato, UnEstadoGuardadoAbreIgualEnOtraInstancia)
    {
        cambiarLosSeis (*instancia);
        procesarUnBloque (*instancia);
        const auto guardados = valores (*instancia);
        juce::MemoryBlock estado;
        instancia->getStateInformation (estado);

        juce::String error;
        auto otra = anfitrion::cargarModulo (GetParam().ruta(), error);
        ASSERT_NE (otra, nullptr) << error;
        ASSERT_NE (valores (*otra), guardados);

        // Restored into a running instance, as the framework's LV2 hosting needs: it sends
        // its own parameter values to the plug-in when it activates it, over a state given
        // before.
        ASSERT_TRUE (anfitrion::preparar (*otra, 48000.0, 512, 2, error)) << error;
        otra->setStateInformation (estado.getData(), (int) estado.getSize());
        anfitrion::atenderPendientes();
        procesarUnBloque (*otra);   // an LV2 plug-in tells its host the restored values when it runs

        const auto restaurados = valores (*otra);
        for (size_t i = 0; i < restaurados.size(); ++i)
            EXPECT_NEAR (restaurados[i], guardados[i], 1.0e-6f) << ayudas::idsParametros[(int) i];
    }

    // A host whose locale writes decimal commas (Qt hosts set the user's): the plug-in
    // shares its process, so its C library reads and writes numbers that way too.
    TEST_P (EstadoEnCadaFormato, IdaYVueltaEnUnLocaleConComaDecimal)
    {
        const std::pair<const char*, const char*> fijados[] {
            { idDe (Parametro::drive), "12.5" }, { idDe (Parametro::caracter), "33" }, { idDe (Parametro::mezcla), "67" },
            { idDe (Parametro::salida), "-3.7" }, { idDe (Parametro::compensar), "off" }, { idDe (Parametro::techo), "off" },
        };

        for (const auto* nombre : plataforma::localesConComaDecimal())
        {
            plataforma::LocaleDelProceso locale (nombre);
            ASSERT_TRUE (locale.aplicado) << "locale " << nombre << " is not available";
            ASSERT_TRUE (locale.conComaDecimal()) << nombre;
            SCOPED_TRACE (nombre);

            juce::String error;
            auto guardada = anfitrion::cargarModulo (GetParam().ruta(), error);
            ASSERT_NE (guardada, nullptr) << error;
            ASSERT_TRUE (anfitrion::preparar (*guardada, 48000.0, 512, 2, error)) << error;

            for (const auto& [id, valor] : fijados)
                ASSERT_TRUE (anfitrion::fijarParametro (*guardada, id, valor, error)) << error;

            procesarUnBloque (*guardada);
            const auto guardados = valores (*guardada);
            juce::MemoryBlock estado;
            guardada->getStateInformation (estado);
            guardada.reset();

            // Restored over different values, so a value left alone shows.
            cambiarLosSeis (*instancia);
            procesarUnBloque (*instancia);
            instancia->setStateInformation (estado.getData(), (int) estado.getSize());
            anfitrion::atenderPendientes();
            procesarUnBloque (*instancia);

            const auto restaurados = valores (*instancia);
            for (size_t i = 0; i < restaurados.size(); ++i)
                EXPECT_NEAR (restaurados[i], guardados[i], 1.0e-6f) << ayudas::idsParametros[(int) i];

            EXPECT_NEAR (restaurados[0], 12.5f / 30.0f, 1.0e-6f);
            EXPECT_NEAR (restaurados[3], 20.3f / 36.0f, 1.0e-6f);
        }
    }

    INSTANTIATE_TEST_SUITE_P (Formatos, EstadoEnCadaFormato, ::testing::Values (ayudas::vst3, ayudas::lv2, ayudas::clap),
                              ayudas::nombreDe);

    TEST_P (EstadoEnCadaFormato, ElEstadoRestauradoLlegaAlAudio)
    {
        // Saved with the wet share at 0: the restored instance must pass its input.
        juce::String error;
        ASSERT_TRUE (anfitrion::fijarParametro (*instancia, idDe (Parametro::mezcla), "0", error)) << error;
        procesarUnBloque (*instancia);
        juce::MemoryBlock estado;
        instancia->getStateInformation (estado);

        const int canales = GetParam().mono ? 1 : 2;
        auto otra = anfitrion::cargarModulo (GetParam().ruta(), error);
        ASSERT_NE (otra, nullptr) << error;
        ASSERT_TRUE (anfitrion::preparar (*otra, 48000.0, 512, canales, error)) << error;
        otra->setStateInformation (estado.getData(), (int) estado.getSize());
        anfitrion::atenderPendientes();

        juce::AudioBuffer<float> entrada (canales, 6000);

        for (int ch = 0; ch < canales; ++ch)
            for (int i = 0; i < entrada.getNumSamples(); ++i)
                entrada.setSample (ch, i, 0.8f * (float) std::sin (0.13 * i));

        const auto salida = anfitrion::procesar (*otra, entrada, 512, false);

        for (int ch = 0; ch < canales; ++ch)
            for (int i = 2400; i < entrada.getNumSamples(); ++i)
                ASSERT_NEAR (salida.getSample (ch, i), entrada.getSample (ch, i), 0.02f) << "sample " << i;
    }
}
