#include "engine/Mezclador.h"
#include "engine/Rampas.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Bypass crossfade: p = 1 gives exactly the delayed dry sample.
    inline float puentear (float q, float d, float p) noexcept
    {
        return (1.0f - p) * q + p * d;
    }

    // One output sample: linear blend with the compensation on the wet term only,
    // DC blocker, output level, optional ceiling.
    inline float terminarMuestra (float humedo, float seco, float m, float o, float k, float r,
                                  float& dcEntrada, float& dcSalida, bool techo) noexcept
    {
        const float y = (m * humedo) * k + (1.0f - m) * seco;
        const float z = r * dcSalida + (y - dcEntrada);
        dcEntrada = y;
        dcSalida = z;

        const float q = z * o;
        return techo ? juce::jlimit (-1.0f, 1.0f, q) : q;
    }
}

struct Mezclador::Parciales
{
    float picoEntrada = 0.0f, picoSalida = 0.0f;

    void anotar (float entrada, float salida) noexcept
    {
        picoEntrada = std::max (picoEntrada, std::abs (entrada));
        picoSalida = std::max (picoSalida, std::abs (salida));
    }
};

void Mezclador::preparar (double frecuencia, int canales, int maxMuestras, int latenciaNueva)
{
    for (auto* valor : { &mezclaSuavizada, &salidaSuavizada, &puenteSuavizado })
        rampas::preparar (*valor, frecuencia, rampas::segundosParametros);

    compensacionSuavizada.reset (frecuencia, rampas::segundosCompensacion);
    compensacionSuavizada.setCurrentAndTargetValue (1.0f);

    bufferSeco.setSize (canales, maxMuestras);
    latencia = latenciaNueva;
    retardoSeco.assign ((size_t) canales, std::vector<float> ((size_t) std::max (1, latencia), 0.0f));
    posRetardoSeco = 0;

    dcEntradaAnterior.assign ((size_t) canales, 0.0f);
    dcSalidaAnterior.assign ((size_t) canales, 0.0f);
    coeficienteDc = (float) std::exp (-2.0 * juce::MathConstants<double>::pi * 8.0 / frecuencia);
}

void Mezclador::fijarMezcla (float mezcla) noexcept        { rampas::fijarObjetivo (mezclaSuavizada, mezcla); }
void Mezclador::fijarSalida (float ganancia) noexcept      { rampas::fijarObjetivo (salidaSuavizada, ganancia); }
void Mezclador::fijarCompensacion (float ganancia) noexcept { rampas::fijarObjetivo (compensacionSuavizada, ganancia); }
void Mezclador::fijarPuenteado (bool puenteado) noexcept   { rampas::fijarObjetivo (puenteSuavizado, puenteado ? 1.0f : 0.0f); }

void Mezclador::guardarSeco (const juce::AudioBuffer<float>& entrada, int canales) noexcept
{
    const int n = entrada.getNumSamples();
    bufferSeco.setSize (canales, n, false, false, true);

    for (int ch = 0; ch < canales; ++ch)
        bufferSeco.copyFrom (ch, 0, entrada, ch, 0, n);
}

void Mezclador::mezclar (juce::AudioBuffer<float>& humedo, int canales, bool techo,
                         float& picoEntrada, float& picoSalida) noexcept
{
    Parciales picos;
    canales = std::min (canales, (int) retardoSeco.size());

    if (mezclaSuavizada.isSmoothing() || salidaSuavizada.isSmoothing() || compensacionSuavizada.isSmoothing()
        || puenteSuavizado.isSmoothing())
        mezclarConRampas (humedo, canales, techo, picos);
    else
        mezclarEstable (humedo, canales, techo, picos);

    picoEntrada = picos.picoEntrada;
    picoSalida = picos.picoSalida;
}

// Takes the sample stored latencia samples ago and keeps the new one in its place.
float Mezclador::retrasar (int canal, int pos, float entrada) noexcept
{
    if (latencia <= 0)
        return entrada;

    auto& linea = retardoSeco[(size_t) canal];
    const float salida = linea[(size_t) pos];
    linea[(size_t) pos] = entrada;
    return salida;
}

// No ramp under way: each channel runs on its own with constant gains.
void Mezclador::mezclarEstable (juce::AudioBuffer<float>& humedo, int canales, bool techo, Parciales& picos) noexcept
{
    const int n = humedo.getNumSamples();
    const float m = mezclaSuavizada.getTargetValue();
    const float o = salidaSuavizada.getTargetValue();
    const float k = compensacionSuavizada.getTargetValue();
    const float p = puenteSuavizado.getTargetValue();
    const float r = coeficienteDc;

    for (int ch = 0; ch < canales; ++ch)
    {
        auto* muestras = humedo.getWritePointer (ch);
        const auto* seco = bufferSeco.getReadPointer (ch);
        float dcEntrada = dcEntradaAnterior[(size_t) ch], dcSalida = dcSalidaAnterior[(size_t) ch];
        int pos = posRetardoSeco;

        for (int i = 0; i < n; ++i)
        {
            const float d = retrasar (ch, pos, seco[i]);
            if (latencia > 0 && ++pos == latencia)
                pos = 0;

            float q = terminarMuestra (muestras[i], d, m, o, k, r, dcEntrada, dcSalida, techo);
            if (p > 0.0f)
                q = puentear (q, d, p);

            picos.anotar (seco[i], q);
            muestras[i] = q;
        }

        dcEntradaAnterior[(size_t) ch] = dcEntrada;
        dcSalidaAnterior[(size_t) ch] = dcSalida;
    }

    if (latencia > 0)
        posRetardoSeco = (posRetardoSeco + n) % latencia;
}

// Ramps advance once per host-rate sample, shared by all channels.
void Mezclador::mezclarConRampas (juce::AudioBuffer<float>& humedo, int canales, bool techo, Parciales& picos) noexcept
{
    const int n = humedo.getNumSamples();
    const float r = coeficienteDc;
    auto* const* muestras = humedo.getArrayOfWritePointers();
    auto* const* seco = bufferSeco.getArrayOfReadPointers();

    for (int i = 0; i < n; ++i)
    {
        const float m = mezclaSuavizada.getNextValue();
        const float o = salidaSuavizada.getNextValue();
        const float k = compensacionSuavizada.getNextValue();
        const float p = puenteSuavizado.getNextValue();

        for (int ch = 0; ch < canales; ++ch)
        {
            const float d = retrasar (ch, posRetardoSeco, seco[ch][i]);
            const float q = puentear (terminarMuestra (muestras[ch][i], d, m, o, k, r, dcEntradaAnterior[(size_t) ch],
                                                       dcSalidaAnterior[(size_t) ch], techo),
                                      d, p);
            picos.anotar (seco[ch][i], q);
            muestras[ch][i] = q;
        }

        if (latencia > 0 && ++posRetardoSeco == latencia)
            posRetardoSeco = 0;
    }
}
