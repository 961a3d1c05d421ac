// The checks that run audio: activation, block sizes, parameter events.
#include "ComprobacionClapComun.h"

#include <cmath>
#include <cstring>

namespace anfitrion::comprobacion
{
    namespace
    {
        // Blocks of the given sizes on an audio thread, the output checked block by block.
        juce::String procesarBloques (SujetoClap& s, std::initializer_list<uint32_t> tamanos, uint32_t maximo)
        {
            SujetoClap::Audio audio (maximo);
            juce::String fallo;
            int64_t hecho = 0;

            if (! s.enAudio ([&]
                {
                    const EventosDeEntrada nada;

                    for (const auto n : tamanos)
                    {
                        llenarSeno (audio, n, hecho);
                        hecho += n;

                        if (s.procesar (audio, n, nada) == CLAP_PROCESS_ERROR)
                            fallo = "process failed on a block of " + juce::String (n);
                        else if (! todoFinito (audio, n, 1.0f))
                            fallo = "a block of " + juce::String (n) + " came out not finite or above 0 dBFS";

                        if (fallo.isNotEmpty())
                            return;
                    }
                }))
                return "start_processing failed";

            return fallo;
        }

        juce::String activarYProcesar (SujetoClap& s, double frecuencia, uint32_t minimo, uint32_t maximo,
                                       std::initializer_list<uint32_t> tamanos)
        {
            const auto que = " at " + juce::String (frecuencia) + " Hz, blocks of " + juce::String (minimo) + " to "
                           + juce::String (maximo);

            if (! s.activar (frecuencia, minimo, maximo))
                return "activate failed" + que;

            if (s.latencia == nullptr || s.latencia->get (s.plugin) != 61)
                return "the latency is not 61" + que;

            if (auto fallo = procesarBloques (s, tamanos, maximo); fallo.isNotEmpty())
                return fallo + que;

            s.desactivar();
            return {};
        }
    }

    juce::String activacion (Entorno& e, juce::String& detalle)
    {
        const auto s = e.nuevo();

        if (auto fallo = activarYProcesar (*s, 44100.0, 1, 512, { 512, 512, 100, 1 }); fallo.isNotEmpty())
            return fallo;

        if (auto fallo = activarYProcesar (*s, 96000.0, 32, 4096, { 4096, 32, 1000, 4096 }); fallo.isNotEmpty())
            return fallo;

        if (auto fallo = activarYProcesar (*s, 22050.0, 1, 64, { 64, 63, 1 }); fallo.isNotEmpty())
            return fallo;

        detalle = "44.1 kHz up to 512, 96 kHz up to 4096, 22.05 kHz up to 64: latency 61 each time";
        return {};
    }

    juce::String bloques (Entorno& e, juce::String& detalle)
    {
        constexpr uint32_t maximo = 1024;
        const auto s = e.nuevo();

        if (! s->activar (48000.0, 1, maximo))
            return "activate failed";

        SujetoClap::Audio audio (maximo);
        juce::String fallo;
        int64_t hecho = 0;

        if (! s->enAudio ([&]
            {
                const EventosDeEntrada nada;

                for (uint32_t n = 0; n <= maximo && fallo.isEmpty(); ++n)
                {
                    llenarSeno (audio, n, hecho);
                    hecho += n;

                    if (s->procesar (audio, n, nada) == CLAP_PROCESS_ERROR || ! todoFinito (audio, n, 1.0f))
                        fallo = "a block of " + juce::String (n) + " frames failed or came out not finite or above 0 dBFS";
                }
            }))
            return "start_processing failed";

        detalle = "every size from 0 to " + juce::String (maximo) + " frames";
        return fallo;
    }

    namespace
    {
        struct Evento
        {
            uint32_t frame;
            int parametro;   // its index in the plug-in's list; -1 for an ID the plug-in does not have
            double valor;
        };

        constexpr clap_id idDesconocido = 0x12345;

        // One instance, compensation off: blocks of the sizes given, each block's events
        // (in list order) handed over with it. The whole output, left channel then right.
        std::vector<float> tocar (Entorno& e, const std::vector<std::pair<uint32_t, std::vector<Evento>>>& plan,
                                  juce::String& fallo, std::vector<double>* finales = nullptr)
        {
            const auto s = e.nuevo();
            const auto infos = s->infos();
            uint32_t maximo = 1;

            for (const auto& [n, eventos] : plan)
            {
                maximo = juce::jmax (maximo, n);

                for (const auto& ev : eventos)
                    if (ev.parametro >= (int) infos.size())
                        fallo = "the plug-in has fewer parameters than this check drives";
            }

            if (fallo.isNotEmpty())
                return {};

            EventosDeEntrada sinCompensar;
            for (const auto& info : infos)
                if (juce::String (info.name).startsWith ("Compensar"))
                    sinCompensar.anadirValor (info.id, info.cookie, 0.0);
            s->vaciar (sinCompensar);

            std::vector<float> izquierda, derecha;
            SujetoClap::Audio audio (maximo);
            int64_t hecho = 0;

            if (! s->activar (48000.0, 1, maximo) || ! s->enAudio ([&]
                {
                    for (const auto& [n, eventos] : plan)
                    {
                        EventosDeEntrada lista;
                        for (const auto& ev : eventos)
                            if (ev.parametro < 0)
                                lista.anadirValor (idDesconocido, nullptr, ev.valor, ev.frame);
                            else
                                lista.anadirValor (infos[(size_t) ev.parametro].id, infos[(size_t) ev.parametro].cookie,
                                                   ev.valor, ev.frame);

                        llenarSeno (audio, n, hecho);
                        hecho += n;

                        if (s->procesar (audio, n, lista) == CLAP_PROCESS_ERROR || ! todoFinito (audio, n, 1.0f))
                            fallo = "process failed or its output was not finite";

                        izquierda.insert (izquierda.end(), audio.salida[0].begin(), audio.salida[0].begin() + n);
                        derecha.insert (derecha.end(), audio.salida[1].begin(), audio.salida[1].begin() + n);
                    }
                }))
                fallo = "activate or start_processing failed";

            if (finales != nullptr)
                for (const auto& info : infos)
                    finales->push_back (s->valor (info.id).value_or (std::nan ("")));

            izquierda.insert (izquierda.end(), derecha.begin(), derecha.end());
            return izquierda;
        }

