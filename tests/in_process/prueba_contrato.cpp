#include "Ayudas.h"
#include "ContratoParametros.h"

#include <gtest/gtest.h>

using namespace pruebas;

// The parameters as hosts know them: the contract (ContratoParametros.h), written out
// apart from the product's table on purpose.
using contrato::parametros;

// The one place a change of contract shows: the product's table against the contract.
TEST (Contrato, LaTablaDelProductoEsElContrato)
{
    ASSERT_EQ ((int) tablaParametros.size(), contrato::numParametros);

    for (int i = 0; i < contrato::numParametros; ++i)
    {
        const auto& e = parametros[i];
        const auto& d = tablaParametros[(size_t) i];
        SCOPED_TRACE (e.id);

        EXPECT_STREQ (d.id, e.id);
        EXPECT_STREQ (d.nombre, e.nombre);
        EXPECT_EQ (d.interruptor, e.interruptor);
        EXPECT_EQ (d.minimo, e.minimo);
        EXPECT_EQ (d.maximo, e.maximo);
        EXPECT_EQ (d.paso, e.paso);
        EXPECT_EQ (d.porDefecto, e.porDefecto);
        EXPECT_STREQ (d.unidad, e.unidad);
    }
}
