#include "Anfitrion.h"
#include "plugin/Numero.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#if JUCE_LINUX || JUCE_BSD
 #include <dlfcn.h>
 #include <sys/utsname.h>
#endif

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wnon-virtual-dtor", "-Wzero-as-null-pointer-constant",
                                     "-Wextra-semi", "-Wunused-parameter", "-Wfloat-equal")
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/vstspeaker.h>
#if JUCE_PLUGINHOST_LV2
 #include <lilv/lilv.h>
#endif
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

namespace anfitrion
{
    namespace
    {
        // The factory's fixed-size char arrays are not always terminated.
        template <size_t N>
        juce::String textoFijo (const Steinberg::char8 (&campo)[N])
        {
            return juce::String::fromUTF8 (campo, (int) strnlen (campo, N));
        }

        // The four 32-bit words of a class ID, in the order the VST3 SDK prints
        // them; the byte layout of the 16-byte ID differs on Windows.
        juce::String textoIdClase (const Steinberg::TUID id)
        {
            auto b = [&] (int i) { return (juce::uint32) (juce::uint8) id[i]; };
            auto grande = [&] (int i) { return b (i) << 24 | b (i + 1) << 16 | b (i + 2) << 8 | b (i + 3); };

           #if COM_COMPATIBLE
            const juce::uint32 palabras[] { b (3) << 24 | b (2) << 16 | b (1) << 8 | b (0),
                                            b (5) << 24 | b (4) << 16 | b (7) << 8 | b (6),
                                            grande (8), grande (12) };
           #else
            const juce::uint32 palabras[] { grande (0), grande (4), grande (8), grande (12) };
           #endif

            juce::String resultado;

            for (auto palabra : palabras)
                resultado << juce::String::toHexString ((juce::int64) palabra).paddedLeft ('0', 8).toUpperCase();

            return resultado;
        }

        InfoClase leerClase (Steinberg::IPluginFactory& fabrica, Steinberg::IPluginFactory2* fabrica2, int indice)
        {
            InfoClase clase;

            if (fabrica2 != nullptr)
            {
                Steinberg::PClassInfo2 info;

                if (fabrica2->getClassInfo2 (indice, &info) == Steinberg::kResultOk)
                {
                    clase.idClase       = textoIdClase (info.cid);
                    clase.cardinalidad  = info.cardinality;
                    clase.categoria     = textoFijo (info.category);
                    clase.nombre        = textoFijo (info.name);
                    clase.banderas      = info.classFlags;
                    clase.subcategorias = textoFijo (info.subCategories);
                    clase.fabricante    = textoFijo (info.vendor);
                    clase.version       = textoFijo (info.version);
                    clase.versionSdk    = textoFijo (info.sdkVersion);
                    return clase;
                }
            }

            Steinberg::PClassInfo info;

            if (fabrica.getClassInfo (indice, &info) == Steinberg::kResultOk)
            {
                clase.idClase      = textoIdClase (info.cid);
                clase.cardinalidad = info.cardinality;
                clase.categoria    = textoFijo (info.category);
                clase.nombre       = textoFijo (info.name);
            }

            return clase;
        }

        InfoFabrica leerInfoFabrica (Steinberg::IPluginFactory& fabrica)
        {
            InfoFabrica resultado;
            Steinberg::PFactoryInfo info;

            if (fabrica.getFactoryInfo (&info) == Steinberg::kResultOk)
            {
                resultado.fabricante = textoFijo (info.vendor);
                resultado.url        = textoFijo (info.url);
                resultado.correo     = textoFijo (info.email);
                resultado.banderas   = info.flags;
            }

            Steinberg::IPluginFactory2* fabrica2 = nullptr;

            if (fabrica.queryInterface (Steinberg::IPluginFactory2_iid, (void**) &fabrica2) != Steinberg::kResultOk)
                fabrica2 = nullptr;

            for (int i = 0; i < fabrica.countClasses(); ++i)
                resultado.clases.push_back (leerClase (fabrica, fabrica2, i));

            if (fabrica2 != nullptr)
                fabrica2->release();

            return resultado;
        }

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

        juce::String ultimoErrorBiblioteca()
        {
           #if JUCE_LINUX || JUCE_BSD
            if (auto* mensaje = dlerror())
                return mensaje;
           #endif

            return "unknown reason";
        }

