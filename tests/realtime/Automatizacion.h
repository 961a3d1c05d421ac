#pragma once

// A host's automation, from a thread of its own while audio runs: the six parameters set
// to random values of their ranges (NaN now and then) and the host's bypass switched. The
// audio thread takes what changed since its last block, without waiting for anything.

#include "ContratoParametros.h"

#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <random>
#include <thread>

namespace tiempo_real
{
    class Automatizacion
    {
    public:
        Automatizacion() : hilo ([this] { mover(); }) {}

        ~Automatizacion()
        {
            parar = true;
            hilo.join();
        }

        // The audio thread's side: each parameter that changed, with its plain value (index
        // in the contract's order), then the bypass.
        template <typename Funcion>
        void tomar (Funcion&& alCambiar) noexcept
        {
            for (int i = 0; i < contrato::numParametros; ++i)
                if (cambiado[(size_t) i].exchange (false))
                    alCambiar (i, valores[(size_t) i].load());
        }

        bool puenteado() const noexcept { return bypass.load(); }

        long cambios() const noexcept { return cuantos.load(); }

    private:
        void mover()
        {
            std::mt19937 azar (808);

            for (long n = 0; ! parar; ++n)
            {
                const auto i = (size_t) (n % contrato::numParametros);
                const auto& p = contrato::parametros[i];
                const auto valor = n % 37 == 0 ? std::numeric_limits<float>::quiet_NaN()
                                               : std::uniform_real_distribution<float> (p.minimo, p.maximo) (azar);
                valores[i] = valor;
                cambiado[i] = true;

                if (n % 23 == 0)
                    bypass = ! bypass.load();

                cuantos = n;
                std::this_thread::sleep_for (std::chrono::microseconds (300));
            }
        }

        std::array<std::atomic<float>, contrato::numParametros> valores {};
        std::array<std::atomic<bool>, contrato::numParametros> cambiado {};
        std::atomic<bool> bypass { false }, parar { false };
        std::atomic<long> cuantos { 0 };
        std::thread hilo;
    };
}
