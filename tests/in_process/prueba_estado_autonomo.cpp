// The standalone app's state files: where its dialogs start, and the extension added only
// where it is missing. The dialogs themselves are walked in prueba_espanol.cpp.
#include "app/DialogoEstado.h"

#include <gtest/gtest.h>

TEST (EstadoAutonomo, ExtensionYArchivoInicial)
{
    const auto raiz = juce::File::getSpecialLocation (juce::File::tempDirectory);
    EXPECT_EQ (estado_autonomo::conExtension (raiz.getChildFile ("mix")), raiz.getChildFile ("mix.brasko808"));
    EXPECT_EQ (estado_autonomo::conExtension (raiz.getChildFile ("mix.brasko808")), raiz.getChildFile ("mix.brasko808"));
    EXPECT_EQ (estado_autonomo::conExtension (raiz.getChildFile ("mix.xml")), raiz.getChildFile ("mix.xml.brasko808"));

    const auto ultimo = raiz.getChildFile ("bajo").getFullPathName();
    EXPECT_EQ (estado_autonomo::archivoInicial (ultimo, true), raiz.getChildFile ("bajo.brasko808"));
    EXPECT_EQ (estado_autonomo::archivoInicial (ultimo, false), raiz.getChildFile ("bajo"));

    // No last file: a new "estado" file in a folder that exists, never a name like
    // "Documents" taken from a missing folder.
    const auto nuevo = estado_autonomo::archivoInicial ({}, true);
    EXPECT_EQ (nuevo.getFileName(), "estado.brasko808");
    EXPECT_TRUE (nuevo.getParentDirectory().isDirectory());
    EXPECT_TRUE (estado_autonomo::archivoInicial ("relativo", false).isDirectory());
}
