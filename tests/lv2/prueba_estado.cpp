// The LV2 library's state restore with a state string that is not ours.
#include "AnfitrionLv2.h"

#include <gtest/gtest.h>

#include <limits>

using namespace anfitrion_lv2;

// A state string whose length field is more than its digits carry (negative, larger than
// an int, or merely too long) is not one of ours: restoring it changes nothing and the
// instance carries on. The framework's reader trusts that field, and a negative one aborted
// the host's process (found by fuzzing).
TEST (Lv2Estado, UnTextoDeEstadoConLongitudImposibleNoCambiaNada)
{
    Instancia instancia (bienFormadas (512));
    ASSERT_TRUE (instancia.valida());
    instancia.fijar ("drive", 24.0f);
    instancia.fijar ("caracter", 80.0f);
    auto izq = seno (512, 100.0, 0.5f), der = izq;
    instancia.correr (izq, der, 512);

    const auto* estado = static_cast<const LV2_State_Interface*> (descriptor().extension_data (LV2_STATE__interface));
    ASSERT_NE (estado, nullptr);
    auto guardar = [&]
    {
        Almacen almacen;
        EXPECT_EQ (estado->save (instancia.get(), Almacen::guardar, &almacen, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE,
                                 nullptr), LV2_STATE_SUCCESS);
        return almacen.valores;
    };
    const auto antes = guardar();
    ASSERT_EQ (antes.size(), 1u);
    const auto& bueno = antes.begin()->second.bytes;
    const std::string digitos (std::find (bueno.begin(), bueno.end(), '.') + 1, std::find (bueno.begin(), bueno.end(), '\0'));

    for (const std::string longitud : { "-9", "-1", "4294967287", "99999999999999999999", "100000" })
    {
        const auto texto = longitud + "." + digitos;
        Almacen malo;
        malo.valores[mapa() (uriPlugin + ":StateString")] = { mapa() (LV2_ATOM__String),
                                                              std::vector<uint8_t> (texto.begin(), texto.end() + 1) };
        EXPECT_EQ (estado->restore (instancia.get(), Almacen::leer, &malo, 0, nullptr), LV2_STATE_SUCCESS) << longitud;

        instancia.correr (izq, der, 512);
        const auto despues = guardar();
        ASSERT_EQ (despues.size(), 1u);
        EXPECT_EQ (despues.begin()->second.bytes, bueno) << longitud;
    }
}
