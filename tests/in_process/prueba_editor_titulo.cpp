#include "AyudasEditor.h"
#include "Plataforma.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace pruebas_editor;
using pruebas::preparar;

// The title under the drive knob is in capitals, accents included, whatever locale the
// host runs the plug-in in ("C" leaves "á" alone in the C library's towupper).
TEST (EditorTitulo, MayusculasConTildeEnCualquierLocale)
{
    const std::pair<double, const char*> casos[] = {
        { 10.0, "SATURACI\xc3\x93N  \xc2\xb7  SUAVE" }, { 55.0, "SATURACI\xc3\x93N  \xc2\xb7  C\xc3\x81LIDO" },
        { 75.0, "SATURACI\xc3\x93N  \xc2\xb7  DURO" },  { 100.0, "SATURACI\xc3\x93N  \xc2\xb7  CLIP" },
    };

   #if JUCE_WINDOWS
    // Windows has no locale of that name: the user's own ("") is the other one a host has.
    for (const char* locale : { "C", "" })
   #else
    for (const char* locale : { "C", "C.UTF-8" })
   #endif
    {
        plataforma::LocaleDelProceso ambito (locale);
        ASSERT_TRUE (ambito.aplicado) << "locale " << locale << " is not available";

        for (const auto& [caracter, titulo] : casos)
            EXPECT_EQ (tituloSaturacion (caracter), utf8 (titulo)) << "locale " << locale << ", caracter " << caracter;

        EXPECT_EQ (enMayusculas (utf8 ("www.ejemplo.com \xc3\xa1\xc3\xa9\xc3\xad\xc3\xb3\xc3\xba\xc3\xb1\xc3\xbc \xc3\xb7\xc3\xbf")),
                   utf8 ("WWW.EJEMPLO.COM \xc3\x81\xc3\x89\xc3\x8d\xc3\x93\xc3\x9a\xc3\x91\xc3\x9c \xc3\xb7\xc5\xb8"))
            << "locale " << locale;
    }
}
