#include "AyudasEditor.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pruebas_editor;
using pruebas::preparar;

TEST (EtiquetaCaracter, LimitesDeLaTabla)
{
    const std::pair<double, const char*> casos[] = {
        { 0.0, "Suave" }, { 24.9, "Suave" }, { 24.999999, "Suave" },
        { 25.0, "C\xc3\xa1lido" }, { 61.9, "C\xc3\xa1lido" },
        { 62.0, "Duro" }, { 87.9, "Duro" },
        { 88.0, "Clip" }, { 100.0, "Clip" },
        { std::nan (""), "Clip" },
    };

    for (const auto& [valor, nombre] : casos)
        EXPECT_EQ (etiquetaCaracter (valor), utf8 (nombre)) << valor;
}
