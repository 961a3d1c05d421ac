#include "FormatoVst3.h"
#include "Render.h"

#include <iostream>

#if JUCE_LINUX || JUCE_BSD
 #include <sys/utsname.h>
#endif

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wnon-virtual-dtor", "-Wzero-as-null-pointer-constant",
                                     "-Wextra-semi", "-Wunused-parameter", "-Wfloat-equal")
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/vstspeaker.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

namespace anfitrion
{
    namespace
    {
       #if ! JUCE_WINDOWS
        juce::String nombreMaquina()
        {
           #if JUCE_LINUX || JUCE_BSD
            struct utsname datos;

            if (uname (&datos) == 0)
                return datos.machine;
           #endif

            return "x86_64";
        }
       #endif

        std::optional<Steinberg::Vst::SpeakerArrangement> arregloVst3 (const juce::AudioChannelSet& conjunto)
        {
            namespace Arreglo = Steinberg::Vst::SpeakerArr;

            if (conjunto.isDisabled())                                 return Arreglo::kEmpty;
            if (conjunto == juce::AudioChannelSet::mono())             return Arreglo::kMono;
            if (conjunto == juce::AudioChannelSet::stereo())           return Arreglo::kStereo;
            if (conjunto == juce::AudioChannelSet::create5point1())    return Arreglo::k51;
            return {};
        }

        juce::String textoCardinalidad (int cardinalidad)
        {
            return cardinalidad == 0x7fffffff ? "many instances" : juce::String (cardinalidad);
        }

        void mostrarFabrica (const InfoFabrica& fabrica, std::ostream& salida)
        {
            salida << "Factory\n"
                   << "  vendor:          " << fabrica.fabricante << "\n"
                   << "  url:             " << fabrica.url << "\n"
                   << "  e-mail:          " << (fabrica.correo.isEmpty() ? juce::String ("(empty)") : fabrica.correo) << "\n"
                   << "  flags:           " << fabrica.banderas
                   << ((fabrica.banderas & 16) != 0 ? "  (Unicode)" : "") << "\n";

            for (size_t i = 0; i < fabrica.clases.size(); ++i)
            {
                const auto& clase = fabrica.clases[i];
                salida << "\nClass " << (int) i << "\n"
                       << "  class ID:        " << clase.idClase << "\n"
                       << "  cardinality:     " << textoCardinalidad (clase.cardinalidad) << "\n"
                       << "  category:        " << clase.categoria << "\n"
                       << "  name:            " << clase.nombre << "\n"
                       << "  class flags:     " << (int) clase.banderas << "\n"
                       << "  sub-categories:  " << clase.subcategorias << "\n"
                       << "  vendor:          " << clase.fabricante << "\n"
                       << "  version:         " << clase.version << "\n"
                       << "  SDK version:     " << clase.versionSdk << "\n";
            }
        }

        class FormatoVst3 : public Formato
        {
        public:
            juce::String nombre() const override { return "VST3"; }

            bool esSuyo (const juce::File& modulo) const override { return modulo.hasFileExtension (".vst3"); }

            juce::File binario (const juce::File& modulo) const override
            {
               #if JUCE_WINDOWS
                return modulo.getChildFile ("Contents").getChildFile ("x86_64-win").getChildFile (modulo.getFileName());
               #else
                return modulo.getChildFile ("Contents")
                             .getChildFile (nombreMaquina() + "-linux")
                             .getChildFile (modulo.getFileNameWithoutExtension() + ".so");
               #endif
            }

            // The framework's host learns a changed latency through a message that may come
            // late (in a Debug build of a plug-in, from the plug-in's own message thread). The
            // component itself says what it will be; the message loop runs until the host has
            // it too, so that no late message reaches an instance already gone.
            void trasPreparar (juce::AudioPluginInstance& instancia) const override
            {
                auto* componente = componenteVst3 (instancia);
                Steinberg::Vst::IAudioProcessor* procesador = nullptr;

                if (componente == nullptr
                    || componente->queryInterface (Steinberg::Vst::IAudioProcessor::iid, (void**) &procesador) != Steinberg::kResultOk
                    || procesador == nullptr)
                    return;

                const auto latencia = (int) procesador->getLatencySamples();
                procesador->release();
                const auto plazo = juce::Time::getMillisecondCounterHiRes() + 120000.0;

                while (instancia.getLatencySamples() != latencia && juce::Time::getMillisecondCounterHiRes() < plazo)
                    atenderMensajes (5);

                instancia.setLatencySamples (latencia);
            }