        bool comprobarModulo (const juce::File& modulo, juce::String& error)
        {
            if (! modulo.exists())
            {
                error = "module not found: " + modulo.getFullPathName();
                return false;
            }

            if (! binarioDelModulo (modulo).existsAsFile())
            {
                error = juce::String ("not ") + (esLv2 (modulo) ? "an LV2 bundle" : "a VST3 module")
                      + " for this machine: " + modulo.getFullPathName()
                      + " (expected " + binarioDelModulo (modulo).getFullPathName() + ")";
                return false;
            }

            return true;
        }

        std::optional<Steinberg::Vst::SpeakerArrangement> arregloVst3 (const juce::AudioChannelSet& conjunto)
        {
            namespace Arreglo = Steinberg::Vst::SpeakerArr;

            if (conjunto.isDisabled())                                 return Arreglo::kEmpty;
            if (conjunto == juce::AudioChannelSet::mono())             return Arreglo::kMono;
            if (conjunto == juce::AudioChannelSet::stereo())           return Arreglo::kStereo;
            if (conjunto == juce::AudioChannelSet::create5point1())    return Arreglo::k51;
            return {};
        }

        std::optional<double> leerNumero (const juce::String& texto)
        {
            return numero::leer (texto.toStdString());
        }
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

    juce::File rutaModuloPorDefecto()
    {
        const auto modulo = juce::String (BRASKO_PRODUCTO) + ".vst3";
       #if JUCE_WINDOWS
        return juce::File (juce::SystemStats::getEnvironmentVariable ("CommonProgramW6432", "C:\\Program Files\\Common Files"))
                   .getChildFile ("VST3")
                   .getChildFile (modulo);
       #else
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                   .getChildFile (".vst3")
                   .getChildFile (modulo);
       #endif
    }

    juce::File binarioDelModulo (const juce::File& modulo)
    {
        // An LV2 bundle names its binary in its manifest; every bundle has one.
        if (esLv2 (modulo))
            return modulo.getChildFile ("manifest.ttl");

       #if JUCE_WINDOWS
        return modulo.getChildFile ("Contents").getChildFile ("x86_64-win").getChildFile (modulo.getFileName());
       #else
        return modulo.getChildFile ("Contents")
                     .getChildFile (nombreMaquina() + "-linux")
                     .getChildFile (modulo.getFileNameWithoutExtension() + ".so");
       #endif
    }

    std::optional<InfoFabrica> leerFabrica (const juce::File& modulo, juce::String& error)
    {
        if (! comprobarModulo (modulo, error))
            return {};

        const auto binario = binarioDelModulo (modulo);
        juce::DynamicLibrary biblioteca;

        if (! biblioteca.open (binario.getFullPathName()))
        {
            error = "cannot load module " + modulo.getFullPathName() + ": " + ultimoErrorBiblioteca();
            return {};
        }

        using Entrada = bool (*) (void*);
        using Salida = bool (*)();
        using ObtenerFabrica = Steinberg::IPluginFactory* (*)();

        auto entrada = (Entrada) biblioteca.getFunction ("ModuleEntry");
        auto salida = (Salida) biblioteca.getFunction ("ModuleExit");
        auto obtenerFabrica = (ObtenerFabrica) biblioteca.getFunction ("GetPluginFactory");

        if (obtenerFabrica == nullptr)
        {
            error = "not a VST3 module (no GetPluginFactory): " + modulo.getFullPathName();
            return {};
        }

        if (entrada != nullptr && ! entrada (biblioteca.getNativeHandle()))
        {
            error = "the module's ModuleEntry failed: " + modulo.getFullPathName();
            return {};
        }

       #if JUCE_WINDOWS
        // A Windows module is set up and torn down by InitDll and ExitDll instead.
        auto iniciar = (Salida) biblioteca.getFunction ("InitDll");
        auto terminar = (Salida) biblioteca.getFunction ("ExitDll");

        if (iniciar == nullptr || terminar == nullptr || ! iniciar())
        {
            error = "the module's InitDll is missing or failed: " + modulo.getFullPathName();
            return {};
        }
       #endif

        std::optional<InfoFabrica> resultado;

        if (auto* fabrica = obtenerFabrica())
        {
            resultado = leerInfoFabrica (*fabrica);
            fabrica->release();
        }
        else
        {
            error = "the module returned no factory: " + modulo.getFullPathName();
        }

        if (entrada != nullptr && salida != nullptr)
            salida();

       #if JUCE_WINDOWS
        if (! terminar())
        {
            error = "the module's ExitDll failed: " + modulo.getFullPathName();
            return {};
        }
       #endif

        return resultado;
    }

