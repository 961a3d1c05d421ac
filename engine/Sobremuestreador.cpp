#include "engine/Sobremuestreador.h"

#include "engine/Reposo.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
    constexpr int floatsPorLinea = 16;   // 64 bytes: block starts on a cache line

    int redondearArriba (int n, int multiplo) noexcept
    {
        return (n + multiplo - 1) / multiplo * multiplo;
    }

    // y[i] = x[i - 1] + alfa * (x[i] - y[i - 1]) on N channels, with the framework's
    // operation order. Every state is copied into locals so the recursions stay in
    // registers; with conSumas, channel 0's output and otra are squared and summed too.
    template <int N, bool conSumas>
    void pasaTodo (float alfa, const float* const* x, float* const* y, float* anteriores, float* previas, int n,
                   const float* otra, double& sumaSalida, double& sumaOtra) noexcept
    {
        const float* entrada[static_cast<size_t> (N)];
        float* destino[static_cast<size_t> (N)];
        float anterior[static_cast<size_t> (N)], previa[static_cast<size_t> (N)];

        for (int j = 0; j < N; ++j)
        {
            entrada[j] = x[j];
            destino[j] = y[j];
            anterior[j] = anteriores[j];
            previa[j] = previas[j];
        }

        double s = sumaSalida, o = sumaOtra;

        for (int i = 0; i < n; ++i)
        {
            for (int j = 0; j < N; ++j)
            {
                const float v = entrada[j][i];
                previa[j] = anterior[j] + alfa * (v - previa[j]);
                anterior[j] = v;
                destino[j][i] = previa[j];
            }

            if constexpr (conSumas)
            {
                const float w = otra[i];
                s += previa[0] * previa[0];
                o += w * w;
            }
        }

        for (int j = 0; j < N; ++j)
        {
            anteriores[j] = anterior[j];
            previas[j] = previa[j];
        }

        if constexpr (conSumas)
        {
            sumaSalida = s;
            sumaOtra = o;
        }
    }

    // Room for a block of capacidad samples and its history, the history rounded up so
    // that the block itself starts on a cache line.
    int espacioTramo (int historia, int capacidad) noexcept
    {
        return redondearArriba (historia, floatsPorLinea) + redondearArriba (capacidad + margenNucleos, floatsPorLinea);
    }

    // The last h samples of a segmented signal (vector t at x + paso t w, largo samples
    // per lane), the end of its last segment.
    void copiarFinal (const float* x, int w, int paso, int largo, int h, float* destino) noexcept
    {
        for (int t = 0; t < h; ++t)
            destino[t] = x[((std::ptrdiff_t) paso * (largo - h + t) + 1) * w - 1];
    }
}

// A stage's history is its Tramo's, shared with the plain layout, so blocks of either
// layout follow one another seamlessly: the vectors in front of the segmented signal are
// filled from the history the previous block left, which the signal's end then replaces.
void Sobremuestreador::enlazar (float* x, int paso, int largo, Tramo& tramo) const noexcept
{
    float* historia = tramo.datos - tramo.historia;
    nucleos->ponerPrefijo (x, paso, largo, tramo.historia, historia);
    copiarFinal (x, anchoSegmentos, paso, largo, tramo.historia, historia);
}

// escala folds the interpolator's gain of 2 into its taps: (a + b) * (2h) equals
// (2a + 2b) * h exactly, so the sums stay the same as when the input is doubled.
void Sobremuestreador::Filtro::disenar (float anchoTransicion, float atenuacionDb, float escala)
{
    auto coeficientes = juce::dsp::FilterDesign<float>::designFIRLowpassHalfBandEquirippleMethod (anchoTransicion, atenuacionDb);
    const float* h = coeficientes->getRawCoefficients();
    orden = (int) coeficientes->getFilterOrder();

    // A half-band design has order 4m + 2: centre tap at an odd index, the zero taps at
    // the other odd ones.
    jassert (orden % 4 == 2);

    const int centro = orden / 2;
    pares.clear();
    for (int k = 0; k < centro; k += 2)
        pares.push_back (h[k] * escala);

    medio.pares = pares.data();
    medio.numPares = (int) pares.size();
    medio.centro = centro;
    medio.coefCentro = h[centro] * escala;
}

void Sobremuestreador::Tramo::avanzar (int n) noexcept
{
    if (n > 0)
        std::memmove (datos - historia, datos - historia + n, sizeof (float) * (size_t) historia);
}

