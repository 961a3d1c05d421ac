#include "engine/Mezclador.h"

#include "engine/Reposo.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define BRASKO_MEZCLADOR_SSE2 1
#endif

namespace
{
    // Input samples beyond 1e30 in magnitude (the bits of 1e30f) count as a fault; below
    // it, at any setting and at any sample rate the formats take (up to 768 kHz), every
    // stage of the chain stays finite: the filters gain less than 10, the DC blocker at
    // most 2 / (1 - R), about 3e4 at 768 kHz, the output level 4.
    constexpr std::uint32_t bitsCotaEntrada = 0x7149f2cau;

    // Bypass crossfade: p = 1 gives exactly the delayed dry sample.
    inline float puentear (float q, float d, float p) noexcept
    {
        return (1.0f - p) * q + p * d;
    }

    // One output sample: linear blend with the compensation on the wet term only,
    // DC blocker, output level, optional ceiling.
    template <bool techo>
    inline float terminarMuestra (float humedo, float seco, float m, float o, float k, float r,
                                  float& dcEntrada, float& dcSalida) noexcept
    {
        const float y = (m * humedo) * k + (1.0f - m) * seco;
        const float z = r * dcSalida + (y - dcEntrada);
        dcEntrada = y;
        dcSalida = z;

        const float q = z * o;
        return techo ? juce::jlimit (-1.0f, 1.0f, q) : q;
    }

    struct GananciasFijas
    {
        float m, o, k, p;

        float mezcla (int) const noexcept       { return m; }
        float salida (int) const noexcept       { return o; }
        float compensacion (int) const noexcept { return k; }
        float puente (int) const noexcept       { return p; }
    };

    struct GananciasEnRampa
    {
        const float *m, *o, *k, *p;

        float mezcla (int i) const noexcept       { return m[i]; }
        float salida (int i) const noexcept       { return o[i]; }
        float compensacion (int i) const noexcept { return k[i]; }
        float puente (int i) const noexcept       { return p[i]; }
    };

#if BRASKO_MEZCLADOR_SSE2
    // Two channels in the two low lanes of a register: the loop is bound by how many
    // operations it issues, and each lane does exactly terminarMuestra's and puentear's
    // operations. The ceiling's max and min return their second operand unless the first
    // compares greater (less), so NaN passes as jlimit passes it, and -0 stays -0; the
    // peak's max keeps the running peak for NaN and, with denormals flushed, for a
    // subnormal magnitude, as std::max does.
    template <bool techo, bool conPuente, class Ganancias>
    void terminarDos (float* const* muestras, const float* const* retrasado, float* dcEntradaCanales,
                      float* dcSalidaCanales, int n, const Ganancias& g, float r, float& picoSalida) noexcept
    {
        auto dos = [] (float a, float b) { return _mm_unpacklo_ps (_mm_set_ss (a), _mm_set_ss (b)); };

        float* const izquierda = muestras[0];
        float* const derecha = muestras[1];
        const float* const secoIzquierda = retrasado[0];
        const float* const secoDerecha = retrasado[1];

        __m128 dcEntrada = dos (dcEntradaCanales[0], dcEntradaCanales[1]);
        __m128 dcSalida = dos (dcSalidaCanales[0], dcSalidaCanales[1]);
        __m128 pico = _mm_set1_ps (picoSalida);
        const __m128 rv = _mm_set1_ps (r), uno = _mm_set1_ps (1.0f), menosUno = _mm_set1_ps (-1.0f);
        const __m128 sinSigno = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));

        for (int i = 0; i < n; ++i)
        {
            const __m128 m = _mm_set1_ps (g.mezcla (i)), o = _mm_set1_ps (g.salida (i)), k = _mm_set1_ps (g.compensacion (i));
            const __m128 h = dos (izquierda[i], derecha[i]);
            const __m128 d = dos (secoIzquierda[i], secoDerecha[i]);

            const __m128 y = _mm_add_ps (_mm_mul_ps (_mm_mul_ps (m, h), k), _mm_mul_ps (_mm_sub_ps (uno, m), d));
            const __m128 z = _mm_add_ps (_mm_mul_ps (rv, dcSalida), _mm_sub_ps (y, dcEntrada));
            dcEntrada = y;
            dcSalida = z;

            __m128 q = _mm_mul_ps (z, o);
            if constexpr (techo)
                q = _mm_min_ps (uno, _mm_max_ps (menosUno, q));

            if constexpr (conPuente)
            {
                const __m128 p = _mm_set1_ps (g.puente (i));
                q = _mm_add_ps (_mm_mul_ps (_mm_sub_ps (uno, p), q), _mm_mul_ps (p, d));
            }

            pico = _mm_max_ps (_mm_and_ps (q, sinSigno), pico);
            izquierda[i] = _mm_cvtss_f32 (q);
            derecha[i] = _mm_cvtss_f32 (_mm_shuffle_ps (q, q, _MM_SHUFFLE (1, 1, 1, 1)));
        }

        alignas (16) float e[4], s[4], pk[4];
        _mm_store_ps (e, dcEntrada);
        _mm_store_ps (s, dcSalida);
        _mm_store_ps (pk, pico);
        for (int j = 0; j < 2; ++j)
        {
            dcEntradaCanales[j] = e[j];
            dcSalidaCanales[j] = s[j];
        }
        picoSalida = std::max (pk[0], pk[1]);
    }
