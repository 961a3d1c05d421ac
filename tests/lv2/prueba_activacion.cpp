// The LV2 library's life as hosts lead it: the sample rates it takes, an activate after a
// deactivate (a transport jump, an export), and a rate change, which LV2 hosts make with a
// new instance and the old one's state restored into it.
#include "AnfitrionLv2.h"

#include <gtest/gtest.h>

#include <limits>

using namespace anfitrion_lv2;

namespace
{
    std::vector<Opcion> opcionesA (double frecuenciaDeMuestreo)
    {
        auto opciones = bienFormadas (512);
        opciones.back() = opcion (LV2_PARAMETERS__sampleRate, LV2_ATOM__Float, (float) frecuenciaDeMuestreo);
        return opciones;
    }

    // A kick-like burst every 4000 frames over a low sine, loud enough to leave the
    // filters, the DC blocker and the compensation far from rest.
    std::vector<float> senal (uint32_t n, uint32_t desde, float amplitud)
    {
        std::vector<float> s (n);
        for (uint32_t i = 0; i < n; ++i)
        {
            const auto t = desde + i;
            const float golpe = (t % 4000) < 600 ? std::exp (-(float) (t % 4000) / 150.0f) : 0.0f;
            s[i] = amplitud * (0.6f * std::sin (0.011f * (float) t) + golpe);
        }
        return s;
    }

    // Runs `bloques` blocks of 512 of the signal from frame `desde`; returns both channels' output.
    std::vector<float> correrBloques (Instancia& instancia, uint32_t desde, int bloques, float amplitud)
    {
        std::vector<float> salida;
        for (int b = 0; b < bloques; ++b)
        {
            auto izq = senal (512, desde + 512 * (uint32_t) b, amplitud), der = izq;
            for (auto& x : der)
                x = -0.5f * x;
            instancia.correr (izq, der, 512);
            salida.insert (salida.end(), izq.begin(), izq.end());
            salida.insert (salida.end(), der.begin(), der.end());
        }
        return salida;
    }

    const LV2_State_Interface& estado()
    {
        const auto* interfaz = static_cast<const LV2_State_Interface*> (descriptor().extension_data (LV2_STATE__interface));
        if (interfaz == nullptr)
            throw std::runtime_error ("the library has no state interface");
        return *interfaz;
    }

    int primeraDiferencia (const std::vector<float>& a, const std::vector<float>& b)
    {
        const auto par = std::mismatch (a.begin(), a.end(), b.begin(), b.end());
        return par.first == a.end() ? -1 : (int) (par.first - a.begin());
    }
}

// Rates that are not a number, not positive or outside 8 kHz to 768 kHz give no instance,
// and the host's log says why; the ends of the range and the usual rates run.
TEST (Lv2Frecuencia, FueraDelRangoNoHayInstanciaYElRegistroDiceLaRazon)
{
    for (const double frecuenciaDeMuestreo : { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(),
                                               std::numeric_limits<double>::infinity(),
                                               -std::numeric_limits<double>::infinity(), 1.0e300, 1.0, 7999.0, 768001.0 })
    {
        SCOPED_TRACE ("rate " + std::to_string (frecuenciaDeMuestreo));
        registro().mensajes.clear();
        Instancia instancia (opcionesA (48000.0), {}, frecuenciaDeMuestreo);
        EXPECT_FALSE (instancia.valida());
        ASSERT_EQ (registro().mensajes.size(), 1u);
        EXPECT_NE (registro().mensajes[0].find ("sample rate"), std::string::npos) << registro().mensajes[0];
    }

    for (const double frecuenciaDeMuestreo : { 8000.0, 44100.0, 96000.0, 192000.0, 768000.0 })
    {
        SCOPED_TRACE ("rate " + std::to_string (frecuenciaDeMuestreo));
        Instancia instancia (opcionesA (frecuenciaDeMuestreo), {}, frecuenciaDeMuestreo);
        ASSERT_TRUE (instancia.valida());
        auto izq = seno (512, 100.0, 0.5f), der = izq;
        instancia.correr (izq, der, 512);
        EXPECT_TRUE (todoFinito (izq) && todoFinito (der));
    }

    // Without a log to write to, a refusal is still a refusal.
    Instancia sinRegistro (opcionesA (48000.0), { LV2_LOG__log }, std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE (sinRegistro.valida());
}

// After loud audio, a deactivate and an activate, the instance sounds exactly like a new
// one given the same settings: its history is gone and it fades in again.
TEST (Lv2Activacion, ReactivadaSuenaComoUnaNueva)
{
    Instancia usada (opcionesA (48000.0)), nueva (opcionesA (48000.0));
    ASSERT_TRUE (usada.valida() && nueva.valida());

    for (auto* instancia : { &usada, &nueva })
    {
        instancia->fijar ("drive", 21.0f);
        instancia->fijar ("mezcla", 70.0f);
    }

    correrBloques (usada, 0, 40, 2.0f);
    usada.reactivar();

    auto silencio = correrBloques (usada, 0, 1, 0.0f), silencioNueva = correrBloques (nueva, 0, 1, 0.0f);
    EXPECT_EQ (primeraDiferencia (silencio, silencioNueva), -1) << "the first block after reactivation still sounds";

    const auto despues = correrBloques (usada, 0, 30, 0.5f), referencia = correrBloques (nueva, 0, 30, 0.5f);
    EXPECT_EQ (primeraDiferencia (despues, referencia), -1);
}

// A rate change as hosts make it: mid-stream, a new instance at 96 kHz with the state of
// the one at 48 kHz restored into it, blocks of 512, default settings. It sounds like a
// new instance prepared at 96 kHz, sample for sample: both fade in over their first
// 30 ms, as any newly prepared processor does.
TEST (Lv2Frecuencia, UnCambioDeFrecuenciaSuenaComoUnaInstanciaNueva)
{
    Almacen almacen;
    {
        Instancia a48 (opcionesA (48000.0), {}, 48000.0);
        ASSERT_TRUE (a48.valida());
        correrBloques (a48, 0, 60, 0.8f);
        ASSERT_EQ (estado().save (a48.get(), Almacen::guardar, &almacen, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr),
                   LV2_STATE_SUCCESS);
    }

    Instancia a96 (opcionesA (96000.0), {}, 96000.0), nueva (opcionesA (96000.0), {}, 96000.0);
    ASSERT_TRUE (a96.valida() && nueva.valida());
    ASSERT_EQ (estado().restore (a96.get(), Almacen::leer, &almacen, 0, nullptr), LV2_STATE_SUCCESS);

    const auto tras = correrBloques (a96, 60 * 512, 40, 0.8f), referencia = correrBloques (nueva, 60 * 512, 40, 0.8f);
    EXPECT_EQ (primeraDiferencia (tras, referencia), -1);
}