void Sobremuestreador::preparar (int canales, int maxMuestras, RutaSimd rutaPedida)
{
    canales = std::max (1, canales);
    capacidad = std::max (1, maxMuestras);
    ruta = rutaDisponible (rutaPedida) ? rutaPedida : RutaSimd::escalar;
    nucleos = &nucleosDe (ruta);

    disenarFiltros();
    fijarLatencia();

    // The segment layout: the shortest segment for which everything each filter reads in
    // front of a segment lies in the previous one.
    anchoSegmentos = nucleos->anchoSegmentos;
    segmentoMinimo = std::max ({ subida1.medio.centro, (subida2.medio.centro + 1) / 2, (bajada2.medio.centro + 1) / 2,
                                 bajada1.medio.centro });

    repartirMemoria (canales);
    reiniciar();
}

// The framework's maximum-quality settings for two stages: the first stage gets half the
// transition width, the second 10 dB less attenuation.
void Sobremuestreador::disenarFiltros()
{
    Filtro* subidas[] = { &subida1, &subida2 };
    Filtro* bajadas[] = { &bajada1, &bajada2 };

    for (int etapa = 0; etapa < 2; ++etapa)
    {
        const float anchoSubida = 0.10f * (etapa == 0 ? 0.5f : 1.0f);
        const float anchoBajada = 0.12f * (etapa == 0 ? 0.5f : 1.0f);
        subidas[etapa]->disenar (anchoSubida, -90.0f + 10.0f * (float) etapa, 2.0f);
        bajadas[etapa]->disenar (anchoBajada, -75.0f + 10.0f * (float) etapa, 1.0f);
    }
}

// Latency in float, as the framework sums it: each stage's (up + down) / 2 at its own
// rate. The fractional delay tops it up to a whole number of host samples; a first-order
// all-pass holds its delay well from about 0.6 to 1.6 samples, so a smaller fraction gets
// one sample more (59.5 + 1.5 = 61 here).
void Sobremuestreador::fijarLatencia() noexcept
{
    float sinCompensar = 0.0f;
    sinCompensar += (float) (subida1.orden + bajada1.orden) * 0.5f / 2.0f;
    sinCompensar += (float) (subida2.orden + bajada2.orden) * 0.5f / 4.0f;

    float retardo = 1.0f - (sinCompensar - std::floor (sinCompensar));
    if (retardo == 1.0f)
        retardo = 0.0f;
    else if (retardo < 0.618f)
        retardo += 1.0f;

    // First-order Thiran all-pass for that delay, as the framework's delay line computes it.
    conRetardoFraccional = retardo > 0.0f;
    alfa = (1.0f - retardo) / (1.0f + retardo);
    latencia = (double) (sinCompensar + retardo);
}

// Each stage's history and block capacity, in the order of Canal's Tramos; and the
// segment layout's buffers: the vectors their filters read in front of them, and their
// capacities.
Sobremuestreador::Medidas Sobremuestreador::medidas() const noexcept
{
    return {
        { subida1.medio.centro, subida2.medio.centro,
          bajada2.medio.centro, (bajada2.medio.centro + 1) / 2,
          bajada1.medio.centro, (bajada1.medio.centro + 1) / 2 },
        { capacidad, 2 * capacidad, 2 * capacidad, 2 * capacidad, capacidad, capacidad },
        { subida1.medio.centro, std::max (subida2.medio.centro, 2 * bajada1.medio.centro), 2 * bajada2.medio.centro },
        { capacidad, 2 * capacidad, 4 * capacidad }
    };
}

// One allocation for every channel's buffers, each block starting on a cache line.
void Sobremuestreador::repartirMemoria (int canales)
{
    const Medidas m = medidas();
    const int w = anchoSegmentos;

    int porCanal = espacioTramo (0, 4 * capacidad) + espacioTramo (0, capacidad);
    for (int t = 0; t < 6; ++t)
        porCanal += espacioTramo (m.historias[t], m.capacidades[t]);

    if (w > 0)
        for (int t = 0; t < 3; ++t)
            porCanal += espacioTramo (m.prefijos[t] * w, m.capacidadesSegmentos[t]);

    memoria.assign ((size_t) (porCanal * canales + floatsPorLinea), 0.0f);
    canalesInternos.assign ((size_t) canales, Canal{});
    punteros4x.assign ((size_t) canales, nullptr);

    const auto desalineado = reinterpret_cast<std::uintptr_t> (memoria.data()) % 64u;
    float* libre = memoria.data() + (64u - desalineado) % 64u / sizeof (float);

    auto repartir = [&libre] (int historia, int capacidadTramo)
    {
        float* bloque = libre + redondearArriba (historia, floatsPorLinea);
        libre += espacioTramo (historia, capacidadTramo);
        return bloque;
    };

    for (int ch = 0; ch < canales; ++ch)
    {
        auto& c = canalesInternos[(size_t) ch];
        Tramo* tramos[] = { &c.entrada1, &c.entrada2, &c.pares2, &c.impares2, &c.pares1, &c.impares1 };

        for (int t = 0; t < 6; ++t)
        {
            tramos[t]->historia = m.historias[t];
            tramos[t]->datos = repartir (m.historias[t], m.capacidades[t]);
        }

        c.muestras4x = repartir (0, 4 * capacidad);
        c.decimado = repartir (0, capacidad);
        punteros4x[(size_t) ch] = c.muestras4x;

        if (w > 0)
        {
            c.segmentos1 = repartir (m.prefijos[0] * w, m.capacidadesSegmentos[0]);
            c.segmentos2 = repartir (m.prefijos[1] * w, m.capacidadesSegmentos[1]);
            c.segmentos4x = repartir (m.prefijos[2] * w, m.capacidadesSegmentos[2]);
        }
    }
}

