// The audio engine: preparation and the per-block road of the signal.
#include "engine/Motor.h"
#include "engine/Rampas.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float gananciaMinima = 0.05f;
    constexpr float gananciaMaxima = 4.0f;
    constexpr float umbralSilencio = 0.00001f;
    constexpr float caidaMedidores = 0.85f;

    float decibelios (float db) noexcept       { return juce::Decibels::decibelsToGain (db); }
    float fraccion (float porCiento) noexcept  { return porCiento / 100.0f; }

    // What the framework's getRMSLevel makes of a sum of squares of n samples.
    float rmsDeSuma (double suma, int n) noexcept { return static_cast<float> (std::sqrt (suma / n)); }
}

void Motor::preparar (double frecuencia, int maxMuestras, int canales)
{
    maxMuestras = std::max (1, maxMuestras);
    canales = std::max (1, canales);

    sobremuestreador.preparar (canales, maxMuestras);
    saturacion = SaturacionVectorial (sobremuestreador.getRuta());
    driveRampa.assign ((size_t) maxMuestras, 0.0f);
    caracterRampa.assign ((size_t) maxMuestras, 0.0f);
    latencia = juce::roundToInt (sobremuestreador.getLatencia());

    for (auto* valor : { &driveSuavizado, &caracterSuavizado })
        rampas::preparar (*valor, frecuencia, rampas::segundosParametros);

    mezclador.preparar (frecuencia, canales, maxMuestras, latencia);
    muestrasPreparadas = maxMuestras;
    canalesPreparados = canales;
    preparado = true;
}

void Motor::procesar (juce::AudioBuffer<float>& buffer, int canales, const AjustesMotor& ajustes,
                      bool puenteado, LecturasMotor& lecturas) noexcept
{
    juce::ScopedNoDenormals sinDenormales;
    mezclador.fijarPuenteado (puenteado);

    if (! preparado)
    {
        buffer.clear();
        return;
    }

    const int n = buffer.getNumSamples();

    if (n <= muestrasPreparadas)
    {
        procesarTramo (buffer, canales, ajustes, lecturas);
        return;
    }

    for (int inicio = 0; inicio < n; inicio += muestrasPreparadas)
    {
        juce::AudioBuffer<float> tramo (buffer.getArrayOfWritePointers(), buffer.getNumChannels(),
                                        inicio, std::min (muestrasPreparadas, n - inicio));
        procesarTramo (tramo, canales, ajustes, lecturas);
    }
}

void Motor::procesarTramo (juce::AudioBuffer<float>& buffer, int canales, const AjustesMotor& ajustes,
                           LecturasMotor& lecturas) noexcept
{
    const int n = buffer.getNumSamples();
    canales = std::min ({ canales, buffer.getNumChannels(), canalesPreparados });
    fijarObjetivos (ajustes);

    if (n == 0 || canales <= 0)
    {
        fijarObjetivoCompensacion (ajustes.compensar, 0.0f, 0.0f);
        publicar (lecturas, ajustes.compensar, 0.0f, 0.0f);
        return;
    }

    // Non-finite samples are cleared while the dry copy is taken; after a sample beyond
    // the bound the whole chain starts again from silence.
    if (mezclador.guardarSeco (buffer, canales))
        sobremuestreador.reiniciar();

    // Channel 0's input and output levels: both sums of squares are taken inside the
    // fractional delay, whose recursion leaves room for them (the same products and
    // sums, in the same order, as getRMSLevel on each buffer).
    Sobremuestreador::SumasCuadrados sumas;
    sumas.otra = mezclador.getSeco (0);

    auto* const* alto = sobremuestreador.subir (buffer.getArrayOfReadPointers(), canales, n);
    saturarSobremuestreado (alto, canales, n);
    sobremuestreador.bajar (buffer.getArrayOfWritePointers(), canales, n, &sumas);

    fijarObjetivoCompensacion (ajustes.compensar, rmsDeSuma (sumas.deOtra, n), rmsDeSuma (sumas.salida, n));

    float picoEntrada = 0.0f, picoSalida = 0.0f;
    mezclador.mezclar (buffer, canales, ajustes.techo, picoEntrada, picoSalida);
    publicar (lecturas, ajustes.compensar, picoEntrada, picoSalida);
}

// A host can send NaN as a parameter value (the parameters' range lets it through); one
// NaN in the filters or the DC blocker would stay there for good. It is ignored and the
// last target stays.
void Motor::fijarObjetivos (const AjustesMotor& ajustes) noexcept
{
    if (std::isfinite (ajustes.driveDb))  rampas::fijarObjetivo (driveSuavizado, decibelios (ajustes.driveDb));
    if (std::isfinite (ajustes.caracter)) rampas::fijarObjetivo (caracterSuavizado, fraccion (ajustes.caracter));
    if (std::isfinite (ajustes.mezcla))   mezclador.fijarMezcla (fraccion (ajustes.mezcla));
    if (std::isfinite (ajustes.salidaDb)) mezclador.fijarSalida (decibelios (ajustes.salidaDb));
}

// Near-silent blocks (or a silent first channel) hold the gain reached instead of
// driving it to a limit.
void Motor::fijarObjetivoCompensacion (bool compensar, float rmsEntrada, float rmsHumedo) noexcept
{
    if (! compensar)
    {
        mezclador.fijarCompensacion (1.0f);
        return;
    }

    if (rmsHumedo > umbralSilencio && rmsEntrada > umbralSilencio)
    {
        const float razon = rmsEntrada / rmsHumedo;

        if (std::isfinite (razon))
            mezclador.fijarCompensacion (juce::jlimit (gananciaMinima, gananciaMaxima, razon));
    }
}

// Drive and character advance once per host-rate sample and serve its four
// oversampled neighbours. Once both ramps are done the curve's half is chosen once
// for the whole block.
void Motor::saturarSobremuestreado (float* const* alto, int canales, int n) noexcept
{
    if (! driveSuavizado.isSmoothing() && ! caracterSuavizado.isSmoothing())
    {
        for (int ch = 0; ch < canales; ++ch)
            saturacion.saturarBloque (alto[ch], Sobremuestreador::factor * n,
                                      driveSuavizado.getTargetValue(), caracterSuavizado.getTargetValue());
        return;
    }

    for (int i = 0; i < n; ++i)
    {
        driveRampa[(size_t) i] = driveSuavizado.getNextValue();
        caracterRampa[(size_t) i] = caracterSuavizado.getNextValue();
    }

    for (int ch = 0; ch < canales; ++ch)
        saturacion.saturarBloqueRampa (alto[ch], n, driveRampa.data(), caracterRampa.data());
}

void Motor::publicar (LecturasMotor& lecturas, bool compensar, float picoEntrada, float picoSalida) const noexcept
{
    lecturas.nivelEntrada = std::max (caidaMedidores * lecturas.nivelEntrada, picoEntrada);
    lecturas.nivelSalida = std::max (caidaMedidores * lecturas.nivelSalida, picoSalida);
    lecturas.compensacionDb = compensar ? juce::Decibels::gainToDecibels (mezclador.getCompensacion(), -100.0f) : 0.0f;
}