            bool mostrarIdentidad (const juce::File& modulo, std::ostream& salida, juce::String& error) const override
            {
                const auto fabrica = leerFabrica (modulo, error);

                if (fabrica)
                    mostrarFabrica (*fabrica, salida);

                return fabrica.has_value();
            }

            std::unique_ptr<juce::AudioPluginInstance> cargar (const juce::File& modulo, double frecuencia,
                                                               int tamanoBloque, juce::String& error) const override
            {
                if (! comprobar (modulo, error))
                    return {};

                // On Windows the framework loads the module's DLL by its own path.
                juce::VST3PluginFormat formato;
                juce::OwnedArray<juce::PluginDescription> tipos;
               #if JUCE_WINDOWS
                formato.findAllTypesForFile (tipos, binario (modulo).getFullPathName());
               #else
                formato.findAllTypesForFile (tipos, modulo.getFullPathName());
               #endif

                if (tipos.isEmpty())
                {
                    error = "cannot load module " + modulo.getFullPathName() + ": no VST3 plug-in found in it";
                    return {};
                }

                return instanciarConElMarco (formato, *tipos.getFirst(), modulo, frecuencia, tamanoBloque, error);
            }

            // Asks the audio component itself (IAudioProcessor::setBusArrangements), then puts
            // back the arrangement it had: the framework's own layout check cannot show a
            // refused disabled bus, as its VST3 client accepts any bus activation.
            bool aceptaDisposicion (juce::AudioPluginInstance& instancia, const juce::AudioChannelSet& entrada,
                                    const juce::AudioChannelSet& salida) const override
            {
                auto* componente = componenteVst3 (instancia);
                Steinberg::Vst::IAudioProcessor* procesador = nullptr;

                if (componente == nullptr
                    || componente->queryInterface (Steinberg::Vst::IAudioProcessor_iid, (void**) &procesador) != Steinberg::kResultOk)
                    return false;

                Steinberg::Vst::SpeakerArrangement entradaAnterior = 0, salidaAnterior = 0;
                procesador->getBusArrangement (Steinberg::Vst::kInput, 0, entradaAnterior);
                procesador->getBusArrangement (Steinberg::Vst::kOutput, 0, salidaAnterior);

                auto arregloEntrada = arregloVst3 (entrada);
                auto arregloSalida = arregloVst3 (salida);
                const bool acepta = arregloEntrada && arregloSalida
                                 && procesador->setBusArrangements (&*arregloEntrada, 1, &*arregloSalida, 1) == Steinberg::kResultTrue;

                procesador->setBusArrangements (&entradaAnterior, 1, &salidaAnterior, 1);
                procesador->release();
                return acepta;
            }

            bool nombraAlParametro (const juce::String& idAlojado, const juce::String& idTexto) const override
            {
                return idTexto.isNotEmpty() && idAlojado == juce::String (idVst3 (idTexto));
            }
        };
    }

    const Formato* formatoVst3()
    {
        static const FormatoVst3 formato;
        return &formato;
    }

    std::optional<InfoFabrica> leerFabrica (const juce::File& modulo, juce::String& error)
    {
        const auto* formato = formatoVst3();

        if (! formato->esSuyo (modulo))
        {
            error = "not a VST3 module: " + modulo.getFullPathName();
            return {};
        }

        if (! formato->comprobar (modulo, error))
            return {};

        return leerFabricaDe (formato->binario (modulo), modulo, error);
    }

    juce::uint32 idVst3 (const juce::String& idTexto)
    {
        juce::uint32 hash = 0;

        for (auto caracter : idTexto)
            hash = hash * 31 + (juce::uint32) caracter;

        return hash & 0x7fffffffu;
    }

    Steinberg::Vst::IComponent* componenteVst3 (juce::AudioPluginInstance& instancia)
    {
        struct Visitante : juce::ExtensionsVisitor
        {
            void visitVST3Client (const VST3Client& cliente) override { componente = cliente.getIComponentPtr(); }
            Steinberg::Vst::IComponent* componente = nullptr;
        };

        Visitante visitante;
        instancia.getExtensions (visitante);
        return visitante.componente;
    }
}