#endif

    // N channels (1 or 2) of one block. The DC blocker's recursion (a product and a sum
    // per sample) is what bounds this loop, so two channels side by side cost about what
    // one does. Every state lives in locals: through references or members it would
    // travel through memory on every sample.
    template <int N, bool techo, bool conPuente, class Ganancias>
    void terminar (float* const* muestrasCanales, const float* const* retrasadoCanales,
                   float* dcEntradaCanales, float* dcSalidaCanales, int n, const Ganancias& g, float r,
                   float& picoSalida) noexcept
    {
       #if BRASKO_MEZCLADOR_SSE2
        if constexpr (N == 2)
        {
            terminarDos<techo, conPuente> (muestrasCanales, retrasadoCanales, dcEntradaCanales, dcSalidaCanales,
                                           n, g, r, picoSalida);
            return;
        }
       #endif

        float* muestras[static_cast<size_t> (N)];
        const float* retrasado[static_cast<size_t> (N)];
        float dcEntrada[static_cast<size_t> (N)], dcSalida[static_cast<size_t> (N)];

        for (int j = 0; j < N; ++j)
        {
            muestras[j] = muestrasCanales[j];
            retrasado[j] = retrasadoCanales[j];
            dcEntrada[j] = dcEntradaCanales[j];
            dcSalida[j] = dcSalidaCanales[j];
        }

        float ps = picoSalida;

        for (int i = 0; i < n; ++i)
        {
            const float m = g.mezcla (i), o = g.salida (i), k = g.compensacion (i);

            for (int j = 0; j < N; ++j)
            {
                const float d = retrasado[j][i];
                float q = terminarMuestra<techo> (muestras[j][i], d, m, o, k, r, dcEntrada[j], dcSalida[j]);

                if constexpr (conPuente)
                    q = puentear (q, d, g.puente (i));

                // A largest magnitude does not depend on the order it is taken in.
                ps = std::max (ps, std::abs (q));
                muestras[j][i] = q;
            }
        }

        for (int j = 0; j < N; ++j)
        {
            dcEntradaCanales[j] = dcEntrada[j];
            dcSalidaCanales[j] = dcSalida[j];
        }

        picoSalida = ps;
    }
}

void Mezclador::preparar (double frecuencia, int canales, int maxMuestras, int latenciaNueva)
{
    for (auto* valor : { &mezclaSuavizada, &salidaSuavizada, &puenteSuavizado })
        valor->preparar (frecuencia, rampas::segundosParametros);

    compensacionSuavizada.preparar (frecuencia, rampas::segundosCompensacion);
    compensacionSuavizada.fijar (1.0f);

    latencia = std::max (0, latenciaNueva);
    canalesSecos = std::max (0, canales);
    anchoSeco = latencia + std::max (1, maxMuestras);
    seco.assign ((size_t) canalesSecos * (size_t) anchoSeco, 0.0f);

    for (auto* rampa : { &rampaMezcla, &rampaSalida, &rampaCompensacion, &rampaPuente })
        rampa->assign ((size_t) std::max (1, maxMuestras), 0.0f);

    dcEntradaAnterior.assign ((size_t) canalesSecos, 0.0f);
    dcSalidaAnterior.assign ((size_t) canalesSecos, 0.0f);
    coeficienteDc = (float) std::exp (-2.0 * juce::MathConstants<double>::pi * 8.0 / frecuencia);
}

void Mezclador::fijarMezcla (float mezcla) noexcept        { mezclaSuavizada.fijarObjetivo (mezcla); }
void Mezclador::fijarSalida (float ganancia) noexcept      { salidaSuavizada.fijarObjetivo (ganancia); }
void Mezclador::fijarCompensacion (float ganancia) noexcept { compensacionSuavizada.fijarObjetivo (ganancia); }
void Mezclador::fijarPuenteado (bool puenteado) noexcept   { puenteSuavizado.fijarObjetivo (puenteado ? 1.0f : 0.0f); }

