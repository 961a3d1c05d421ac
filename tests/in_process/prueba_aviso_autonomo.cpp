// The standalone app's notice, built and painted in-process. The app's window itself runs
// in tests/standalone/check.sh.
#include "app/AvisoAutonomo.h"
#include "AyudasAutonoma.h"

#include <gtest/gtest.h>

using namespace pruebas_editor;
using namespace pruebas_autonoma;

// What the notice says for each reason, that it fits beside its button, and the dot's
// colour: red with no sound at all, yellow for a muted input.
TEST (AvisoAutonomo, CadaMotivoSuTextoCabeYSuColor)
{
    using Motivo = AvisoAutonomo::Motivo;
    struct Caso { Motivo motivo; const char* titulo; const char* mensaje; juce::Colour punto; };
    const Caso casos[] {
        { Motivo::sinDispositivo, "SIN SONIDO",
          "No se pudo abrir ning\xc3\xban dispositivo de audio: elige uno en los ajustes.", colorRojo },
        { Motivo::entradaSilenciada, "ENTRADA SILENCIADA",
          "Para evitar realimentaci\xc3\xb3n. Act\xc3\xadvala en los ajustes de audio.", colorAmarillo.darker (0.25f) },
    };

    AvisoAutonomo aviso;
    EXPECT_FALSE (aviso.isVisible());
    EXPECT_EQ (aviso.getWidth(), 860);
    EXPECT_EQ (aviso.getHeight(), AvisoAutonomo::alto);

    for (const auto& c : casos)
    {
        SCOPED_TRACE (c.titulo);
        aviso.mostrar (c.motivo);
        EXPECT_TRUE (aviso.isVisible());
        EXPECT_EQ (aviso.getTitulo(), c.titulo);
        EXPECT_EQ (aviso.getMensaje(), juce::String::fromUTF8 (c.mensaje));

        EXPECT_LE (aviso.fuenteMensaje().getStringWidthFloat (aviso.getMensaje()), aviso.areaMensaje().getWidth());
        EXPECT_GT (aviso.areaMensaje().getX(), aviso.areaTitulo().getRight());

        const auto imagen = pintar (aviso);
        EXPECT_TRUE (parecido (imagen.getPixelAt (20, AvisoAutonomo::alto / 2), c.punto, 8))
            << imagen.getPixelAt (20, AvisoAutonomo::alto / 2).toDisplayString (true);
        EXPECT_EQ (imagen.getPixelAt (5, 5), colorCrema);

        // Text is drawn where the message goes, and nothing of it under the button.
        const auto area = aviso.areaMensaje().toNearestInt();
        int tinta = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                tinta += imagen.getPixelAt (x, y) != colorCrema ? 1 : 0;
        EXPECT_GT (tinta, 300);
    }

    aviso.mostrar (Motivo::ninguno);
    EXPECT_FALSE (aviso.isVisible());
    EXPECT_TRUE (aviso.getTitulo().isEmpty());
}

TEST (AvisoAutonomo, ElBotonAbreLosAjustes)
{
    AvisoAutonomo aviso;
    aviso.mostrar (AvisoAutonomo::Motivo::sinDispositivo);
    int pedidos = 0;
    aviso.alPedirAjustes = [&pedidos] { ++pedidos; };

    std::vector<juce::TextButton*> botones;
    buscar (aviso, botones);
    ASSERT_EQ (botones.size(), 1u);
    EXPECT_EQ (botones[0]->getButtonText(), "AJUSTES DE AUDIO");
    EXPECT_TRUE (aviso.getLocalBounds().contains (botones[0]->getBounds()));
    EXPECT_GT (botones[0]->getX(), (int) aviso.areaMensaje().getRight());

    botones[0]->triggerClick();
    despacharMensajes();
    EXPECT_EQ (pedidos, 1);
}
