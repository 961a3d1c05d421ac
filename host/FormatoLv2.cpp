#include "FormatoLv2.h"

#include <iostream>

#if JUCE_PLUGINHOST_LV2
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wzero-as-null-pointer-constant", "-Wextra-semi", "-Wunused-parameter")
 #include <lilv/lilv.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

namespace anfitrion
{
    namespace
    {
        // The framework's LV2 hosting always loads its usual folders first, and a second
        // bundle with the same URI is ignored: a copy of the plug-in installed there would
        // be the one loaded. Returns that copy's bundle, if there is one other than `paquete`.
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

        // The version a bundle declares, which the framework's description leaves empty: its
        // doap:release's revision ("1.1.0"), else lv2:minorVersion and lv2:microVersion.
        juce::String versionDelPaquete (const juce::File& paquete, const juce::String& uri)
        {
            auto* mundo = lilv_world_new();
            auto* nodo = lilv_new_file_uri (mundo, nullptr, (paquete.getFullPathName() + "/").toRawUTF8());
            lilv_world_load_bundle (mundo, nodo);

            auto* sujeto = lilv_new_uri (mundo, uri.toRawUTF8());
            lilv_world_load_resource (mundo, sujeto);   // the plug-in's own Turtle, beside the manifest
            auto* lanzamiento = lilv_new_uri (mundo, "http://usefulinc.com/ns/doap#release");
            auto* revision = lilv_new_uri (mundo, "http://usefulinc.com/ns/doap#revision");
            auto* menor = lilv_new_uri (mundo, LV2_CORE__minorVersion);
            auto* micro = lilv_new_uri (mundo, LV2_CORE__microVersion);

            const auto texto = [mundo] (const LilvNode* s, const LilvNode* p)
            {
                auto* valor = lilv_world_get (mundo, s, p, nullptr);
                const juce::String t (valor != nullptr ? lilv_node_as_string (valor) : "");
                lilv_node_free (valor);
                return t;
            };

            juce::String version;

            if (auto* release = lilv_world_get (mundo, sujeto, lanzamiento, nullptr))
            {
                version = texto (release, revision);
                lilv_node_free (release);
            }

            if (version.isEmpty() && texto (sujeto, menor).isNotEmpty())
                version = "minor " + texto (sujeto, menor) + ", micro " + texto (sujeto, micro);

            for (auto* n : { micro, menor, revision, lanzamiento, sujeto, nodo })
                lilv_node_free (n);

            lilv_world_free (mundo);
            return version;
        }

        // The framework's LV2 hosting loads whole folders of bundles (its usual ones and the
        // one given), so the plug-in is picked by the URI its own bundle declares; an instance
        // must then come from the same format object, which holds what it loaded.
        juce::OwnedArray<juce::PluginDescription> describirCon (juce::LV2PluginFormat& formato, const juce::File& paquete,
                                                                 juce::String& error, const juce::String& uriPedida = {})
        {
            juce::OwnedArray<juce::PluginDescription> tipos;
            const auto uri = uriPedida.isNotEmpty() ? uriPedida : uriDelPaquete (paquete);
            const auto otraCopia = copiaInstaladaDe (uri, paquete);

            if (otraCopia.isNotEmpty())
            {
                error = "the same plug-in (" + uri + ") is also installed in " + otraCopia
                      + ", which the framework's LV2 hosting would load instead of " + paquete.getFullPathName();
                return tipos;
            }

            const juce::FileSearchPath carpeta (paquete.getParentDirectory().getFullPathName());

            if (uri.isNotEmpty() && formato.searchPathsForPlugins (carpeta, false, false).contains (uri))
                formato.findAllTypesForFile (tipos, uri);

            if (tipos.isEmpty())
                error = uriPedida.isNotEmpty() ? "no LV2 plug-in " + uriPedida + " in " + paquete.getFullPathName()
                                               : "cannot load module " + paquete.getFullPathName() + ": no LV2 plug-in found in it";

            return tipos;
        }

        class FormatoLv2 : public Formato
        {
        public:
            juce::String nombre() const override { return "LV2"; }