bool Mezclador::rampasEnMarcha() const noexcept
{
    return mezclaSuavizada.enMarcha() || salidaSuavizada.enMarcha() || compensacionSuavizada.enMarcha()
        || puenteSuavizado.enMarcha();
}

bool Mezclador::enReposo() const noexcept
{
    for (int ch = 0; ch < canalesSecos; ++ch)
        if (! reposo::enCero (seco.data() + (size_t) ch * (size_t) anchoSeco, (size_t) latencia))
            return false;

    return reposo::enCero (dcEntradaAnterior.data(), dcEntradaAnterior.size())
        && reposo::enCero (dcSalidaAnterior.data(), dcSalidaAnterior.size());
}

const float* Mezclador::getSeco (int canal) const noexcept
{
    return seco.data() + (size_t) canal * (size_t) anchoSeco + (size_t) latencia;
}

bool Mezclador::guardarSeco (float* const* entrada, int canales, int n) noexcept
{
    jassert (n <= anchoSeco - latencia);
    canales = std::min (canales, canalesSecos);
    std::int32_t mayorMagnitud = 0;
    int hastaExcesivo = 0;

    for (int ch = 0; ch < canales; ++ch)
    {
        float* destino = lineaSeca (ch) + latencia;

        // Tested on the bits (an all-ones exponent is what non-finite means): integer
        // masks vectorise on plain x86-64, and the block is written back only in the
        // rare case it held something to clear. The input meter's peak is taken here
        // too, on the same bits: for finite floats the magnitude's bits, read as an
        // integer, order like the magnitudes.
        float* muestras = entrada[ch];
        std::uint32_t hallados = 0;
        std::int32_t ultimoExcesivo = 0;

        for (int i = 0; i < n; ++i)
        {
            std::uint32_t bits;
            std::memcpy (&bits, muestras + i, sizeof (bits));
            const std::uint32_t magnitud = bits & 0x7fffffffu;
            const std::uint32_t noFinito = magnitud >= 0x7f800000u ? 0xffffffffu : 0u;
            const bool excesivo = magnitud > bitsCotaEntrada && magnitud < 0x7f800000u;
            ultimoExcesivo = std::max (ultimoExcesivo, excesivo ? static_cast<std::int32_t> (i + 1) : 0);
            hallados |= noFinito;
            bits &= ~noFinito;
            mayorMagnitud = std::max (mayorMagnitud, static_cast<std::int32_t> (bits & 0x7fffffffu));
            std::memcpy (destino + i, &bits, sizeof (bits));
        }

        hastaExcesivo = std::max (hastaExcesivo, static_cast<int> (ultimoExcesivo));

        if (hallados != 0)
            std::copy (destino, destino + n, muestras);
    }

    if (hastaExcesivo > 0)
        mayorMagnitud = silenciarHasta (entrada, canales, n, hastaExcesivo);

    // A subnormal largest magnitude reads as 0, as the float comparison takes it with
    // denormals flushed.
    picoSeco = 0.0f;
    if (mayorMagnitud >= 0x00800000)
        std::memcpy (&picoSeco, &mayorMagnitud, sizeof (picoSeco));

    return hastaExcesivo > 0;
}

// A sample past the bound is the sign of a fault upstream (an unstable filter blowing
// up): nothing before it in the block is worth keeping, and what the chain holds from
// earlier blocks may be anywhere up to the bound. The block up to that sample becomes
// silence in every channel, and the history starts again as a fresh preparation leaves
// it: from the next sample on, the output is what it would be had silence come in
// instead. The parameter ramps carry on. Returns the bits of the largest magnitude left.
std::int32_t Mezclador::silenciarHasta (float* const* entrada, int canales, int n, int hasta) noexcept
{
    std::fill (dcEntradaAnterior.begin(), dcEntradaAnterior.end(), 0.0f);
    std::fill (dcSalidaAnterior.begin(), dcSalidaAnterior.end(), 0.0f);
    compensacionSuavizada.fijar (1.0f);

    float mayor = 0.0f;

    for (int ch = 0; ch < canalesSecos; ++ch)
    {
        float* linea = lineaSeca (ch);

        if (ch >= canales)
        {
            std::fill (linea, linea + anchoSeco, 0.0f);
            continue;
        }

        std::fill (linea, linea + latencia + hasta, 0.0f);
        float* muestras = entrada[ch];
        std::fill (muestras, muestras + hasta, 0.0f);

        for (int i = hasta; i < n; ++i)
            mayor = std::max (mayor, std::abs (muestras[i]));
    }

    std::int32_t bits;
    std::memcpy (&bits, &mayor, sizeof (bits));
    return bits;
}

