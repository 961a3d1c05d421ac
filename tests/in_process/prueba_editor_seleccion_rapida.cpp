// The character buttons: one click, one complete gesture.
#include "AyudasEditor.h"

#include <gtest/gtest.h>

using namespace pruebas_editor;
using pruebas::preparar;

TEST (EditorSeleccionRapida, UnClicEsUnGestoCompletoConUnSoloValor)
{
    struct Caso { const char* boton; float antes; float despues; };
    const Caso casos[] = {
        { "Duro", 55.0f, 75.0f },
        { "Suave", 55.0f, 0.0f },
        { "Clip", 30.0f, 100.0f },
        { "C\xc3\xa1lido", 50.0f, 50.0f }, // already there: still one gesture, same value
    };

    for (const auto& caso : casos)
    {
        SCOPED_TRACE (caso.boton);
        EditorAbierto e;
        e.fijar (Parametro::caracter, caso.antes);
        e.tick();
        despacharMensajes();

        EscuchaHost host;
        e.procesador.addListener (&host);
        e.boton<juce::TextButton> (utf8 (caso.boton)).triggerClick();
        despacharMensajes();
        e.procesador.removeListener (&host);

        const auto i = juce::String ((int) Parametro::caracter);
        const auto normalizado = e.procesador.parametros.getParameter (idDe (Parametro::caracter))->convertTo0to1 (caso.despues);
        const std::vector<juce::String> esperado { "inicio " + i, "valor " + i + " " + juce::String (normalizado, 4), "fin " + i };
        EXPECT_EQ (host.sucesos, esperado);
        EXPECT_FLOAT_EQ (e.leer (Parametro::caracter), caso.despues);

        e.tick();
        EXPECT_FLOAT_EQ ((float) e.perilla (Parametro::caracter).getValue(), caso.despues);
        EXPECT_TRUE (e.boton<juce::TextButton> (utf8 (caso.boton)).getToggleState());
    }
}

TEST (EditorSeleccionRapida, ElBotonEncendidoSigueAlCaracterEnUnTick)
{
    const std::pair<float, const char*> casos[] = {
        { 0.0f, "Suave" }, { 24.0f, "Suave" }, { 25.0f, "C\xc3\xa1lido" }, { 60.0f, "C\xc3\xa1lido" },
        { 61.0f, "C\xc3\xa1lido" }, { 62.0f, "Duro" }, { 87.0f, "Duro" }, { 88.0f, "Clip" }, { 100.0f, "Clip" },
    };

    EditorAbierto e;
    EXPECT_TRUE (e.boton<juce::TextButton> (utf8 ("C\xc3\xa1lido")).getToggleState()); // default 55 %

    for (const auto& [valor, nombre] : casos)
    {
        SCOPED_TRACE (valor);
        e.fijar (Parametro::caracter, valor); // as the host would
        e.tick();

        for (auto* b : e.hijos<juce::TextButton>())
            EXPECT_EQ (b->getToggleState(), b->getButtonText() == utf8 (nombre)) << b->getButtonText();
    }
}