        bool igualesBitABit (const std::vector<float>& a, const std::vector<float>& b)
        {
            return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
        }

        // Parameters by their index in the plug-in's list: drive, caracter, mezcla, salida.
        constexpr int drive = 0, caracter = 1, mezcla = 2, salida = 3;
    }

    juce::String eventosEnOrden (Entorno& e, juce::String& detalle)
    {
        juce::String fallo;
        const std::vector<Evento> en0 { { 0, drive, 20.0 } }, en9000 { { 9000, caracter, 80.0 }, { 9000, mezcla, 70.0 } },
                                  en17000 { { 17000, salida, -6.0 }, { 17000, drive, 8.0 } };
        auto alPrincipio = [] (std::vector<Evento> eventos) { for (auto& ev : eventos) ev.frame = 0; return eventos; };
        std::vector<Evento> todos = en0;
        todos.insert (todos.end(), en9000.begin(), en9000.end());
        todos.insert (todos.end(), en17000.begin(), en17000.end());

        const auto entero = tocar (e, { { 20000, todos } }, fallo);
        const auto partido = tocar (e, { { 9000, en0 }, { 8000, alPrincipio (en9000) }, { 3000, alPrincipio (en17000) } }, fallo);

        if (fallo.isNotEmpty())
            return fallo;

        if (! igualesBitABit (entero, partido))
            return "one block of 20000 frames with events at 0, 9000 and 17000 differs from three blocks split there";

        detalle = "a block of 20000 with events at frames 0, 9000 and 17000 equals three blocks split there, bit for bit";
        return {};
    }

    // A value above the range is clamped to its end, below to its start; an event for an
    // unknown ID is ignored, and a NaN value leaves the sound as it was. An event after the
    // block's end is applied at its end (the next block starts with it), and an event earlier
    // than the one before it at the one before's frame. Each case against two blocks with the
    // events where the plug-in must put them: the same samples, and the same values reported
    // (but for NaN, which the parameter keeps as the host sent it).
    juce::String eventosFueraDeRango (Entorno& e, juce::String& detalle)
    {
        juce::String fallo;
        using Bloques = std::vector<std::pair<uint32_t, std::vector<Evento>>>;
        const auto comparar = [&] (const char* que, const Bloques& dados, const Bloques& comoSi, bool conValores = true)
        {
            std::vector<double> finales, esperados;
            const auto a = tocar (e, dados, fallo, &finales);
            const auto b = tocar (e, comoSi, fallo, &esperados);

            if (fallo.isEmpty() && (! igualesBitABit (a, b) || (conValores && finales != esperados)))
                fallo = que;
        };

        comparar ("values outside the range are not clamped to it",
                  { { 512, { { 10, drive, 45.0 }, { 20, salida, -100.0 } } }, { 512, {} } },
                  { { 512, { { 10, drive, 30.0 }, { 20, salida, -24.0 } } }, { 512, {} } });
        comparar ("an event for an unknown ID is not ignored",
                  { { 512, { { 10, drive, 20.0 }, { 50, -1, 0.5 } } }, { 512, {} } },
                  { { 512, { { 10, drive, 20.0 } } }, { 512, {} } });
        comparar ("a NaN value changes the sound",
                  { { 512, { { 10, drive, 20.0 }, { 100, drive, std::nan ("") } } }, { 512, {} } },
                  { { 512, { { 10, drive, 20.0 } } }, { 512, {} } }, false);
        comparar ("an event past the block's end is not applied at its end",
                  { { 512, { { 100, drive, 20.0 }, { 600, caracter, 90.0 } } }, { 512, {} } },
                  { { 512, { { 100, drive, 20.0 } } }, { 512, { { 0, caracter, 90.0 } } } });
        comparar ("an event out of order is not applied at the frame of the one before it",
                  { { 512, { { 300, drive, 20.0 }, { 100, caracter, 90.0 } } }, { 512, {} } },
                  { { 512, { { 300, drive, 20.0 }, { 300, caracter, 90.0 } } }, { 512, {} } });

        if (fallo.isNotEmpty())
            return fallo;

        detalle = "values outside the range clamped, unknown IDs ignored, NaN leaves the sound as it was; events past "
                  "the end clamped to the end, out of order to the frame before";
        return {};
    }
}
