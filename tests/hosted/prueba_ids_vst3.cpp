// The VST3 IDs hosts store, as the framework derives them from the text IDs.
#include "AyudasModulo.h"
#include "ContratoParametros.h"

namespace
{
    using contrato::parametros;

    TEST (IdsVst3, ElHashDelIdDeTexto)
    {
        for (const auto& p : parametros)
            EXPECT_EQ (anfitrion::idVst3 (p.id), p.idVst3) << p.id;
    }
}
