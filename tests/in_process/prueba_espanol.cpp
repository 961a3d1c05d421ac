// The standalone app in Spanish: every text a user reads in its audio settings and in its
// state dialogs, collected from the real components (labels, buttons, lists and their
// items, text boxes, tooltips, window titles, the file list's rows as they are drawn),
// split into words, and no word English (AyudasTextos.h); and no label cut short.
#include "AyudasEditor.h"
#include "AyudasTextos.h"
#include "app/AparienciaAutonoma.h"
#include "app/CanalesEnEspanol.h"
#include "app/DialogoAudio.h"
#include "app/DialogoEstado.h"
#include "app/TraduccionMarco.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace pruebas_editor;
using namespace pruebas_textos;

namespace
{
    // The file list's rows as the framework's painter gets them, after our look's dates.
    struct AparienciaQueAnota : AparienciaAutonoma
    {
        void dibujarFila (juce::Graphics& g, int ancho, int alto, const juce::File& archivo, const juce::String& nombre,
                          juce::Image* icono, const juce::String& tamano, const juce::String& fecha, bool esCarpeta,
                          bool elegida, int indice, juce::DirectoryContentsDisplayComponent& lista) override
        {
            filas.add (nombre + " | " + tamano + " | " + fecha);
            AparienciaAutonoma::dibujarFila (g, ancho, alto, archivo, nombre, icono, tamano, fecha,
                                             esCarpeta, elegida, indice, lista);
        }

        juce::StringArray filas;
    };

    void pintar (juce::Component& c)
    {
        juce::Image imagen (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (imagen);
        c.paintEntireComponent (g, true);
    }

    // A sound card of the test's own: two channels each way, two rates, two buffer sizes;
    // it never plays. Its channels are named as the framework's ALSA backend names them,
    // and the app's device type in front of it gives them in Spanish.
    class Tarjeta : public juce::AudioIODevice
    {
    public:
        Tarjeta() : juce::AudioIODevice ("Tarjeta de prueba", "Prueba") {}

        juce::StringArray getOutputChannelNames() override { return { "channel 1", "channel 2" }; }
        juce::StringArray getInputChannelNames() override { return { "channel 1", "channel 2" }; }
        juce::Array<double> getAvailableSampleRates() override { return { 44100.0, 48000.0 }; }
        juce::Array<int> getAvailableBufferSizes() override { return { 256, 512 }; }
        int getDefaultBufferSize() override { return 512; }

        juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int tamano) override
        {
            bloque = tamano > 0 ? tamano : 512;
            return {};
        }

        void close() override {}
        bool isOpen() override { return true; }
        void start (juce::AudioIODeviceCallback*) override {}
        void stop() override {}
        bool isPlaying() override { return false; }
        juce::String getLastError() override { return {}; }
        int getCurrentBufferSizeSamples() override { return bloque; }
        double getCurrentSampleRate() override { return 48000.0; }
        int getCurrentBitDepth() override { return 32; }
        juce::BigInteger getActiveOutputChannels() const override { return 3; }
        juce::BigInteger getActiveInputChannels() const override { return 3; }
        int getOutputLatencyInSamples() override { return 0; }
        int getInputLatencyInSamples() override { return 0; }
        int bloque = 512;
    };

    class TipoTarjeta : public juce::AudioIODeviceType
    {
    public:
        explicit TipoTarjeta (bool separados) : juce::AudioIODeviceType ("Prueba"), separadas (separados) {}
        void scanForDevices() override {}
        juce::StringArray getDeviceNames (bool) const override { return { "Tarjeta de prueba" }; }
        int getDefaultDeviceIndex (bool) const override { return 0; }
        int getIndexOfDevice (juce::AudioIODevice* d, bool) const override { return d != nullptr ? 0 : -1; }
        bool hasSeparateInputsAndOutputs() const override { return separadas; }
        juce::AudioIODevice* createDevice (const juce::String&, const juce::String&) override { return new Tarjeta(); }

    private:
        bool separadas;
    };

