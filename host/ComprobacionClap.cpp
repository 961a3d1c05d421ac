// The CLAP's report and the checks that need no audio: descriptor, parameter texts, flush
// and state.
#include "ComprobacionClapComun.h"

#include <cmath>
#include <cstring>
#include <random>

namespace anfitrion
{
    namespace comprobacion
    {
        juce::String numero (double v) { return juce::String (v, 9, false); }

        // A whole number, which every parameter's step (0.1 or 1 here) lands on exactly.
        double otroValor (const clap_param_info& info)
        {
            const auto rango = info.max_value - info.min_value;

            if ((info.flags & CLAP_PARAM_IS_STEPPED) != 0)
                return info.default_value > info.min_value ? info.min_value : info.min_value + std::floor (rango * 0.5 + 0.5);

            const auto v = std::round (info.min_value + rango * 0.3);
            return std::abs (v - info.default_value) > rango * 0.05 ? v : std::round (info.min_value + rango * 0.8);
        }

        bool todoFinito (const SujetoClap::Audio& audio, uint32_t frames, float limite)
        {
            for (const auto& canal : audio.salida)
                for (uint32_t i = 0; i < frames; ++i)
                    if (! std::isfinite (canal[i]) || std::abs (canal[i]) > limite)
                        return false;

            return true;
        }

        void llenarSeno (SujetoClap::Audio& audio, uint32_t frames, int64_t desde)
        {
            for (uint32_t i = 0; i < frames; ++i)
            {
                const auto x = (float) (0.7 * std::sin (2.0 * juce::MathConstants<double>::pi * 55.0 * (double) (desde + i) / 48000.0));
                audio.entrada[0][i] = audio.entrada[1][i] = x;
            }
        }

        juce::String descriptor (Entorno& e, juce::String& detalle)
        {
            const auto& fabrica = e.biblioteca->fabrica();

            if (fabrica.get_plugin_count (&fabrica) != 1)
                return "the factory offers " + juce::String (fabrica.get_plugin_count (&fabrica)) + " plug-ins, not 1";

            const auto& d = *e.biblioteca->descriptor();

            if (! clap_version_is_compatible (d.clap_version) || d.id == nullptr || d.name == nullptr || d.vendor == nullptr
                || d.url == nullptr || d.version == nullptr || d.description == nullptr || d.features == nullptr)
                return "the descriptor lacks a field or has an incompatible CLAP version";

            AnfitrionClap otro;

            if (const auto* nadie = fabrica.create_plugin (&fabrica, otro.host(), "not.a.plugin.id"))
            {
                nadie->destroy (nadie);
                return "the factory created a plug-in for an ID it does not offer";
            }

            const auto sujeto = e.nuevo();

            if (! sujeto->valido())
                return "the plug-in was not created, initialised, or lacks parameters or state";

            const auto& suyo = *sujeto->plugin->desc;
            const auto iguales = [] (const char* a, const char* b) { return a != nullptr && b != nullptr && std::strcmp (a, b) == 0; };

            if (! iguales (suyo.id, d.id) || ! iguales (suyo.name, d.name) || ! iguales (suyo.vendor, d.vendor)
                || ! iguales (suyo.version, d.version) || ! iguales (suyo.url, d.url))
                return "the plug-in's own descriptor differs from the factory's";

            for (int i = 0; d.features[i] != nullptr || suyo.features[i] != nullptr; ++i)
                if (! iguales (d.features[i], suyo.features[i]))
                    return "the plug-in's own features differ from the factory's";

            detalle = juce::String (d.id) + " " + d.version + ", as the factory describes it";
            return {};
        }

        // One value's text, read back and written again: the same text, the value within
        // the precision the text shows (1 % of the range).
        juce::String idaYVuelta (SujetoClap& s, const clap_param_info& info, double v)
        {
            char texto[256] {}, otra[256] {};
            double leido = 0.0;
            const auto que = juce::String (info.name) + " at " + numero (v);

            if (! s.params->value_to_text (s.plugin, info.id, v, texto, sizeof texto))
                return que + ": no text";

            if (! s.params->text_to_value (s.plugin, info.id, texto, &leido))
                return que + ": its text \"" + juce::String (texto) + "\" is not read back";

            if (! s.params->value_to_text (s.plugin, info.id, leido, otra, sizeof otra) || std::strcmp (texto, otra) != 0)
                return que + ": \"" + juce::String (texto) + "\" reads back as " + numero (leido) + ", written \""
                     + juce::String (otra) + "\"";

            if (! (leido >= info.min_value && leido <= info.max_value)
                || std::abs (leido - v) > 0.01 * (info.max_value - info.min_value))
                return que + ": \"" + juce::String (texto) + "\" reads back as " + numero (leido);

            return {};
        }