    bool esLv2 (const juce::File& modulo)
    {
        return modulo.hasFileExtension (".lv2");
    }

#if JUCE_PLUGINHOST_LV2
    // The framework's LV2 hosting always loads its usual folders first, and a second
    // bundle with the same URI is ignored: a copy of the plug-in installed there would be
    // the one loaded. Returns that copy's bundle, if there is one other than `paquete`.
    juce::String copiaInstaladaDe (const juce::String& uri, const juce::File& paquete)
    {
        if (uri.isEmpty())
            return {};

        juce::StringArray carpetas { "~/.lv2", "/usr/lib/lv2", "/usr/local/lib/lv2" };
        if (juce::File ("/usr/lib64/lv2").exists() || juce::File ("/usr/local/lib64/lv2").exists())
            carpetas = { "~/.lv2", "/usr/lib64/lv2", "/usr/local/lib64/lv2" };

        const auto casa = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName();
        for (auto& carpeta : carpetas)
            carpeta = carpeta.replace ("~", casa);

        auto* mundo = lilv_world_new();
        auto* ruta = lilv_new_string (mundo, carpetas.joinIntoString (":").toRawUTF8());
        lilv_world_set_option (mundo, LILV_OPTION_LV2_PATH, ruta);
        lilv_world_load_all (mundo);

        juce::String encontrada;
        auto* nodoUri = lilv_new_uri (mundo, uri.toRawUTF8());

        if (const auto* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (mundo), nodoUri))
        {
            const juce::File bundle (juce::URL (lilv_node_as_uri (lilv_plugin_get_bundle_uri (plugin))).getLocalFile());

            if (bundle != paquete)
                encontrada = bundle.getFullPathName();
        }

        lilv_node_free (nodoUri);
        lilv_node_free (ruta);
        lilv_world_free (mundo);
        return encontrada;
    }

    juce::String uriDelPaquete (const juce::File& paquete)
    {
        auto* mundo = lilv_world_new();
        auto* nodo = lilv_new_file_uri (mundo, nullptr, (paquete.getFullPathName() + "/").toRawUTF8());
        lilv_world_load_bundle (mundo, nodo);

        juce::String uri;
        const auto* todos = lilv_world_get_all_plugins (mundo);

        LILV_FOREACH (plugins, i, todos)
        {
            uri = lilv_node_as_uri (lilv_plugin_get_uri (lilv_plugins_get (todos, i)));
            break;
        }

        lilv_node_free (nodo);
        lilv_world_free (mundo);
        return uri;
    }
#else
    juce::String uriDelPaquete (const juce::File&) { return {}; }
#endif

    namespace
    {
        // What the format finds in the module. The framework's LV2 hosting loads whole
        // folders of bundles (its usual ones and the one given), so the plug-in is picked
        // by the URI its own bundle declares; an instance must then come from that same
        // format object, which holds what it loaded.
        juce::OwnedArray<juce::PluginDescription> describirCon (juce::AudioPluginFormat& formato, const juce::File& modulo,
                                                                 juce::String& error)
        {
            juce::OwnedArray<juce::PluginDescription> tipos;

            if (! comprobarModulo (modulo, error))
                return tipos;

            if (esLv2 (modulo))
            {
               #if JUCE_PLUGINHOST_LV2
                const auto uri = uriDelPaquete (modulo);
                const auto otraCopia = copiaInstaladaDe (uri, modulo);

                if (otraCopia.isNotEmpty())
                {
                    error = "the same plug-in (" + uri + ") is also installed in " + otraCopia
                          + ", which the framework's LV2 hosting would load instead of " + modulo.getFullPathName();
                    return tipos;
                }

                const juce::FileSearchPath carpeta (modulo.getParentDirectory().getFullPathName());

                if (uri.isNotEmpty() && formato.searchPathsForPlugins (carpeta, false, false).contains (uri))
                    formato.findAllTypesForFile (tipos, uri);
               #else
                error = "this build hosts VST3 modules only: " + modulo.getFullPathName();
                return tipos;
               #endif
            }
            else
            {
                // On Windows the framework loads the module's DLL by its own path.
               #if JUCE_WINDOWS
                formato.findAllTypesForFile (tipos, binarioDelModulo (modulo).getFullPathName());
               #else
                formato.findAllTypesForFile (tipos, modulo.getFullPathName());
               #endif
            }

            if (tipos.isEmpty())
                error = "cannot load module " + modulo.getFullPathName() + ": no "
                      + (esLv2 (modulo) ? "LV2" : "VST3") + " plug-in found in it";

            return tipos;
        }