void Sobremuestreador::reiniciar() noexcept
{
    std::fill (memoria.begin(), memoria.end(), 0.0f);

    for (auto& c : canalesInternos)
        c.entradaAnterior = c.salidaAnterior = 0.0f;
}

bool Sobremuestreador::enReposo() const noexcept
{
    for (const auto& c : canalesInternos)
    {
        for (const Tramo* t : { &c.entrada1, &c.entrada2, &c.pares2, &c.impares2, &c.pares1, &c.impares1 })
            if (! reposo::enCero (t->datos - t->historia, (std::size_t) t->historia))
                return false;

        const float estados[] = { c.entradaAnterior, c.salidaAnterior };
        if (! reposo::enCero (estados, 2))
            return false;
    }

    return true;
}

// Segments pay for their transposes and the vectors in front of each buffer once per
// block: worth it for long blocks, and possible once every filter reaches back into the
// previous segment alone.
bool Sobremuestreador::usarSegmentos (int n) const noexcept
{
    const int w = anchoSegmentos;
    return w > 0 && n % (w * w) == 0 && n / w >= segmentoMinimo && n <= capacidad;
}

float* const* Sobremuestreador::subir (const float* const* entrada, int canales, int n) noexcept
{
    jassert (n >= 0 && n <= capacidad && canales <= (int) canalesInternos.size());
    canales = std::min (canales, (int) canalesInternos.size());
    ultimoPorSegmentos = usarSegmentos (n);

    if (ultimoPorSegmentos)
        subirPorSegmentos (entrada, canales, n);
    else if (n > 0)
        subirPlano (entrada, canales, n);

    return punteros4x.data();
}

void Sobremuestreador::subirPlano (const float* const* entrada, int canales, int n) noexcept
{
    for (int ch = 0; ch < canales; ++ch)
    {
        auto& c = canalesInternos[(size_t) ch];

        std::copy (entrada[ch], entrada[ch] + n, c.entrada1.datos);
        nucleos->subirMitad (c.entrada1.datos, n, c.entrada2.datos, subida1.medio);
        c.entrada1.avanzar (n);

        nucleos->subirMitad (c.entrada2.datos, 2 * n, c.muestras4x, subida2.medio);
        c.entrada2.avanzar (2 * n);
    }
}

// The 4x signal goes back to the plain layout, in time order, for the waveshaper: its
// vector tanh is fastest where neighbouring lanes are neighbouring samples, nearly always
// on the same side of its branches.
void Sobremuestreador::subirPorSegmentos (const float* const* entrada, int canales, int n) noexcept
{
    const int s = n / anchoSegmentos;

    for (int ch = 0; ch < canales; ++ch)
    {
        auto& c = canalesInternos[(size_t) ch];

        nucleos->aSegmentos (entrada[ch], n, c.segmentos1);
        enlazar (c.segmentos1, 1, s, c.entrada1);
        nucleos->subirSegmentos (c.segmentos1, s, c.segmentos2, subida1.medio);

        enlazar (c.segmentos2, 1, 2 * s, c.entrada2);
        nucleos->subirSegmentos (c.segmentos2, 2 * s, c.segmentos4x, subida2.medio);
        nucleos->deSegmentos (c.segmentos4x, 4 * n, c.muestras4x);
    }
}

void Sobremuestreador::bajar (float* const* salida, int canales, int n, SumasCuadrados* sumas) noexcept
{
    jassert (n >= 0 && n <= capacidad && canales <= (int) canalesInternos.size());
    canales = std::min (canales, (int) canalesInternos.size());

    if (n <= 0)
        return;

    if (ultimoPorSegmentos)
        bajarPorSegmentos (canales, n);
    else
        bajarPlano (canales, n);

    retrasarTodos (salida, canales, n, sumas);
}