        juce::String textos (Entorno& e, juce::String& detalle)
        {
            const auto s = e.nuevo();
            const auto lista = s->infos();
            int vueltas = 0;

            if (lista.size() != s->params->count (s->plugin))
                return "get_info failed for a parameter";

            for (const auto& info : lista)
            {
                const auto paso = (info.flags & CLAP_PARAM_IS_STEPPED) != 0 ? 1.0 : (info.max_value - info.min_value) / 40.0;

                if (s->valor (info.id) != info.default_value)
                    return juce::String (info.name) + ": its value is not its default after init";

                for (double v = info.min_value; v <= info.max_value + 1.0e-9; v += paso, ++vueltas)
                    if (const auto fallo = idaYVuelta (*s, info, juce::jmin (v, info.max_value)); fallo.isNotEmpty())
                        return fallo;
            }

            detalle = juce::String (vueltas) + " values of " + juce::String ((int) lista.size()) + " parameters to text and back";
            return {};
        }

        // Every parameter set to another value by one flush, the values read back; the
        // state shows them (they reached the processor, not only the plug-in's list).
        juce::String vaciarYLeer (SujetoClap& s, bool aOtro)
        {
            const auto antes = s.guardar();
            EventosDeEntrada eventos;

            for (const auto& info : s.infos())
                eventos.anadirValor (info.id, info.cookie, aOtro ? otroValor (info) : info.default_value);

            s.vaciar (eventos);

            for (const auto& info : s.infos())
            {
                const auto esperado = aOtro ? otroValor (info) : info.default_value;
                const auto v = s.valor (info.id);

                if (! v || std::abs (*v - esperado) > 1.0e-5 * (info.max_value - info.min_value))
                    return juce::String (info.name) + " is " + (v ? numero (*v) : "unknown") + " after a flush of "
                         + numero (esperado) + (s.activo() ? " (active)" : " (inactive)");
            }

            return s.guardar() == antes ? "the saved state did not change with the flushed values" : juce::String();
        }

        juce::String vaciado (Entorno& e, juce::String& detalle)
        {
            const auto s = e.nuevo();

            if (auto fallo = vaciarYLeer (*s, true); fallo.isNotEmpty())
                return fallo;

            if (! s->activar (48000.0, 1, 512))
                return "activate failed";

            if (auto fallo = vaciarYLeer (*s, false); fallo.isNotEmpty())
                return fallo;

            detalle = "every parameter by flush, inactive on the main thread and active on an audio thread";
            return {};
        }

        // The values of every parameter the state carries (not the host's bypass).
        std::vector<double> valores (SujetoClap& s)
        {
            std::vector<double> v;

            for (const auto& info : s.infos())
                if ((info.flags & CLAP_PARAM_IS_BYPASS) == 0)
                    v.push_back (s.valor (info.id).value_or (std::nan ("")));

            return v;
        }

        juce::String estado (Entorno& e, juce::String& detalle)
        {
            const auto a = e.nuevo(), b = e.nuevo();

            if (auto fallo = vaciarYLeer (*a, true); fallo.isNotEmpty())
                return fallo;

            const auto guardado = a->guardar();

            if (guardado.isEmpty() || a->guardar() != guardado)
                return "save failed, or two saves differ";

            if (! b->cargar (guardado.getData(), guardado.getSize()))
                return "load of a saved state (7 bytes at a time) failed";

            if (b->guardar() != guardado)
                return "save, load, save: the bytes differ";

            if (valores (*b) != valores (*a))
                return "the loaded values differ from the saved ones";

            detalle = "save, load (7 bytes at a time), save: the same " + juce::String ((int) guardado.getSize())
                    + " bytes and values";
            return {};
        }

        // Truncated streams (the last byte alone is the text's terminator, which carries
        // nothing: without it the state is whole), garbage, and a stream that fails.
        juce::String estadoRoto (Entorno& e, juce::String& detalle)
        {
            const auto s = e.nuevo();
            vaciarYLeer (*s, true);
            const auto bueno = s->guardar();
            const auto antes = valores (*s);
            const auto n = bueno.getSize();

            std::mt19937 azar (808);
            juce::MemoryBlock basura (n, false), cabecera (bueno.getData(), juce::jmin<size_t> (n, 8));
            for (size_t i = 0; i < n; ++i)
                basura[i] = (char) (azar() & 0xff);
            cabecera.append (basura.getData(), n / 2);

            const std::pair<const char*, juce::MemoryBlock> casos[] {
                { "no bytes", {} }, { "1 byte", { bueno.getData(), 1 } }, { "8 bytes", { bueno.getData(), 8 } },
                { "half", { bueno.getData(), n / 2 } }, { "all but its last 2 bytes", { bueno.getData(), n - 2 } },
                { "random bytes", basura }, { "the header, then random bytes", cabecera },
            };

            for (const auto& [nombre, bytes] : casos)
            {
                if (s->cargar (bytes.getData(), bytes.getSize()))
                    return juce::String ("a stream of ") + nombre + " was accepted";

                if (s->guardar() != bueno || valores (*s) != antes)
                    return juce::String ("a stream of ") + nombre + " was refused but changed the state";
            }

            if (s->cargar (bueno.getData(), n / 2, 7, true))
                return "a stream that fails half way was accepted";

            detalle = juce::String ((int) std::size (casos) + 1) + " truncated, garbage or failing streams refused, nothing changed";
            return {};
        }
    }
}