        std::unique_ptr<juce::AudioPluginFormat> formatoDe (const juce::File& modulo)
        {
           #if JUCE_PLUGINHOST_LV2
            if (esLv2 (modulo))
                return std::make_unique<juce::LV2PluginFormat>();
           #else
            juce::ignoreUnused (modulo);
           #endif

            return std::make_unique<juce::VST3PluginFormat>();
        }
    }

    juce::OwnedArray<juce::PluginDescription> describir (const juce::File& modulo, juce::String& error)
    {
        return describirCon (*formatoDe (modulo), modulo, error);
    }

    std::unique_ptr<juce::AudioPluginInstance> cargarModulo (const juce::File& modulo, juce::String& error,
                                                              double frecuencia, int tamanoBloque)
    {
        const auto formato = formatoDe (modulo);
        const auto tipos = describirCon (*formato, modulo, error);

        if (tipos.isEmpty())
            return {};

        juce::String errorFormato;
        auto instancia = formato->createInstanceFromDescription (*tipos.getFirst(), frecuencia,
                                                                 tamanoBloque, errorFormato);

        if (instancia == nullptr)
            error = "cannot create the plug-in from " + modulo.getFullPathName() + ": " + errorFormato;

        return instancia;
    }

    juce::uint32 idVst3 (const juce::String& idTexto)
    {
        juce::uint32 hash = 0;

        for (auto caracter : idTexto)
            hash = hash * 31 + (juce::uint32) caracter;

        return hash & 0x7fffffffu;
    }

    juce::AudioProcessorParameter* buscarParametro (juce::AudioPluginInstance& instancia,
                                                    const juce::String& idTexto)
    {
        // VST3: the number the framework hashes from the string ID. LV2: the framework's
        // LV2 hosting names a patch parameter "des:" and its URI, which ends in ":" and
        // the string ID.
        const juce::String buscadoVst3 (idVst3 (idTexto));
        const auto sufijoLv2 = ":" + idTexto;

        for (auto* parametro : instancia.getParameters())
        {
            auto* alojado = dynamic_cast<juce::HostedAudioProcessorParameter*> (parametro);

            if (alojado == nullptr || idTexto.isEmpty())
                continue;

            const auto id = alojado->getParameterID();

            if (id == buscadoVst3 || (id.startsWith ("des:") && id.endsWith (sufijoLv2)))
                return parametro;
        }

        return nullptr;
    }

    bool esInterruptor (const juce::AudioProcessorParameter& parametro)
    {
        return parametro.getNumSteps() == 2;
    }

    bool fijarParametro (juce::AudioPluginInstance& instancia, const juce::String& idTexto,
                         const juce::String& texto, juce::String& error)
    {
        auto* parametro = buscarParametro (instancia, idTexto);

        if (parametro == nullptr)
        {
            error = "unknown parameter ID \"" + idTexto + "\"";
            return false;
        }

        auto valor = texto.trim();

        if (esInterruptor (*parametro))
        {
            static const juce::StringArray palabras { "on", "off", "yes", "no", "true", "false", "1", "0" };
            valor = valor.toLowerCase();

            if (! palabras.contains (valor))
            {
                error = "bad value \"" + texto + "\" for " + idTexto
                      + ": a switch takes on, off, yes, no, true, false, 1 or 0";
                return false;
            }
        }
        else
        {
            const auto unidad = parametro->getLabel().trim();

            if (unidad.isNotEmpty() && valor.endsWithIgnoreCase (unidad))
                valor = valor.dropLastCharacters (unidad.length()).trimEnd();

            const auto numero = leerNumero (valor);

            if (! numero)
            {
                error = "bad value \"" + texto + "\" for " + idTexto + ": a number is needed";
                return false;
            }

            const auto minimo = leerNumero (parametro->getText (0.0f, 64));
            const auto maximo = leerNumero (parametro->getText (1.0f, 64));

            if (minimo && maximo && (*numero < *minimo || *numero > *maximo))
            {
                error = "bad value \"" + texto + "\" for " + idTexto + ": the range is "
                      + parametro->getText (0.0f, 64) + " to " + parametro->getText (1.0f, 64)
                      + (unidad.isNotEmpty() ? " " + unidad : juce::String());
                return false;
            }
        }

        // A switch's words are the same in every format; a number goes through the plug-in's
        // (or, for LV2, the framework's hosting's) own text-to-value conversion.
        const auto normalizado = esInterruptor (*parametro)
                                   ? (juce::StringArray { "on", "yes", "true", "1" }.contains (valor) ? 1.0f : 0.0f)
                                   : parametro->getValueForText (valor);
        parametro->setValueNotifyingHost (normalizado);
        return true;
    }

