// The standalone app's notice, audio settings panel and state files, built and painted
// in-process. The app's window itself runs in tests/standalone/check.sh.
#include "AyudasEditor.h"
#include "app/DialogoAudio.h"
#include "app/DialogoEstado.h"
#include "app/TraduccionMarco.h"
#include "app/AvisoAutonomo.h"

#include <gtest/gtest.h>

using namespace pruebas_editor;

namespace
{
    template <typename Tipo>
    void buscar (juce::Component& raiz, std::vector<Tipo*>& encontrados)
    {
        for (auto* hijo : raiz.getChildren())
        {
            if (auto* t = dynamic_cast<Tipo*> (hijo))
                encontrados.push_back (t);

            buscar (*hijo, encontrados);
        }
    }

    // Every text a user can read in the component: labels and buttons, at any depth.
    juce::StringArray textosVisibles (juce::Component& raiz)
    {
        std::vector<juce::Label*> etiquetas;
        std::vector<juce::Button*> botones;
        buscar (raiz, etiquetas);
        buscar (raiz, botones);

        juce::StringArray textos;
        for (auto* e : etiquetas)
            textos.add (e->getText());
        for (auto* b : botones)
            textos.add (b->getButtonText());
        return textos;
    }

    bool algunoContiene (const juce::StringArray& textos, const juce::String& parte)
    {
        for (const auto& t : textos)
            if (t.containsIgnoreCase (parte))
                return true;
        return false;
    }

    // No audio device types: the panel is built without asking ALSA or JACK anything.
    struct SinDispositivos : juce::AudioDeviceManager
    {
        void createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>&) override {}
    };

    juce::Image pintar (juce::Component& c)
    {
        juce::Image imagen (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (imagen);
        c.paintEntireComponent (g, true);
        return imagen;
    }
}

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

// The plug-in is an effect: the settings show no MIDI section. The same search finds
// the framework's own MIDI section in a selector built with the framework's defaults.
TEST (DialogoAudio, SinSeccionMidiYConElInterruptorDeRealimentacion)
{
    SinDispositivos dispositivos;
    juce::Value silenciada (true);
    DialogoAudio ajustes (dispositivos, 2, 2, silenciada);

    const auto textos = textosVisibles (ajustes);
    EXPECT_FALSE (algunoContiene (textos, "MIDI")) << textos.joinIntoString (" | ");

    juce::AudioDeviceSelectorComponent delMarco (dispositivos, 0, 2, 0, 2, true, false, true, false);
    EXPECT_TRUE (algunoContiene (textosVisibles (delMarco), "MIDI"));

    std::vector<juce::ToggleButton*> interruptores;
    buscar (ajustes, interruptores);
    juce::ToggleButton* silenciar = nullptr;
    for (auto* t : interruptores)
        if (t->getButtonText() == "Silenciar la entrada")
            silenciar = t;
    ASSERT_NE (silenciar, nullptr);
    EXPECT_TRUE (silenciar->getToggleState());

    silenciar->setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE ((bool) silenciada.getValue());
    EXPECT_GT (ajustes.getHeight(), 0);
}

// The framework's texts in the settings and the state dialogs come out in Spanish.
TEST (DialogoAudio, LosTextosDelMarcoEnEspanol)
{
    const char* const delMarco[] {
        "Audio device type:", "Device:", "Output:", "Input:", "Test", "Active output channels:",
        "Active input channels:", "Sample rate:", "Audio buffer size:", "Control Panel", "Reset Device",
        "Show advanced settings...", "Error when trying to open audio device!", "Save current state",
        "Load a saved state", "Error whilst saving", "Error whilst loading",
        "Couldn't write to the specified file!", "Couldn't read from the specified file!",
    };

    traducirTextosDelMarco();

    for (const auto* ingles : delMarco)
        EXPECT_NE (juce::translate (ingles), ingles) << "untranslated: " << ingles;

    EXPECT_EQ (juce::translate ("Sample rate:"), "Frecuencia de muestreo:");
    EXPECT_EQ (juce::translate ("Audio buffer size:"), juce::String::fromUTF8 ("Tama\xc3\xb1o del b\xc3\xba" "fer:"));

    SinDispositivos dispositivos;
    juce::Value silenciada (true);
    DialogoAudio ajustes (dispositivos, 2, 2, silenciada);

    for (const auto& texto : textosVisibles (ajustes))
        for (const auto* ingles : delMarco)
            EXPECT_NE (texto, ingles);

    juce::LocalisedStrings::setCurrentMappings (nullptr);
    EXPECT_EQ (juce::translate ("Sample rate:"), "Sample rate:");
}

// Where the dialogs start, and the extension added only where it is missing.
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
