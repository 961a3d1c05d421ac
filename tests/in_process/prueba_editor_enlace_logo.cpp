// The logo as a link to the maker's address.
#include "AyudasEditor.h"
#include "Plataforma.h"

#include "plugin/Identidad.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace pruebas_editor;
using pruebas::preparar;

namespace
{
    // A stand-in for the desktop's opener of web addresses: it records every address it is
    // given, one per line, in `registro`, while it exists.
    //  - Linux: the framework runs xdg-open, looked up in PATH; ours comes first in PATH.
    //  - Windows: the shell runs the command registered for the https class; ours takes its
    //    place, then the one registered before is put back. (Wine reads that class from the
    //    machine's registry only; Windows itself may prefer the user's own choice of browser.)
    class AbridorSustituto
    {
    public:
        AbridorSustituto (const juce::File& carpeta, const juce::File& registro)
        {
           #if JUCE_WINDOWS
            juce::ignoreUnused (carpeta);
            existiaOrden = juce::WindowsRegistry::valueExists (orden);
            ordenAnterior = juce::WindowsRegistry::getValue (orden);
            listo = juce::WindowsRegistry::setValue (orden, "cmd.exe /c echo %1>>\"" + registro.getFullPathName() + "\"");
           #else
            const auto abridor = carpeta.getChildFile ("xdg-open");
            listo = abridor.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + registro.getFullPathName() + "'\n",
                                             false, false, "\n")
                 && abridor.setExecutePermission (true);
            pathAnterior = std::getenv ("PATH") != nullptr ? std::getenv ("PATH") : "";
            plataforma::fijarVariable ("PATH", (carpeta.getFullPathName().toStdString() + ":" + pathAnterior).c_str());
           #endif
        }

        ~AbridorSustituto()
        {
           #if JUCE_WINDOWS
            if (existiaOrden)
                juce::WindowsRegistry::setValue (orden, ordenAnterior);
            else
                juce::WindowsRegistry::deleteValue (orden);
           #else
            plataforma::fijarVariable ("PATH", pathAnterior.c_str());
           #endif
        }

        bool listo = false;

    private:
       #if JUCE_WINDOWS
        const juce::String orden { "HKEY_CLASSES_ROOT\\https\\shell\\open\\command\\" };
        bool existiaOrden = false;
        juce::String ordenAnterior;
       #else
        std::string pathAnterior;
       #endif
    };
}

// A click on the logo opens the maker's address; a press that became a drag opens nothing.
TEST (EditorEnlaceLogo, UnClicAbreLaDireccionYUnArrastreNo)
{
    EditorAbierto e;
    auto& logo = *e.hijos<Editor::EnlaceLogo>().front();
    juce::StringArray abiertas;
    logo.abrir = [&] (const juce::URL& direccion) { abiertas.add (direccion.toString (true)); };
    auto& componente = static_cast<juce::Component&> (logo);
    const juce::Point<float> centro (100.0f, 35.0f);

    componente.mouseUp (eventoRaton (logo, centro, 1, true));
    EXPECT_EQ (abiertas, juce::StringArray()) << "a drag opened the address";

    componente.mouseUp (eventoRaton (logo, centro, 1));
    EXPECT_EQ (abiertas, juce::StringArray ("https://" + juce::String (identidad::hostFabricante)));
}

// The address reaches the desktop's opener: a stand-in opener records what it is given.
// It runs as a process of its own, which a busy machine (or the first start of a Wine
// prefix's shell) may take many seconds to start.
TEST (EditorEnlaceLogo, ElAbridorDelEscritorioRecibeLaDireccion)
{
    const auto carpeta = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getNonexistentChildFile ("brasko-abridor", "");
    ASSERT_TRUE (carpeta.createDirectory());
    const auto registro = carpeta.getChildFile ("abiertos.txt");
    juce::StringArray abiertos;

    {
        AbridorSustituto abridor (carpeta, registro);
        ASSERT_TRUE (abridor.listo);

        EditorAbierto e;
        auto& logo = *e.hijos<Editor::EnlaceLogo>().front();
        static_cast<juce::Component&> (logo).mouseUp (eventoRaton (logo, { 100.0f, 35.0f }, 1));

        const auto plazo = juce::Time::getMillisecondCounter() + 300000;
        while (juce::Time::getMillisecondCounter() < plazo)
        {
            registro.readLines (abiertos);
            abiertos.removeEmptyStrings();
            if (! abiertos.isEmpty() && registro.loadFileAsString().endsWith ("\n"))
                break;
            abiertos.clear();
            juce::Thread::sleep (20);
        }
    }

    carpeta.deleteRecursively();
    EXPECT_EQ (abiertos, juce::StringArray ("https://" + juce::String (identidad::hostFabricante)));
}
