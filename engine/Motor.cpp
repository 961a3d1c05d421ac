// The audio engine: preparation and the per-block road of the signal.
#include "engine/Motor.h"

#include "engine/Reposo.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
    constexpr float gananciaMinima = 0.05f;
    constexpr float gananciaMaxima = 4.0f;
    constexpr float umbralSilencio = 0.00001f;
    constexpr float caidaMedidores = 0.85f;

    float decibelios (float db) noexcept       { return juce::Decibels::decibelsToGain (db); }
    float fraccion (float porCiento) noexcept  { return porCiento / 100.0f; }

    // BRASKO_SKIP_SILENCE=0 (or "off") turns the skipping of silent blocks off.
    bool saltosPorElEntorno() noexcept
    {
        const char* valor = std::getenv ("BRASKO_SKIP_SILENCE");
        return valor == nullptr || ! (std::strcmp (valor, "0") == 0 || std::strcmp (valor, "off") == 0);
    }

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
    punterosTramo.assign ((size_t) canales, nullptr);
    latencia = juce::roundToInt (sobremuestreador.getLatencia());

    for (auto* valor : { &driveSuavizado, &caracterSuavizado })
        valor->preparar (frecuencia, rampas::segundosParametros);

    mezclador.preparar (frecuencia, canales, maxMuestras, latencia);
    saltosPermitidos = saltosPorElEntorno();
    reposoAlcanzado = false;
    muestrasPreparadas = maxMuestras;
    canalesPreparados = canales;
    preparado = true;
}

void Motor::procesar (float* const* muestras, int canales, int n, const AjustesMotor& ajustes,
                      bool puenteado, LecturasMotor& lecturas) noexcept
{
    juce::ScopedNoDenormals sinDenormales;
    mezclador.fijarPuenteado (puenteado);

    if (! preparado)
    {
        for (int ch = 0; ch < canales; ++ch)
            std::fill (muestras[ch], muestras[ch] + n, 0.0f);
        return;
    }

    if (n <= muestrasPreparadas)
    {
        procesarTramo (muestras, canales, n, ajustes, lecturas);
        return;
    }

    canales = std::min (canales, canalesPreparados);

    for (int inicio = 0; inicio < n; inicio += muestrasPreparadas)
    {
        for (int ch = 0; ch < canales; ++ch)
            punterosTramo[(size_t) ch] = muestras[ch] + inicio;

        procesarTramo (punterosTramo.data(), canales, std::min (muestrasPreparadas, n - inicio), ajustes, lecturas);
    }
}

void Motor::procesarTramo (float* const* muestras, int canales, int n, const AjustesMotor& ajustes,
                           LecturasMotor& lecturas) noexcept
{
    canales = std::min (canales, canalesPreparados);
    fijarObjetivos (ajustes);

    if (n == 0 || canales <= 0)
    {
        fijarObjetivoCompensacion (ajustes.compensar, 0.0f, 0.0f);
        publicar (lecturas, ajustes.compensar, 0.0f, 0.0f);
        return;
    }

    const bool entradaEnCero = reposo::canalesEnCero (muestras, canales, n);

    if (entradaEnCero && reposoAlcanzado && saltarEnReposo (canales, ajustes, lecturas))
        return;

    // Non-finite samples are cleared while the dry copy is taken; after a sample beyond
    // the bound the whole chain starts again from silence.
    if (mezclador.guardarSeco (muestras, canales, n))
        sobremuestreador.reiniciar();

    // Channel 0's input and output levels: both sums of squares are taken inside the
    // fractional delay, whose recursion leaves room for them (the same products and
    // sums, in the same order, as getRMSLevel on each buffer).
    Sobremuestreador::SumasCuadrados sumas;
    sumas.otra = mezclador.getSeco (0);

    auto* const* alto = sobremuestreador.subir (muestras, canales, n);
    saturarSobremuestreado (alto, canales, n);
    sobremuestreador.bajar (muestras, canales, n, &sumas);

    fijarObjetivoCompensacion (ajustes.compensar, rmsDeSuma (sumas.deOtra, n), rmsDeSuma (sumas.salida, n));

    float picoEntrada = 0.0f, picoSalida = 0.0f;
    mezclador.mezclar (muestras, canales, n, ajustes.techo, picoEntrada, picoSalida);
    publicar (lecturas, ajustes.compensar, picoEntrada, picoSalida);

    // Checked after a silent block only: music never pays for the look at the state.
    reposoAlcanzado = entradaEnCero && estadoEnReposo();
}

