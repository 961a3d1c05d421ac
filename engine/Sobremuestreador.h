#pragma once

#include "engine/NucleosSimd.h"

#include <vector>

// Four-times up- and down-sampling around the waveshaper: two cascaded polyphase
// half-band FIR stages each way, designed at preparation time with the framework's
// equiripple method and the settings its maximum-quality oversampler uses, followed on
// the way down by the same first-order all-pass fractional delay that rounds the total
// latency up to 61 host samples. Sample for sample it gives what the framework's
// Oversampling (2 stages, half-band equiripple FIR, maximum quality, integer latency)
// gives, including the state carried from block to block.
//
// Each stage keeps its history in front of the block in one buffer ([last inputs |
// this block]), so nothing is shifted per sample; the sums run vectorised across
// consecutive output samples. A long block instead runs its filters cut into one segment
// per vector lane (NucleosSimd.h), on the same histories, with the same sums.
class Sobremuestreador
{
public:
    static constexpr int factor = 4;

    Sobremuestreador() = default;
    Sobremuestreador (Sobremuestreador&&) = default;
    Sobremuestreador& operator= (Sobremuestreador&&) = default;

    // The filters and buffers point into the object's own allocations.
    Sobremuestreador (const Sobremuestreador&) = delete;
    Sobremuestreador& operator= (const Sobremuestreador&) = delete;

    // Allocates and clears all state; never on the audio thread.
    void preparar (int canales, int maxMuestras, RutaSimd ruta = rutaPreferida());

    void reiniciar() noexcept;

    // Every filter's history and the fractional delay's state are +0: a block of +0 input
    // then comes out +0 and leaves them so.
    bool enReposo() const noexcept;

    // In host samples: 61.0 for this design.
    double getLatencia() const noexcept { return latencia; }

    RutaSimd getRuta() const noexcept { return ruta; }

    // n (0 to maxMuestras) host samples of each of the first canales channels in; returns
    // one pointer per channel to the 4n oversampled samples, which the caller may rewrite
    // in place before calling bajar with the same canales and n.
    float* const* subir (const float* const* entrada, int canales, int n) noexcept;

    // Sums of squares of n samples in double, sample after sample, each product rounded
    // to float first: what the framework's getRMSLevel computes. salida is channel 0's
    // output of bajar, deOtra that of otra (n samples, not written by bajar). They are
    // taken inside the fractional delay, whose recursion leaves the core mostly idle.
    struct SumasCuadrados
    {
        const float* otra = nullptr;
        double salida = 0.0;
        double deOtra = 0.0;
    };

    // The 4n oversampled samples of each channel back down to n host samples; with sumas
    // (and canales > 0), also its sums of squares.
    void bajar (float* const* salida, int canales, int n, SumasCuadrados* sumas = nullptr) noexcept;

private:
    struct Filtro
    {
        std::vector<float> pares;
        FiltroMedio medio;
        int orden = 0;

        void disenar (float anchoTransicion, float atenuacionDb, float escala);
    };

    // A block buffer with room for the history in front of it.
    struct Tramo
    {
        float* datos = nullptr;
        int historia = 0;

        // After a block of n samples: its last `historia` samples become the history.
        void avanzar (int n) noexcept;
    };

    struct Canal
    {
        Tramo entrada1, entrada2;               // host rate, 2x (the input side of each interpolator)
        float* muestras4x = nullptr;
        Tramo pares2, impares2, pares1, impares1; // the phases each decimator reads
        float* decimado = nullptr;              // host rate, before the fractional delay
        float entradaAnterior = 0.0f, salidaAnterior = 0.0f;

        // The segment layout's buffers, each with room in front for the vectors its filter
        // reads before vector 0. A block's 2x signal on the way up and its 2x signal on the
        // way down are never alive at once, nor its host-rate input and output, so each
        // pair shares one buffer.
        float* segmentos1 = nullptr;            // host rate: the input, later the output
        float* segmentos2 = nullptr;            // 2x: up, later down
        float* segmentos4x = nullptr;
    };

    // What a channel's buffers hold in front of their blocks, and how much each block holds.
    struct Medidas
    {
        int historias[6];
        int capacidades[6];
        int prefijos[3];
        int capacidadesSegmentos[3];
    };

    void disenarFiltros();
    void fijarLatencia() noexcept;
    Medidas medidas() const noexcept;
    void repartirMemoria (int canales);
    bool usarSegmentos (int n) const noexcept;
    void enlazar (float* x, int paso, int largo, Tramo& tramo) const noexcept;
    void subirPlano (const float* const* entrada, int canales, int n) noexcept;
    void subirPorSegmentos (const float* const* entrada, int canales, int n) noexcept;
    void bajarPlano (int canales, int n) noexcept;
    void bajarPorSegmentos (int canales, int n) noexcept;
    void retrasarTodos (float* const* salida, int canales, int n, SumasCuadrados* sumas) noexcept;

    template <std::size_t N>
    void retrasarFraccion (Canal* const (&canales)[N], float* const (&destinos)[N], int n, SumasCuadrados* sumas) noexcept;

    Filtro subida1, subida2, bajada2, bajada1;
    std::vector<float> memoria;
    std::vector<Canal> canalesInternos;
    std::vector<float*> punteros4x;
    const NucleosSimd* nucleos = nullptr;
    RutaSimd ruta = RutaSimd::escalar;
    int capacidad = 0;
    double latencia = 0.0;
    float alfa = 0.0f;
    bool conRetardoFraccional = false;

    // The segment layout's lanes (0 where the path has no segment kernels); the shortest
    // segment (host samples) for which everything each filter reads in front of a segment
    // lies in the previous one; whether the last block went by segments.
    int anchoSegmentos = 0;
    int segmentoMinimo = 0;
    bool ultimoPorSegmentos = false;
};
