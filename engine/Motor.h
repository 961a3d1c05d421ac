#pragma once

#include "engine/Mezclador.h"
#include "engine/Rampas.h"
#include "engine/SaturacionVectorial.h"
#include "engine/Sobremuestreador.h"

#include <cstring>
#include <vector>

// The six parameter values for one block, in the parameters' own units. A value that is
// not finite (a host may automate NaN) leaves its target where it was.
struct AjustesMotor
{
    float driveDb = 12.0f;
    float caracter = 55.0f;     // percent
    float mezcla = 100.0f;      // percent
    float salidaDb = 0.0f;
    bool compensar = true;
    bool techo = true;
};

// The readings the window shows: decaying input and output peaks (linear, 1 = full
// scale) and the compensation gain in dB (0 while compensation is off). The engine
// decays the levels it is given, so they carry over from block to block.
struct LecturasMotor
{
    float nivelEntrada = 0.0f;
    float nivelSalida = 0.0f;
    float compensacionDb = 0.0f;
};

// The audio engine: drive and the morphing curve at four times the host rate between
// linear-phase filters, then the aligned dry blend, loudness compensation, DC blocker,
// output level and ceiling. Nothing here allocates once prepared.
class Motor
{
public:
    // Allocates and clears all state for up to maxMuestras host samples per call;
    // never on the audio thread. The level readings are not the engine's: they carry on.
    void preparar (double frecuencia, int maxMuestras, int canales);

    // In host samples: 61 once prepared, 0 before.
    int getLatencia() const noexcept { return latencia; }

    // At rest: the input has been +0 long enough for every filter, the dry delay, the
    // all-pass, the DC blocker and every ramp to settle to a fixed point where the output
    // is +0 and no state changes from one sample to the next. Blocks of +0 input are then
    // not computed but their output written as +0 and the readings decayed as processing
    // would have; the first other input sample, or a parameter change that starts a ramp,
    // resumes the computation from the same state. The output is the same, sample for
    // sample, as with the skipping off.
    bool enReposo() const noexcept { return reposoAlcanzado; }

    // Skipping on (the default) or off; the rest is still detected with it off. The
    // environment variable BRASKO_SKIP_SILENCE=0, read at preparation, turns it off in a
    // built plug-in, so that tests can render both ways.
    void permitirSaltos (bool permitir) noexcept { saltosPermitidos = permitir; }
    bool saltosActivos() const noexcept { return saltosPermitidos; }

    // Processes canales channels of n samples in place, muestras[ch] pointing to channel
    // ch's first sample. Channels past those prepared pass through untouched; blocks
    // longer than prepared are processed in slices, as if the host had sent them one by
    // one. Before the first preparation the output is silence.
    void procesar (float* const* muestras, int canales, int n, const AjustesMotor& ajustes,
                   bool puenteado, LecturasMotor& lecturas) noexcept;

private:
    void procesarTramo (float* const* muestras, int canales, int n, const AjustesMotor&, LecturasMotor&) noexcept;
    void fijarObjetivos (const AjustesMotor&) noexcept;
    void fijarObjetivoCompensacion (bool compensar, float rmsEntrada, float rmsHumedo) noexcept;
    void saturarSobremuestreado (float* const* alto, int canales, int n) noexcept;
    void publicar (LecturasMotor&, bool compensar, float picoEntrada, float picoSalida) const noexcept;
    bool saltarEnReposo (int canales, const AjustesMotor&, LecturasMotor&) noexcept;
    bool estadoEnReposo() const noexcept;

    // The 4x oversampler: the framework's half-band FIR design and latency, computed
    // block-wise with vector instructions (engine/Sobremuestreador.h).
    Sobremuestreador sobremuestreador;
    SaturacionVectorial saturacion;
    Mezclador mezclador;

    Rampa driveSuavizado;
    Rampa caracterSuavizado;
    std::vector<float> driveRampa, caracterRampa;

    // One slice's channel pointers, for blocks longer than prepared.
    std::vector<float*> punterosTramo;

    // The last conversion of each kind, kept: a block of a few samples would otherwise
    // spend as long on a power or a logarithm as on its audio. The same call on the same
    // value (the same bits) gives the same float.
    struct Conversion
    {
        float desde = 0.0f, hasta = 0.0f;
        bool hecha = false;

        template <class Funcion>
        float operator() (float valor, Funcion&& convertir) noexcept
        {
            if (! hecha || std::memcmp (&valor, &desde, sizeof (valor)) != 0)
            {
                desde = valor;
                hasta = convertir (valor);
                hecha = true;
            }

            return hasta;
        }
    };

    Conversion driveLineal, salidaLineal;
    mutable Conversion compensacionEnDb;

    bool reposoAlcanzado = false;
    bool saltosPermitidos = true;

    int muestrasPreparadas = 0;
    int canalesPreparados = 0;
    int latencia = 0;
    bool preparado = false;
};
