// Numbers read from text (saved states, the host tool's options, the tests' environment):
// the C locale's reading, in any process locale.
#include "Plataforma.h"

#include "common/Numero.h"

#include <gtest/gtest.h>

#include <optional>

TEST (Numero, LeeElTextoEnteroEnCualquierLocale)
{
    struct Caso
    {
        const char* texto;
        std::optional<double> valor;
    };

    const Caso casos[] = {
        { "12.5", 12.5 },        { " -3.7\t", -3.7 },     { "+5", 5.0 },           { ".5", 0.5 },
        { "1.", 1.0 },           { "2e3", 2000.0 },       { "1E-2", 0.01 },        { "0x10", 16.0 },
        { "-0x1.8p1", -3.0 },    { "1e-400", 0.0 },       { "-0.000001e-320", 0.0 }, { "0x1p-1100", 0.0 },
        { "99999999999", 99999999999.0 },                 { "123e-999999999999", 0.0 },
        { "12,5", {} },          { "5 dB", {} },          { "", {} },              { "   ", {} },
        { "nan", {} },           { "inf", {} },           { "-Infinity", {} },     { "1e400", {} },
        { "0.0001e313", {} },    { "0x1p1100", {} },      { "1e99999999999999", {} },
        { "+-5", {} },           { "--5", {} },           { "0x", {} },            { "0x-1", {} },
        { "1e", {} },            { "e5", {} },            { "abc", {} },
    };

    std::vector<const char*> locales { "C" };
    for (const auto* nombre : plataforma::localesConComaDecimal())
        locales.push_back (nombre);

    for (const auto* nombre : locales)
    {
        plataforma::LocaleDelProceso locale (nombre);
        ASSERT_TRUE (locale.aplicado) << "locale " << nombre << " is not available";

        for (const auto& c : casos)
            EXPECT_EQ (numero::leer (c.texto), c.valor) << "\"" << c.texto << "\" in locale " << nombre;
    }
}