    // The app's devices with no type at all, or with the test's card alone.
    struct Dispositivos : juce::AudioDeviceManager
    {
        enum class Cual { ninguno, tarjeta, tarjetaConEntradaAparte };
        explicit Dispositivos (Cual c) : cual (c) {}

        void createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& tipos) override
        {
            if (cual != Cual::ninguno)
                tipos.add (new TipoConCanalesEnEspanol (std::make_unique<TipoTarjeta> (cual == Cual::tarjetaConEntradaAparte)));
        }

        Cual cual;
    };

    class EnEspanol : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (vocabulario().cargado()) << "no word lists at " BRASKO_DICCIONARIO_EN " and "
                                                  BRASKO_DICCIONARIO_ES " (Debian: wamerican, wspanish)";
            traducirTextosDelMarco();
        }

        void TearDown() override { juce::LocalisedStrings::setCurrentMappings (nullptr); }
    };
}

// The word check itself: English texts of the framework fail it, their Spanish passes.
TEST_F (EnEspanol, ElDiccionarioSeparaLasLenguas)
{
    for (const auto* ingles : { "512 samples (10.7 ms)", "channel 1 + 2", "Documents", "Cancel", "Home folder", "05 Jan '27" })
        EXPECT_FALSE (noEspanolas ({ ingles }).isEmpty()) << ingles;

    for (const auto* espanol : { "512 muestras (10,7 ms)", "canal 1 + 2", "Documentos", "Cancelar", "Carpeta personal" })
        EXPECT_TRUE (noEspanolas ({ juce::String::fromUTF8 (espanol) }).isEmpty()) << espanol;
}

// Every entry of the table: the framework's English, with a Spanish of whole Spanish words.
TEST_F (EnEspanol, LaTablaEsEspanola)
{
    const auto& tabla = juce::LocalisedStrings::getCurrentMappings()->getMappings();
    ASSERT_GT (tabla.size(), 50);

    for (int i = 0; i < tabla.size(); ++i)
    {
        EXPECT_NE (tabla.getAllKeys()[i], tabla.getAllValues()[i]);
        EXPECT_TRUE (noEspanolas ({ tabla.getAllValues()[i] }).isEmpty())
            << tabla.getAllKeys()[i] << ": " << noEspanolas ({ tabla.getAllValues()[i] }).joinIntoString (", ");
    }
}

// The audio settings with no device at all, with the test's card, and with a card whose
// input is apart; then after the buffer size changes, when the framework lists its sizes
// anew (in English).
TEST_F (EnEspanol, LosAjustesDeAudio)
{
    using Cual = Dispositivos::Cual;
    for (auto cual : { Cual::ninguno, Cual::tarjeta, Cual::tarjetaConEntradaAparte })
    {
        SCOPED_TRACE ((int) cual);
        Dispositivos dispositivos (cual);
        ASSERT_TRUE (dispositivos.initialise (2, 2, nullptr, true).isEmpty());
        juce::Value silenciada (true);
        DialogoAudio ajustes (dispositivos, 2, 2, silenciada);

        auto textos = textosVisibles (ajustes);
        EXPECT_TRUE (noEspanolas (textos).isEmpty()) << noEspanolas (textos).joinIntoString ("\n");
        EXPECT_TRUE (cortadas (ajustes).isEmpty()) << cortadas (ajustes).joinIntoString (" | ");
        if (cual == Cual::ninguno)
            continue;

        // The channel lists draw their rows without a component per row: what they draw is
        // the device's names, one or two to a row.
        auto* tarjeta = dispositivos.getCurrentAudioDevice();
        ASSERT_NE (tarjeta, nullptr);
        for (const auto& canales : { tarjeta->getOutputChannelNames(), tarjeta->getInputChannelNames() })
        {
            ASSERT_EQ (canales.size(), 2);
            const juce::StringArray filas { canales[0], canales[0] + " + " + canales[1] };
            EXPECT_TRUE (noEspanolas (filas).isEmpty()) << noEspanolas (filas).joinIntoString (" | ");
        }

        EXPECT_TRUE (textos.contains ("48000 Hz")) << textos.joinIntoString (" | ");
        EXPECT_TRUE (textos.contains ("512 muestras (10,7 ms)")) << textos.joinIntoString (" | ");

        auto ajuste = dispositivos.getAudioDeviceSetup();
        ajuste.bufferSize = 256;
        ASSERT_TRUE (dispositivos.setAudioDeviceSetup (ajuste, true).isEmpty());
        despacharMensajes();
        despacharMensajes();

        textos = textosVisibles (ajustes);
        EXPECT_TRUE (textos.contains ("256 muestras (5,3 ms)")) << textos.joinIntoString (" | ");
        EXPECT_TRUE (noEspanolas (textos).isEmpty()) << noEspanolas (textos).joinIntoString ("\n");
    }
}

