// The CLAP's report of itself and the list of checks (brasko-host check).
#include "ComprobacionClap.h"
#include "ComprobacionClapComun.h"

namespace anfitrion
{
    namespace
    {
        using namespace comprobacion;

        void informarDescriptor (const clap_plugin_descriptor& d, std::ostream& salida)
        {
            salida << "clap-version|" << d.clap_version.major << "." << d.clap_version.minor << "." << d.clap_version.revision
                   << "\ndescriptor.id|" << d.id << "\ndescriptor.name|" << d.name << "\ndescriptor.vendor|" << d.vendor
                   << "\ndescriptor.version|" << d.version << "\ndescriptor.url|" << d.url
                   << "\ndescriptor.description|" << d.description << "\ndescriptor.features|";

            for (int i = 0; d.features[i] != nullptr; ++i)
                salida << (i > 0 ? " " : "") << d.features[i];

            salida << "\n";
        }

        void informarPuertos (SujetoClap& s, std::ostream& salida)
        {
            for (const bool esEntrada : { true, false })
                for (uint32_t i = 0; s.puertos != nullptr && i < s.puertos->count (s.plugin, esEntrada); ++i)
                {
                    clap_audio_port_info p {};

                    if (s.puertos->get (s.plugin, i, esEntrada, &p))
                        salida << "audio-ports." << (esEntrada ? "input" : "output") << "|id " << p.id << "|name " << p.name
                               << "|channels " << p.channel_count << "|type " << (p.port_type != nullptr ? p.port_type : "")
                               << "|flags " << p.flags << "|in-place pair " << p.in_place_pair << "\n";
                }
        }

        void informarParametros (SujetoClap& s, std::ostream& salida)
        {
            const auto lista = s.infos();
            salida << "params.count|" << lista.size() << "\n";

            for (const auto& info : lista)
            {
                char texto[256] {};
                s.params->value_to_text (s.plugin, info.id, info.default_value, texto, sizeof texto);
                salida << "params|" << info.id << "|" << info.name << "|flags 0x" << juce::String::toHexString ((int) info.flags)
                       << "|min " << numero (info.min_value) << "|max " << numero (info.max_value)
                       << "|default " << numero (info.default_value)
                       << "|current " << numero (s.valor (info.id).value_or (std::nan (""))) << "|module '" << info.module
                       << "'|text " << texto << "\n";
            }
        }

        // The extensions a host may ask for, and which of them the plug-in offers.
        void informarExtensiones (SujetoClap& s, std::ostream& salida)
        {
            const char* const conocidas[] {
                CLAP_EXT_AUDIO_PORTS, CLAP_EXT_GUI, CLAP_EXT_LATENCY, CLAP_EXT_PARAMS,
                CLAP_EXT_POSIX_FD_SUPPORT, CLAP_EXT_STATE, CLAP_EXT_TAIL, CLAP_EXT_TIMER_SUPPORT,
            };
            juce::StringArray ofrecidas;

            for (const auto* id : conocidas)
                if (s.plugin->get_extension (s.plugin, id) != nullptr)
                    ofrecidas.add (id);

            salida << "extensions implemented|" << ofrecidas.joinIntoString (" ") << "\n";
        }

        void informarResto (SujetoClap& s, std::ostream& salida)
        {
            informarExtensiones (s, salida);

            if (s.activar (48000.0, 1, 512))
            {
                salida << "latency|" << (s.latencia != nullptr ? juce::String (s.latencia->get (s.plugin)) : "none") << "\n"
                       << "tail|" << (s.cola != nullptr ? juce::String (s.cola->get (s.plugin)) : "none") << "\n";
                s.desactivar();
            }

            salida << "state.bytes-written|" << s.guardar().getSize() << "\n";
            juce::StringArray apis;

            // Every window API CLAP names, whether this host could embed it or not.
            for (const auto* api : { "win32", "cocoa", "x11", "wayland" })
                if (s.gui != nullptr && s.gui->is_api_supported (s.plugin, api, false))
                    apis.add (api);

            salida << "gui.api_supported|" << apis.joinIntoString (" ") << "\n";
        }
    }

    bool comprobarClap (const juce::File& archivo, bool conVentana, std::ostream& salida)
    {
        juce::String error;
        Entorno e { BibliotecaClap::abrir (archivo, error), {} };

        if (e.biblioteca == nullptr)
        {
            salida << "check|FAIL|load|" << error << "\n";
            return false;
        }

        informarDescriptor (*e.biblioteca->descriptor(), salida);

        if (const auto s = e.nuevo(); s->valido())
        {
            informarPuertos (*s, salida);
            informarParametros (*s, salida);
            informarResto (*s, salida);
        }

        const std::pair<const char*, Comprobacion> lista[] {
            { "descriptor", descriptor }, { "parameter texts", textos }, { "flush", vaciado }, { "state", estado },
            { "broken state", estadoRoto }, { "activation", activacion }, { "block sizes", bloques },
            { "events in order", eventosEnOrden }, { "events out of order or range", eventosFueraDeRango },
            { "window", conVentana ? ventana : nullptr },
        };
        bool todoBien = true;

        for (const auto& [nombre, comprobacion] : lista)
        {
            if (comprobacion == nullptr)
                continue;

            juce::String detalle;
            const auto fallo = comprobacion (e, detalle);
            todoBien = todoBien && fallo.isEmpty();
            salida << "check|" << (fallo.isEmpty() ? "ok|" : "FAIL|") << nombre << "|" << (fallo.isEmpty() ? detalle : fallo)
                   << "\n" << std::flush;
        }

        // Last, what every instance made so far did on the wrong thread, or logged as an error.
        const auto& r = e.registro;
        const auto hilos = r.malUsos.isEmpty() && r.errores.isEmpty();
        auto quejas = r.malUsos;
        quejas.addArray (r.errores);
        quejas.removeDuplicates (false);
        salida << "check|" << (hilos ? "ok|threads|every host call on its own thread, no error logged"
                                     : "FAIL|threads|" + quejas.joinIntoString ("; "))
               << "\n";
        return todoBien && hilos;
    }
}