void Mezclador::mezclar (float* const* humedo, int canales, int n, bool techo, float& picoEntrada,
                         float& picoSalida) noexcept
{
    canales = std::min (canales, canalesSecos);
    picoEntrada = picoSeco;
    picoSalida = 0.0f;

    if (rampasEnMarcha())
        mezclarConRampas (humedo, canales, n, techo, picoSalida);
    else
        mezclarEstable (humedo, canales, n, techo, picoSalida);

    avanzarSeco (n, canales);
}

// No ramp under way: constant gains, and the bypass blend only while it has a share.
void Mezclador::mezclarEstable (float* const* humedo, int canales, int n, bool techo, float& picoSalida) noexcept
{
    const GananciasFijas g { mezclaSuavizada.getObjetivo(), salidaSuavizada.getObjetivo(),
                             compensacionSuavizada.getObjetivo(), puenteSuavizado.getObjetivo() };
    terminarCanales (humedo, canales, n, g, g.p > 0.0f, techo, picoSalida);
}

// Ramps advance once per host-rate sample, shared by all channels: taken for the whole
// block first, so the channels can then run side by side.
void Mezclador::mezclarConRampas (float* const* humedo, int canales, int n, bool techo, float& picoSalida) noexcept
{
    jassert (n <= (int) rampaMezcla.size());

    // Stepped on local copies, the four ramps stay in registers: stepped in place, each
    // step is a store and a reload of a member that the float stores might alias.
    auto mezcla = mezclaSuavizada;
    auto salida = salidaSuavizada;
    auto compensacion = compensacionSuavizada;
    auto puente = puenteSuavizado;

    for (int i = 0; i < n; ++i)
    {
        rampaMezcla[(size_t) i] = mezcla.siguiente();
        rampaSalida[(size_t) i] = salida.siguiente();
        rampaCompensacion[(size_t) i] = compensacion.siguiente();
        rampaPuente[(size_t) i] = puente.siguiente();
    }

    mezclaSuavizada = mezcla;
    salidaSuavizada = salida;
    compensacionSuavizada = compensacion;
    puenteSuavizado = puente;

    const GananciasEnRampa g { rampaMezcla.data(), rampaSalida.data(), rampaCompensacion.data(), rampaPuente.data() };
    terminarCanales (humedo, canales, n, g, true, techo, picoSalida);
}

// Channels two at a time side by side (their recursions overlap), an odd last one alone.
// The ceiling and the bypass blend hold for the whole block: each combination runs a loop
// of its own, with no test per sample.
template <class Ganancias>
void Mezclador::terminarCanales (float* const* muestras, int canales, int n, const Ganancias& g, bool conPuente,
                                 bool techo, float& picoSalida) noexcept
{
    auto correr = [&] (auto techoFijo, auto puenteFijo)
    {
        constexpr bool conTecho = decltype (techoFijo)::value, mezclarPuente = decltype (puenteFijo)::value;

        int ch = 0;
        for (; ch + 1 < canales; ch += 2)
        {
            const float* retrasado[] = { lineaSeca (ch), lineaSeca (ch + 1) };
            terminar<2, conTecho, mezclarPuente> (muestras + ch, retrasado, dcEntradaAnterior.data() + ch,
                                                  dcSalidaAnterior.data() + ch, n, g, coeficienteDc, picoSalida);
        }

        if (ch < canales)
        {
            const float* retrasado[] = { lineaSeca (ch) };
            terminar<1, conTecho, mezclarPuente> (muestras + ch, retrasado, dcEntradaAnterior.data() + ch,
                                                  dcSalidaAnterior.data() + ch, n, g, coeficienteDc, picoSalida);
        }
    };

    constexpr std::true_type si;
    constexpr std::false_type no;

    if (techo)
        conPuente ? correr (si, si) : correr (si, no);
    else
        conPuente ? correr (no, si) : correr (no, no);
}

// After a block of n samples its last latencia inputs become each channel's history. A
// channel the block left out had no input: its history turns by n samples instead (the
// oldest n % latencia go to the back), so a channel that comes back gives exactly the
// samples earlier releases gave it.
void Mezclador::avanzarSeco (int n, int canales) noexcept
{
    if (latencia <= 0 || n <= 0)
        return;

    for (int ch = 0; ch < canalesSecos; ++ch)
    {
        float* linea = lineaSeca (ch);

        if (ch < canales)
            std::memmove (linea, linea + n, sizeof (float) * (size_t) latencia);
        else
            std::rotate (linea, linea + n % latencia, linea + latencia);
    }
}