void Sobremuestreador::bajarPlano (int canales, int n) noexcept
{
    for (int ch = 0; ch < canales; ++ch)
    {
        auto& c = canalesInternos[(size_t) ch];

        nucleos->separarFases (c.muestras4x, 4 * n, c.pares2.datos, c.impares2.datos);
        nucleos->bajarMitadSeparando (c.pares2.datos, c.impares2.datos, 2 * n,
                                      c.pares1.datos, c.impares1.datos, bajada2.medio);
        c.pares2.avanzar (2 * n);
        c.impares2.avanzar (2 * n);

        nucleos->bajarMitad (c.pares1.datos, c.impares1.datos, n, c.decimado, bajada1.medio);
        c.pares1.avanzar (n);
        c.impares1.avanzar (n);
    }
}

// The phases are every other vector of the segmented signal, so the decimators read them
// in place; the host-rate result is transposed back for the fractional delay.
void Sobremuestreador::bajarPorSegmentos (int canales, int n) noexcept
{
    const int w = anchoSegmentos;
    const int s = n / w;

    for (int ch = 0; ch < canales; ++ch)
    {
        auto& c = canalesInternos[(size_t) ch];

        nucleos->aSegmentos (c.muestras4x, 4 * n, c.segmentos4x);
        enlazar (c.segmentos4x, 2, 2 * s, c.pares2);
        enlazar (c.segmentos4x + w, 2, 2 * s, c.impares2);
        nucleos->bajarSegmentos (c.segmentos4x, 2 * s, c.segmentos2, bajada2.medio);

        enlazar (c.segmentos2, 2, s, c.pares1);
        enlazar (c.segmentos2 + w, 2, s, c.impares1);
        nucleos->bajarSegmentos (c.segmentos2, s, c.segmentos1, bajada1.medio);

        nucleos->deSegmentos (c.segmentos1, n, c.decimado);
    }
}

// One all-pass per channel of the group (N = 1 or 2), through pasaTodo.
template <std::size_t N>
void Sobremuestreador::retrasarFraccion (Canal* const (&canales)[N], float* const (&destinos)[N], int n,
                                         SumasCuadrados* sumas) noexcept
{
    const float* x[N];
    float* y[N];
    float anterior[N], previa[N];

    for (std::size_t j = 0; j < N; ++j)
    {
        x[j] = canales[j]->decimado;
        y[j] = destinos[j];
        anterior[j] = canales[j]->entradaAnterior;
        previa[j] = canales[j]->salidaAnterior;
    }

    if (sumas != nullptr)
        pasaTodo<static_cast<int> (N), true> (alfa, x, y, anterior, previa, n, sumas->otra, sumas->salida, sumas->deOtra);
    else
    {
        double ninguna = 0.0;
        pasaTodo<static_cast<int> (N), false> (alfa, x, y, anterior, previa, n, nullptr, ninguna, ninguna);
    }

    for (std::size_t j = 0; j < N; ++j)
    {
        canales[j]->entradaAnterior = anterior[j];
        canales[j]->salidaAnterior = previa[j];
    }
}

// The all-pass is a recursion, bound by the latency of its three operations per sample;
// two channels in one loop run two recursions side by side, and the sums of squares
// (a recursion of one addition) fit in the same time.
void Sobremuestreador::retrasarTodos (float* const* salida, int canales, int n, SumasCuadrados* sumas) noexcept
{
    if (sumas != nullptr && canales <= 0)
        sumas = nullptr;

    if (! conRetardoFraccional)
    {
        for (int ch = 0; ch < canales; ++ch)
            std::copy (canalesInternos[(size_t) ch].decimado, canalesInternos[(size_t) ch].decimado + n, salida[ch]);

        if (sumas != nullptr)
        {
            double s = sumas->salida, o = sumas->deOtra;
            for (int i = 0; i < n; ++i)
            {
                const float y = salida[0][i], x = sumas->otra[i];
                s += y * y;
                o += x * x;
            }
            sumas->salida = s;
            sumas->deOtra = o;
        }

        return;
    }

    int ch = 0;
    for (; ch + 1 < canales; ch += 2)
    {
        Canal* const par[] = { &canalesInternos[(size_t) ch], &canalesInternos[(size_t) ch + 1] };
        float* const destinos[] = { salida[ch], salida[ch + 1] };
        retrasarFraccion<2> (par, destinos, n, ch == 0 ? sumas : nullptr);
    }

    if (ch < canales)
    {
        Canal* const uno[] = { &canalesInternos[(size_t) ch] };
        float* const destino[] = { salida[ch] };
        retrasarFraccion<1> (uno, destino, n, ch == 0 ? sumas : nullptr);
    }
}