// A block of +0 input at rest: its output is already +0 in place, every state stays
// as it is, and only what the block would have changed outside the chain changes: the
// compensation target (back to 1 with compensation off) and the decaying readings. A
// ramp that starts, or runs, moves values the next samples use: the block is computed.
bool Motor::saltarEnReposo (int canales, const AjustesMotor& ajustes, LecturasMotor& lecturas) noexcept
{
    // The target a computed block would set: with the input +0 the measured ratio never
    // applies, so only compensation off moves it, to 1, whether set here or after the
    // filters.
    fijarObjetivoCompensacion (ajustes.compensar, 0.0f, 0.0f);

    if (! saltosPermitidos || canales < canalesPreparados || driveSuavizado.enMarcha() || caracterSuavizado.enMarcha()
        || mezclador.rampasEnMarcha())
        return false;

    publicar (lecturas, ajustes.compensar, 0.0f, 0.0f);
    return true;
}

// Every state +0 and no ramp left to run (with the ramps done, drive and character are
// constants, and the curve gives +0 for an input of +0 at every character: a block that
// ended at rest shows it in the shaped signal's history).
bool Motor::estadoEnReposo() const noexcept
{
    return ! driveSuavizado.enMarcha() && ! caracterSuavizado.enMarcha() && ! mezclador.rampasEnMarcha()
        && sobremuestreador.enReposo() && mezclador.enReposo();
}

// A host can send NaN as a parameter value (the parameters' range lets it through); one
// NaN in the filters or the DC blocker would stay there for good. It is ignored and the
// last target stays.
void Motor::fijarObjetivos (const AjustesMotor& ajustes) noexcept
{
    if (std::isfinite (ajustes.driveDb))  driveSuavizado.fijarObjetivo (driveLineal (ajustes.driveDb, decibelios));
    if (std::isfinite (ajustes.caracter)) caracterSuavizado.fijarObjetivo (fraccion (ajustes.caracter));
    if (std::isfinite (ajustes.mezcla))   mezclador.fijarMezcla (fraccion (ajustes.mezcla));
    if (std::isfinite (ajustes.salidaDb)) mezclador.fijarSalida (salidaLineal (ajustes.salidaDb, decibelios));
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
    if (! driveSuavizado.enMarcha() && ! caracterSuavizado.enMarcha())
    {
        for (int ch = 0; ch < canales; ++ch)
            saturacion.saturarBloque (alto[ch], Sobremuestreador::factor * n,
                                      driveSuavizado.getObjetivo(), caracterSuavizado.getObjetivo());
        return;
    }

    for (int i = 0; i < n; ++i)
    {
        driveRampa[(size_t) i] = driveSuavizado.siguiente();
        caracterRampa[(size_t) i] = caracterSuavizado.siguiente();
    }

    for (int ch = 0; ch < canales; ++ch)
        saturacion.saturarBloqueRampa (alto[ch], n, driveRampa.data(), caracterRampa.data());
}

void Motor::publicar (LecturasMotor& lecturas, bool compensar, float picoEntrada, float picoSalida) const noexcept
{
    lecturas.nivelEntrada = std::max (caidaMedidores * lecturas.nivelEntrada, picoEntrada);
    lecturas.nivelSalida = std::max (caidaMedidores * lecturas.nivelSalida, picoSalida);
    auto aDecibelios = [] (float g) { return juce::Decibels::gainToDecibels (g, -100.0f); };
    lecturas.compensacionDb = compensar ? compensacionEnDb (mezclador.getCompensacion(), aDecibelios) : 0.0f;
}