TEST_F (EnEspanol, LosTamanosDelMarcoEnEspanol)
{
    EXPECT_EQ (DialogoAudio::tamanoEnEspanol ("512 samples (10.7 ms)"), "512 muestras (10,7 ms)");
    EXPECT_EQ (DialogoAudio::tamanoEnEspanol ("48000 Hz"), "48000 Hz");
    EXPECT_EQ (AparienciaAutonoma::fechaDeArchivo (juce::Time (2027, 0, 5, 14, 3)), "05 ene '27 14:03");
    EXPECT_EQ (AparienciaAutonoma::fechaDeArchivo (juce::Time (2026, 7, 30, 9, 0)), "30 ago '26 09:00");
}

namespace
{
    // A folder with a state, a text file and a folder, all dated 5 January 2027.
    struct Carpeta
    {
        Carpeta()
        {
            raiz.createDirectory();
            raiz.getChildFile ("bombo.brasko808").replaceWithText ("estado");
            raiz.getChildFile ("notas.txt").replaceWithText ("notas");
            raiz.getChildFile ("cajas").createDirectory();
            for (const auto& f : raiz.findChildFiles (juce::File::findFilesAndDirectories, false))
                f.setLastModificationTime (juce::Time (2027, 0, 5, 14, 3));
        }

        ~Carpeta() { raiz.deleteRecursively(); }

        // A name of its own in every process: the test's cases run side by side, each in a
        // process, and one's folder must not be another's (digits only, as the dialogs
        // show the path and its words are checked too).
        juce::File raiz = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getNonexistentChildFile ("brasko-espanol-"
                                                        + juce::String (juce::Random::getSystemRandom().nextInt (1000000000)), {});
    };

