#pragma once

// The event lists a CLAP host hands to process and flush: parameter values going in
// (fixed room, filled without allocating), and whatever the plug-in sends out.

#include "formats/clap/InterfazClap.h"

#include <array>
#include <functional>

namespace anfitrion
{
    // Parameter values for the plug-in: the host tool's, one per parameter at most (a host
    // coalesces to the latest value), all at the block's start; the checks' at any frame.
    class EventosDeEntrada
    {
    public:
        static constexpr int capacidad = 64;

        void vaciar() noexcept { cuantos = 0; }

        bool anadirValor (clap_id id, void* cookie, double valor, uint32_t frame = 0) noexcept
        {
            if (cuantos >= capacidad)
                return false;

            auto& e = eventos[(size_t) cuantos++];
            e.header = { sizeof (clap_event_param_value), frame, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
            e.param_id = id;
            e.cookie = cookie;
            e.note_id = -1;
            e.port_index = -1;
            e.channel = -1;
            e.key = -1;
            e.value = valor;
            return true;
        }

        const clap_input_events* lista() const noexcept { return &interfaz; }

    private:
        static uint32_t tamano (const clap_input_events* l) noexcept
        {
            return (uint32_t) static_cast<const EventosDeEntrada*> (l->ctx)->cuantos;
        }

        static const clap_event_header* obtener (const clap_input_events* l, uint32_t i) noexcept
        {
            const auto* yo = static_cast<const EventosDeEntrada*> (l->ctx);
            return i < (uint32_t) yo->cuantos ? &yo->eventos[i].header : nullptr;
        }

        std::array<clap_event_param_value, capacidad> eventos {};
        int cuantos = 0;
        const clap_input_events interfaz { this, tamano, obtener };
    };

    // What the plug-in sends to its host: every event goes to the function given.
    class EventosDeSalida
    {
    public:
        explicit EventosDeSalida (std::function<void (const clap_event_header&)> alRecibir)
            : recibir (std::move (alRecibir)) {}

        const clap_output_events* lista() const noexcept { return &interfaz; }

    private:
        static bool empujar (const clap_output_events* l, const clap_event_header* evento) noexcept
        {
            if (evento != nullptr)
                static_cast<const EventosDeSalida*> (l->ctx)->recibir (*evento);

            return true;
        }

        std::function<void (const clap_event_header&)> recibir;
        const clap_output_events interfaz { this, empujar };
    };
}
