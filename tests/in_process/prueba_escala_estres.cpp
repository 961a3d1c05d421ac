#include "Estres.h"
#include "Plataforma.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The stress length factor is a real number: the sanitizer stages' 0.1 must shorten the
// runs, not be read as 0 and rounded back up to the full length.
TEST (EscalaDeEstres, FraccionesAcortanYLoIlegibleNoCuenta)
{
    struct Caso { const char* valor; int base; int esperado; };
    const Caso casos[] = {
        { "0.1", 15, 2 }, { "0.1", 24, 2 }, { "0.1", 10000, 1000 }, { "0.01", 15, 1 },
        { "2.5", 20, 50 }, { "abc", 15, 15 }, { "-3", 15, 15 }, { "", 15, 15 }, { nullptr, 15, 15 },
    };

    const char* anterior = std::getenv ("BRASKO_STRESS");
    const std::string guardado = anterior != nullptr ? anterior : "";

    for (const auto& c : casos)
    {
        if (c.valor != nullptr)
            plataforma::fijarVariable ("BRASKO_STRESS", c.valor);
        else
            plataforma::quitarVariable ("BRASKO_STRESS");

        EXPECT_EQ (estres::cuantos (c.base), c.esperado) << "BRASKO_STRESS=" << (c.valor != nullptr ? c.valor : "(unset)");
    }

    if (anterior != nullptr)
        plataforma::fijarVariable ("BRASKO_STRESS", guardado.c_str());
    else
        plataforma::quitarVariable ("BRASKO_STRESS");
}
