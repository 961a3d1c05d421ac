// The named presets as each format's hosts load them (the CLAP's, which live inside the
// plug-in, in tests/clap/prueba_preajustes.cpp): the VST3 preset files through the
// framework's VST3 hosting (what a VST3 host reads), the LV2 preset bundle through lilv in
// the framework's LV2 hosting (its programs are the presets lilv finds beside the plug-in).
#include "AyudasModulo.h"
#include "plugin/Preajustes.h"

namespace
{
    juce::File carpetaPreajustes() { return juce::File (BRASKO_PRESETS_RUTA); }

    void procesarUnBloque (juce::AudioPluginInstance& instancia)
    {
        juce::AudioBuffer<float> bloque (2, 64);
        bloque.clear();
        juce::MidiBuffer midi;
        instancia.processBlock (bloque, midi);
    }

    // The six values the host sees, against the preset's, normalised as the contract has them.
    void esperarValores (juce::AudioPluginInstance& instancia, const Preajuste& preajuste)
    {
        for (int i = 0; i < contrato::numParametros; ++i)
        {
            const auto& p = contrato::parametros[i];
            auto* parametro = anfitrion::buscarParametro (instancia, p.id);
            ASSERT_NE (parametro, nullptr) << p.id;
            const auto esperado = (preajuste.valores[(size_t) i] - p.minimo) / (p.maximo - p.minimo);
            EXPECT_NEAR (parametro->getValue(), esperado, 1.0e-6f) << preajuste.nombre << ", " << p.id;
        }
    }

    const Preajuste* buscarPorNombre (const juce::String& nombre)
    {
        for (const auto& p : tablaPreajustes)
            if (juce::String::fromUTF8 (p.nombre) == nombre)
                return &p;

        return nullptr;
    }

    // A preset file's bytes handed to the module as a VST3 host hands them over.
    bool aplicarArchivoVst3 (juce::AudioPluginInstance& instancia, const juce::MemoryBlock& datos)
    {
        struct Visitante : juce::ExtensionsVisitor
        {
            explicit Visitante (const juce::MemoryBlock& d) : datos (d) {}
            void visitVST3Client (const VST3Client& cliente) override { aplicado = cliente.setPreset (datos); }
            const juce::MemoryBlock& datos;
            bool aplicado = false;
        } visitante (datos);

        instancia.getExtensions (visitante);
        return visitante.aplicado;
    }

    std::unique_ptr<juce::AudioPluginInstance> cargarPreparado (const juce::File& modulo)
    {
        juce::String error;
        auto instancia = anfitrion::cargarModulo (modulo, error);
        EXPECT_NE (instancia, nullptr) << error;

        if (instancia != nullptr)
        {
            EXPECT_TRUE (anfitrion::preparar (*instancia, 48000.0, 512, 2, error)) << error;
        }

        return instancia;
    }

    TEST (PreajustesVst3, CadaArchivoRestauraSusSeisValores)
    {
        const auto carpeta = carpetaPreajustes().getChildFile ("vst3");
        EXPECT_EQ (carpeta.getNumberOfChildFiles (juce::File::findFiles, "*.vstpreset"), (int) tablaPreajustes.size());
        auto instancia = cargarPreparado (ayudas::rutaModulo());
        ASSERT_NE (instancia, nullptr);

        for (const auto& preajuste : tablaPreajustes)
        {
            const auto archivo = carpeta.getChildFile (juce::String::fromUTF8 (preajuste.nombre) + ".vstpreset");
            juce::MemoryBlock datos;
            ASSERT_TRUE (archivo.loadFileAsData (datos)) << archivo.getFullPathName();
            ASSERT_TRUE (aplicarArchivoVst3 (*instancia, datos)) << preajuste.nombre;
            anfitrion::atenderPendientes();
            procesarUnBloque (*instancia);
            esperarValores (*instancia, preajuste);
        }
    }

    // The plug-in's bundle and the presets' side by side, as they are installed.
    TEST (PreajustesLv2, CadaProgramaDelAnfitrionEsUnPreajusteYRestauraSusSeisValores)
    {
        const juce::TemporaryFile carpeta;
        const auto raiz = carpeta.getFile();
        ASSERT_TRUE (raiz.createDirectory());
        ASSERT_TRUE (ayudas::rutaLv2().copyDirectoryTo (raiz.getChildFile (ayudas::rutaLv2().getFileName())));
        const auto paquete = carpetaPreajustes().getChildFile ("lv2").getChildFile (BRASKO_PRODUCTO " presets.lv2");
        ASSERT_TRUE (paquete.copyDirectoryTo (raiz.getChildFile (paquete.getFileName())));

        auto instancia = cargarPreparado (raiz.getChildFile (ayudas::rutaLv2().getFileName()));
        ASSERT_NE (instancia, nullptr);
        ASSERT_EQ (instancia->getNumPrograms(), (int) tablaPreajustes.size());

        for (int i = 0; i < instancia->getNumPrograms(); ++i)
        {
            const auto* preajuste = buscarPorNombre (instancia->getProgramName (i));
            ASSERT_NE (preajuste, nullptr) << instancia->getProgramName (i);
            instancia->setCurrentProgram (i);
            anfitrion::atenderPendientes();
            procesarUnBloque (*instancia);
            esperarValores (*instancia, *preajuste);
        }

        instancia.reset();
        raiz.deleteRecursively();
    }
}
