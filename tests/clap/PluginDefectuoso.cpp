// A CLAP with one fault chosen by BRASKO_DEFECTO, for tests/clap/check-faults.sh: it shows
// that brasko-host check catches what a real plug-in could do wrong, which the built CLAP
// never shows it. A stereo pass-through with one parameter and a state of eight bytes;
// the faults:
//   rescan-on-audio     asks the host to rescan its parameters from process (a
//                       main-thread host function, on the audio thread);
//   flush-from-audio    asks the host for a flush from process;
//   timer-left          registers a timer at init and never unregisters it;
//   state-any           takes any state stream, even a truncated one;
//   log-error           logs an error at activation.
// Without BRASKO_DEFECTO it has none of them.
#include "formats/clap/InterfazClap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
    struct Defectuoso
    {
        clap_plugin plugin {};
        const clap_host* host = nullptr;
        double valor = 0.5;
        const char* defecto = "";

        bool es (const char* cual) const { return std::strcmp (defecto, cual) == 0; }

        template <typename Extension>
        const Extension* delAnfitrion (const char* id) const { return static_cast<const Extension*> (host->get_extension (host, id)); }
    };

    Defectuoso& de (const clap_plugin* p) { return *static_cast<Defectuoso*> (p->plugin_data); }

    const char* const rasgos[] { "audio-effect", nullptr };
    const clap_plugin_descriptor descriptor { CLAP_VERSION, "org.example.defectuoso", "Defectuoso", "tests", "", "", "",
                                              "0.1", "a CLAP with one fault", rasgos };

    const clap_plugin_params parametros {
        [] (const clap_plugin*) -> uint32_t { return 1; },
        [] (const clap_plugin*, uint32_t i, clap_param_info* info)
        {
            if (i != 0)
                return false;

            *info = {};
            info->id = 1;
            info->flags = CLAP_PARAM_IS_AUTOMATABLE;
            std::strcpy (info->name, "Nivel");
            info->max_value = 1.0;
            info->default_value = 0.5;
            return true;
        },
        [] (const clap_plugin* p, clap_id id, double* v) { *v = de (p).valor; return id == 1; },
        [] (const clap_plugin*, clap_id id, double v, char* texto, uint32_t n)
        {
            return id == 1 && std::snprintf (texto, n, "%.2f", v) > 0;
        },
        [] (const clap_plugin*, clap_id id, const char* texto, double* v) { *v = std::atof (texto); return id == 1; },
        [] (const clap_plugin* p, const clap_input_events* entrada, const clap_output_events*)
        {
            for (uint32_t i = 0; entrada != nullptr && i < entrada->size (entrada); ++i)
                if (const auto* e = entrada->get (entrada, i); e->type == CLAP_EVENT_PARAM_VALUE)
                    de (p).valor = reinterpret_cast<const clap_event_param_value*> (e)->value;
        },
    };

    constexpr char marca[8] { 'D', 'E', 'F', 'E', 'C', 'T', 'O', '!' };

    struct Bloque
    {
        char inicio[8];
        double valor;
        char fin[8];
    };

    const clap_plugin_state estado {
        [] (const clap_plugin* p, const clap_ostream* flujo)
        {
            Bloque b {};
            std::memcpy (b.inicio, marca, 8);
            std::memcpy (b.fin, marca, 8);
            b.valor = de (p).valor;
            return flujo->write (flujo, &b, sizeof b) == (int64_t) sizeof b;
        },
        [] (const clap_plugin* p, const clap_istream* flujo)
        {
            Bloque b {};
            auto* destino = reinterpret_cast<char*> (&b);
            int64_t leidos = 0, n = 0;

            while (leidos < (int64_t) sizeof b && (n = flujo->read (flujo, destino + leidos, sizeof b - (uint64_t) leidos)) > 0)
                leidos += n;

            const bool nuestro = leidos == (int64_t) sizeof b && std::memcmp (b.inicio, marca, 8) == 0
                              && std::memcmp (b.fin, marca, 8) == 0;

            if (! nuestro && ! de (p).es ("state-any"))
                return false;

            de (p).valor = b.valor;
            return true;
        },
    };

    const clap_plugin_audio_ports puertos {
        [] (const clap_plugin*, bool) -> uint32_t { return 1; },
        [] (const clap_plugin*, uint32_t i, bool entrada, clap_audio_port_info* info)
        {
            *info = {};
            info->id = entrada ? 0 : 1;
            std::strcpy (info->name, entrada ? "in" : "out");
            info->flags = CLAP_AUDIO_PORT_IS_MAIN;
            info->channel_count = 2;
            info->port_type = CLAP_PORT_STEREO;
            info->in_place_pair = CLAP_INVALID_ID;
            return i == 0;
        },
    };

    clap_process_status procesar (const clap_plugin* p, const clap_process* proceso)
    {
        auto& d = de (p);

        if (d.es ("rescan-on-audio"))
            d.delAnfitrion<clap_host_params> (CLAP_EXT_PARAMS)->rescan (d.host, CLAP_PARAM_RESCAN_VALUES);
        if (d.es ("flush-from-audio"))
            d.delAnfitrion<clap_host_params> (CLAP_EXT_PARAMS)->request_flush (d.host);

        for (uint32_t ch = 0; ch < 2; ++ch)
            std::memmove (proceso->audio_outputs[0].data32[ch], proceso->audio_inputs[0].data32[ch],
                          proceso->frames_count * sizeof (float));

        return CLAP_PROCESS_CONTINUE;
    }

    bool iniciar (const clap_plugin* p)
    {
        auto& d = de (p);
        clap_id temporizador = 0;

        if (d.es ("timer-left"))
            d.delAnfitrion<clap_host_timer_support> (CLAP_EXT_TIMER_SUPPORT)->register_timer (d.host, 100, &temporizador);

        return true;
    }

    bool activar (const clap_plugin* p, double, uint32_t, uint32_t)
    {
        auto& d = de (p);

        if (d.es ("log-error"))
            d.delAnfitrion<clap_host_log> (CLAP_EXT_LOG)->log (d.host, CLAP_LOG_ERROR, "a fault on purpose");

        return true;
    }

    const void* extension (const clap_plugin*, const char* id)
    {
        if (std::strcmp (id, CLAP_EXT_PARAMS) == 0) return &parametros;
        if (std::strcmp (id, CLAP_EXT_STATE) == 0) return &estado;
        if (std::strcmp (id, CLAP_EXT_AUDIO_PORTS) == 0) return &puertos;
        return nullptr;
    }

    const clap_plugin* crear (const clap_plugin_factory*, const clap_host* host, const char* id)
    {
        if (std::strcmp (id, descriptor.id) != 0)
            return nullptr;

        auto* d = new Defectuoso();
        d->host = host;
        d->defecto = std::getenv ("BRASKO_DEFECTO") != nullptr ? std::getenv ("BRASKO_DEFECTO") : "";
        d->plugin = { &descriptor, d, iniciar, [] (const clap_plugin* p) { delete &de (p); }, activar,
                      [] (const clap_plugin*) {}, [] (const clap_plugin*) { return true; }, [] (const clap_plugin*) {},
                      [] (const clap_plugin*) {}, procesar, extension, [] (const clap_plugin*) {} };
        return &d->plugin;
    }

    const clap_plugin_factory fabrica {
        [] (const clap_plugin_factory*) -> uint32_t { return 1; },
        [] (const clap_plugin_factory*, uint32_t i) { return i == 0 ? &descriptor : nullptr; },
        crear,
    };
}

extern "C" __attribute__ ((visibility ("default"))) const clap_plugin_entry clap_entry {
    CLAP_VERSION,
    [] (const char*) { return true; },
    [] () {},
    [] (const char* id) -> const void* { return std::strcmp (id, CLAP_PLUGIN_FACTORY_ID) == 0 ? &fabrica : nullptr; },
};