            bool esSuyo (const juce::File& modulo) const override { return modulo.hasFileExtension (".lv2"); }

            // A bundle names its library in its manifest; every bundle has one.
            juce::File binario (const juce::File& modulo) const override { return modulo.getChildFile ("manifest.ttl"); }

            // A bundle has no factory: what its Turtle files tell a host instead.
            bool mostrarIdentidad (const juce::File& modulo, std::ostream& salida, juce::String& error) const override
            {
                const auto tipos = describirLv2 (modulo, error);

                if (tipos.isEmpty())
                    return false;

                const auto& d = *tipos.getFirst();
                salida << "LV2 plug-in\n"
                       << "  URI:             " << d.fileOrIdentifier << "\n"
                       << "  name:            " << d.name << "\n"
                       << "  maker:           " << d.manufacturerName << "\n"
                       << "  version:         " << (d.version.isNotEmpty() ? d.version
                                                                    : versionDelPaquete (modulo, d.fileOrIdentifier)) << "\n"
                       << "  category:        " << d.category << "\n"
                       << "  inputs/outputs:  " << d.numInputChannels << " / " << d.numOutputChannels << "\n";
                return true;
            }

            std::unique_ptr<juce::AudioPluginInstance> cargar (const juce::File& modulo, double frecuencia,
                                                               int tamanoBloque, juce::String& error) const override
            {
                if (! comprobar (modulo, error))
                    return {};

                juce::LV2PluginFormat formato;
                const auto tipos = describirCon (formato, modulo, error);

                if (tipos.isEmpty())
                    return {};

                return instanciarConElMarco (formato, *tipos.getFirst(), modulo, frecuencia, tamanoBloque, error);
            }

            // An LV2 plug-in writes its latency to its port when it runs: an empty block tells
            // it without moving the plug-in's audio on.
            void trasPreparar (juce::AudioPluginInstance& instancia) const override
            {
                juce::AudioBuffer<float> vacio (juce::jmax (instancia.getTotalNumInputChannels(),
                                                            instancia.getTotalNumOutputChannels()), 0);
                juce::MidiBuffer midi;
                instancia.processBlock (vacio, midi);
            }

            // The framework's LV2 hosting names a patch parameter "des:" and its URI, which
            // ends in ":" and the string ID, and a control port "sym:" and its symbol.
            bool nombraAlParametro (const juce::String& idAlojado, const juce::String& idTexto) const override
            {
                return idTexto.isNotEmpty()
                    && ((idAlojado.startsWith ("des:") && idAlojado.endsWith (":" + idTexto)) || idAlojado == "sym:" + idTexto);
            }
        };
    }

    const Formato* formatoLv2()
    {
        static const FormatoLv2 formato;
        return &formato;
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

    juce::OwnedArray<juce::PluginDescription> describirLv2 (const juce::File& paquete, juce::String& error)
    {
        if (! formatoLv2()->comprobar (paquete, error))
            return {};

        juce::LV2PluginFormat formato;
        return describirCon (formato, paquete, error);
    }

    std::unique_ptr<juce::AudioPluginInstance> cargarLv2 (const juce::File& paquete, const juce::String& uri,
                                                          double frecuencia, int tamanoBloque, juce::String& error)
    {
        if (! formatoLv2()->comprobar (paquete, error))
            return {};

        juce::LV2PluginFormat formato;
        const auto tipos = describirCon (formato, paquete, error, uri);

        if (tipos.isEmpty())
            return {};

        return instanciarConElMarco (formato, *tipos.getFirst(), paquete, frecuencia, tamanoBloque, error);
    }
}
#else
namespace anfitrion
{
    const Formato* formatoLv2() { return nullptr; }
    juce::String uriDelPaquete (const juce::File&) { return {}; }
    juce::OwnedArray<juce::PluginDescription> describirLv2 (const juce::File&, juce::String& error)
    {
        error = "this build hosts no LV2";
        return {};
    }

    std::unique_ptr<juce::AudioPluginInstance> cargarLv2 (const juce::File&, const juce::String&, double, int,
                                                          juce::String& error)
    {
        error = "this build hosts no LV2";
        return {};
    }
}
#endif