    bool aceptaDisposicion (juce::AudioPluginInstance& instancia, const juce::AudioChannelSet& entrada,
                            const juce::AudioChannelSet& salida)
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

    void atenderMensajes (int milisegundos)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milisegundos);
    }

    bool preparar (juce::AudioPluginInstance& instancia, double frecuencia, int tamanoBloque,
                   int canales, juce::String& error)
    {
        const auto conjunto = juce::AudioChannelSet::canonicalChannelSet (canales);
        auto disposicion = instancia.getBusesLayout();

        for (auto* buses : { &disposicion.inputBuses, &disposicion.outputBuses })
            for (int i = 0; i < buses->size(); ++i)
                buses->getReference (i) = (i == 0 ? conjunto : juce::AudioChannelSet::disabled());

        if (conjunto.isDisabled() || ! instancia.setBusesLayout (disposicion))
        {
            error = "the plug-in does not take " + juce::String (canales) + " channel"
                  + (canales == 1 ? "" : "s") + " in and out";
            return false;
        }

        instancia.prepareToPlay (frecuencia, tamanoBloque);

        // A VST3 plug-in reports its latency while preparing, and the framework's hosting
        // passes it on asynchronously. An LV2 plug-in writes it to its latency port when it
        // runs: an empty block tells it without moving the plug-in's audio on.
        if (componenteVst3 (instancia) == nullptr)
        {
            juce::AudioBuffer<float> vacio (juce::jmax (instancia.getTotalNumInputChannels(),
                                                        instancia.getTotalNumOutputChannels()), 0);
            juce::MidiBuffer midi;
            instancia.processBlock (vacio, midi);
        }

        for (int espera = 0; espera < 300 && instancia.getLatencySamples() == 0; espera += 20)
            atenderMensajes (20);

        return true;
    }

    juce::AudioBuffer<float> procesar (juce::AudioPluginInstance& instancia,
                                       const juce::AudioBuffer<float>& entrada,
                                       int tamanoBloque, bool conservarLatencia,
                                       const std::function<void (double)>& progreso,
                                       int silencioPrevio)
    {
        const int latencia = juce::jmax (0, instancia.getLatencySamples());
        const int previo = juce::jmax (0, silencioPrevio);
        const int muestras = entrada.getNumSamples();
        const int total = previo + muestras + latencia;
        const int canalesSalida = instancia.getTotalNumOutputChannels();
        const int canalesBloque = juce::jmax (canalesSalida, instancia.getTotalNumInputChannels());
        const int desplazamiento = previo + (conservarLatencia ? 0 : latencia);

        juce::AudioBuffer<float> salida (canalesSalida, muestras + (conservarLatencia ? latencia : 0));
        juce::AudioBuffer<float> bloque (canalesBloque, tamanoBloque);
        juce::MidiBuffer midi;

        for (int inicio = 0; inicio < total; inicio += tamanoBloque)
        {
            const int n = juce::jmin (tamanoBloque, total - inicio);
            bloque.setSize (canalesBloque, n, false, false, true);
            bloque.clear();

            // Input sample k goes in at previo + k.
            const int desdeEntrada = juce::jmax (inicio, previo);
            const int hastaEntrada = juce::jmin (inicio + n, previo + muestras);

            for (int ch = 0; ch < juce::jmin (canalesBloque, entrada.getNumChannels()); ++ch)
                if (hastaEntrada > desdeEntrada)
                    bloque.copyFrom (ch, desdeEntrada - inicio, entrada, ch, desdeEntrada - previo,
                                     hastaEntrada - desdeEntrada);

            instancia.processBlock (bloque, midi);
            midi.clear();

            // Output sample t of this block lands at t - desplazamiento.
            const int desde = juce::jmax (inicio, desplazamiento);
            const int hasta = juce::jmin (inicio + n, desplazamiento + salida.getNumSamples());

            for (int ch = 0; ch < canalesSalida && hasta > desde; ++ch)
                salida.copyFrom (ch, desde - desplazamiento, bloque, ch, desde - inicio, hasta - desde);

            if (progreso)
                progreso ((double) (inicio + n) / (double) total);
        }

        return salida;
    }
}