    // The list's rows once the framework's scanning thread has read the folder.
    juce::StringArray filas (juce::FileBrowserComponent& navegador, int esperadas)
    {
        auto listas = descendientes<juce::FileListComponent> (navegador);
        juce::StringArray nombres;
        if (listas.size() != 1)
            return nombres;

        auto* modelo = static_cast<juce::ListBox*> (listas[0])->getModel();
        const auto fin = juce::Time::getMillisecondCounter() + 10000;
        while (modelo->getNumRows() < esperadas && juce::Time::getMillisecondCounter() < fin)
        {
            despacharMensajes();
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
        despacharMensajes();

        for (int i = 0; i < modelo->getNumRows(); ++i)
            nombres.add (modelo->getNameForRow (i));
        return nombres;
    }
}

// Both dialogs as the app builds them, in a folder of states: they list our states and
// folders only, every text in them is Spanish, the rows' dates included, and the chosen
// file has our extension when saving and may be any file when loading.
TEST_F (EnEspanol, LosDialogosDeEstado)
{
    using Modo = DialogoEstado::Modo;
    struct Caso { Modo modo; const char* boton; const char* escrito; const char* elegido; };
    const Caso casos[] {
        { Modo::guardar, "Guardar", "mezcla", "mezcla.brasko808" },
        { Modo::cargar, "Abrir", "notas.txt", "notas.txt" },
    };

    Carpeta carpeta;
    AparienciaQueAnota apariencia;

    for (const auto& c : casos)
    {
        SCOPED_TRACE (c.boton);
        juce::Component padre;
        padre.setSize (600, 500);
        const auto inicial = c.modo == Modo::guardar ? carpeta.raiz.getChildFile ("estado.brasko808") : carpeta.raiz;
        DialogoEstado dialogo (c.modo, inicial, &padre);
        auto& caja = dialogo.getCaja();
        caja.setLookAndFeel (&apariencia);
        caja.setBounds (padre.getLocalBounds());

        auto nombres = filas (dialogo.getNavegador(), 2);
        nombres.sort (false);
        EXPECT_EQ (nombres.joinIntoString (" | "), "bombo.brasko808 | cajas");

        apariencia.filas.clear();
        pintar (caja);
        ASSERT_EQ (apariencia.filas.size(), 2) << apariencia.filas.joinIntoString ("\n");
        EXPECT_TRUE (apariencia.filas[1].endsWith ("05 ene '27 14:03")) << apariencia.filas[1];

        auto textos = textosVisibles (caja);
        textos.addArray (apariencia.filas);
        textos.add (DialogoEstado::instrucciones (c.modo));
        EXPECT_TRUE (textos.contains (c.boton)) << textos.joinIntoString (" | ");
        EXPECT_TRUE (textos.contains ("Cancelar"));
        EXPECT_EQ (caja.getName(), DialogoEstado::titulo (c.modo));
        EXPECT_EQ (descendientes<juce::FileListComponent> (caja)[0]->getTitle(), "Archivos");
        EXPECT_TRUE (noEspanolas (textos).isEmpty()) << noEspanolas (textos).joinIntoString ("\n");
        EXPECT_TRUE (cortadas (caja).isEmpty()) << cortadas (caja).joinIntoString (" | ");

        dialogo.getNavegador().setFileName (c.escrito);
        EXPECT_EQ (dialogo.getElegido(), carpeta.raiz.getChildFile (c.elegido));
        caja.setLookAndFeel (nullptr);
    }
}

// Saving and loading through the app's functions: a state loads under any name, and
// anything else is named in Spanish and changes nothing.
TEST_F (EnEspanol, CargarSoloEstadosDeEsteComplemento)
{
    Carpeta carpeta;
    Procesador procesador;
    auto* drive = procesador.parametros.getParameter ("drive");
    drive->setValueNotifyingHost (0.75f);
    const auto guardado = carpeta.raiz.getChildFile ("fuerte.brasko808");
    ASSERT_FALSE (estado_autonomo::guardar (procesador, guardado).hay());
    guardado.copyFileTo (carpeta.raiz.getChildFile ("mi estado"));

    juce::MemoryBlock ajeno;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("OTRO_COMPLEMENTO"), ajeno);
    carpeta.raiz.getChildFile ("ajeno.brasko808").replaceWithData (ajeno.getData(), ajeno.getSize());

    struct Caso { const char* archivo; const char* titulo; };
    const Caso casos[] {
        { "fuerte.brasko808", "" }, { "mi estado", "" },
        { "notas.txt", "No es un estado de Brasko 808" }, { "bombo.brasko808", "No es un estado de Brasko 808" },
        { "ajeno.brasko808", "No es un estado de Brasko 808" }, { "falta.brasko808", "Error al cargar" },
        { "cajas", "Error al cargar" },
    };

    for (const auto& c : casos)
    {
        SCOPED_TRACE (c.archivo);
        drive->setValueNotifyingHost (0.25f);
        const auto problema = estado_autonomo::cargar (procesador, carpeta.raiz.getChildFile (c.archivo));
        EXPECT_EQ (problema.titulo, c.titulo);
        EXPECT_NEAR (drive->getValue(), problema.hay() ? 0.25f : 0.75f, 1e-6f);
        EXPECT_TRUE (noEspanolas ({ problema.titulo, problema.mensaje }).isEmpty()) << problema.mensaje;
        EXPECT_TRUE (! problema.hay() || problema.mensaje.contains (c.archivo)) << problema.mensaje;
    }

    const auto fallo = estado_autonomo::guardar (procesador, carpeta.raiz.getChildFile ("no/existe.brasko808"));
    EXPECT_EQ (fallo.titulo, "Error al guardar");
    EXPECT_TRUE (noEspanolas ({ fallo.mensaje }).isEmpty()) << fallo.mensaje;
}
