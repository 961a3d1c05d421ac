#pragma once

// What a CLAP host learns from the plug-in, written out as text, line by line: the
// descriptor, the audio ports, every parameter's ID, flags, range, default, value texts
// (at its ends, its default, eight steps between and a few values off the steps) and how
// it reads a table of texts back, latency and tail. Hosts keep sessions and automation
// under these; tests/clap/hoy/ holds the text of the CLAP built before our own CLAP entry,
// and the build's must read the same.

#include "ClapDirecto.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace clap_directo
{
    inline std::string numero (double v)
    {
        char texto[64];
        std::snprintf (texto, sizeof (texto), "%.17g", v);
        return texto;
    }

    inline std::string cadena (const char* s) { return s != nullptr ? "\"" + std::string (s) + "\"" : "(null)"; }

    inline std::string describirDescriptor (const clap_plugin_descriptor& d)
    {
        std::string t = "descriptor\n";
        t += "  clap_version " + std::to_string (d.clap_version.major) + "." + std::to_string (d.clap_version.minor) + "."
           + std::to_string (d.clap_version.revision) + "\n";
        t += "  id " + cadena (d.id) + "\n  name " + cadena (d.name) + "\n  vendor " + cadena (d.vendor) + "\n";
        t += "  url " + cadena (d.url) + "\n  manual_url " + cadena (d.manual_url) + "\n  support_url "
           + cadena (d.support_url) + "\n";
        t += "  version " + cadena (d.version) + "\n  description " + cadena (d.description) + "\n  features";
        for (auto* f = d.features; f != nullptr && *f != nullptr; ++f)
            t += " " + cadena (*f);
        return t + "\n";
    }

    inline std::string describirPuertos (const Plugin& p)
    {
        std::string t = "audio-ports\n";
        const auto* puertos = p.ext<clap_plugin_audio_ports> (CLAP_EXT_AUDIO_PORTS);

        for (const bool entrada : { true, false })
            for (uint32_t i = 0; puertos != nullptr && i < puertos->count (p.plugin, entrada); ++i)
            {
                clap_audio_port_info info {};
                if (! puertos->get (p.plugin, i, entrada, &info))
                    continue;
                t += std::string ("  ") + (entrada ? "input " : "output ") + std::to_string (i) + " id " + std::to_string (info.id)
                   + " name " + cadena (info.name) + " flags " + std::to_string (info.flags) + " channels "
                   + std::to_string (info.channel_count) + " type " + cadena (info.port_type) + " in_place_pair "
                   + std::to_string (info.in_place_pair) + "\n";
            }

        return t;
    }

    inline std::string texto (const Plugin& p, clap_id id, double v)
    {
        char buffer[CLAP_NAME_SIZE] {};
        return p.params->value_to_text (p.plugin, id, v, buffer, sizeof (buffer)) ? cadena (buffer) : "refused";
    }

    inline std::string lectura (const Plugin& p, clap_id id, const char* escrito)
    {
        double v = 0.0;
        return p.params->text_to_value (p.plugin, id, escrito, &v) ? numero (v) : "refused";
    }

    inline std::string describirParametro (const Plugin& p, const clap_param_info& info)
    {
        std::string t = "  id " + std::to_string (info.id) + " name " + cadena (info.name) + " module " + cadena (info.module)
                      + " flags " + std::to_string (info.flags) + " min " + numero (info.min_value) + " max "
                      + numero (info.max_value) + " default " + numero (info.default_value) + " value "
                      + numero (p.valor (info.id)) + "\n";

        const double paso = (info.max_value - info.min_value) / 8.0;
        std::vector<double> valores { info.default_value, 0.3, 0.5, 0.7, 12.34, 12.35, -0.05, -3.7, 99.5 };
        for (int k = 0; k <= 8; ++k)
            valores.push_back (info.min_value + k * paso);

        for (const auto v : valores)
            if (v >= info.min_value && v <= info.max_value)
                t += "    text " + numero (v) + " " + texto (p, info.id, v) + "\n";

        for (const auto* escrito : { "0", "1", "12", "12.0", "12.0 dB", "12 dB", "-3.7", "55", "55 %", "55%", "100",
                                     "0.5", "On", "Off", "on", "off", "abc", "", " 7", "1e1", "31", "-30" })
            t += "    read " + cadena (escrito) + " " + lectura (p, info.id, escrito) + "\n";

        return t;
    }

    inline std::string describir (const Biblioteca& b, const Plugin& p)
    {
        std::string t = describirDescriptor (*b.fabrica->get_plugin_descriptor (b.fabrica, 0));
        t += "plugins " + std::to_string (b.fabrica->get_plugin_count (b.fabrica)) + "\n";
        t += describirPuertos (p);

        const auto cuantos = p.params != nullptr ? p.params->count (p.plugin) : 0u;
        t += "params " + std::to_string (cuantos) + "\n";
        for (uint32_t i = 0; i < cuantos; ++i)
        {
            clap_param_info info {};
            if (p.params->get_info (p.plugin, i, &info))
                t += describirParametro (p, info);
        }

        if (const auto* latencia = p.ext<clap_plugin_latency> (CLAP_EXT_LATENCY))
            t += "latency " + std::to_string (latencia->get (p.plugin)) + "\n";
        if (const auto* cola = p.ext<clap_plugin_tail> (CLAP_EXT_TAIL))
            t += "tail " + std::to_string (cola->get (p.plugin)) + "\n";
        return t;
    }
}
