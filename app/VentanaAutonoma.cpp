#include "app/VentanaAutonoma.h"
#include "app/DialogoAudio.h"
#include "app/AvisoAutonomo.h"
#include "app/DialogoEstado.h"
#include "app/CanalesEnEspanol.h"

#include "BinaryData.h"

namespace
{
    enum OpcionMenu { ajustesDeAudio = 1, opcionGuardar, opcionCargar, estadoInicial };

    // 128 px: the framework sends the icon in one X request, and at 256 px that request
    // is larger than X servers accept (the icon is then silently missing).
    constexpr int ladoIcono = 128;

    // The logo is wide; window systems expect a square icon, so it sits centred in one.
    juce::Image crearIcono()
    {
        const auto logo = juce::ImageCache::getFromMemory (BinaryData::logo_png, BinaryData::logo_pngSize);
        juce::Image icono (juce::Image::ARGB, ladoIcono, ladoIcono, true);
        juce::Graphics g (icono);
        g.drawImageWithin (logo, 0, 0, ladoIcono, ladoIcono, juce::RectanglePlacement::centred);
        return icono;
    }

    void avisar (const estado_autonomo::Problema& problema)
    {
        if (! problema.hay())
            return;

        juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                          .withIconType (juce::MessageBoxIconType::WarningIcon)
                                          .withTitle (problema.titulo)
                                          .withMessage (problema.mensaje)
                                          .withButton ("Aceptar"),
                                      nullptr);
    }

    // The holder's own setting: the last state file saved or loaded.
    constexpr const char* claveUltimoArchivo = "lastStateFile";

    juce::String ultimoArchivo (juce::StandalonePluginHolder& soporte)
    {
        return soporte.settings != nullptr ? soporte.settings->getValue (claveUltimoArchivo) : juce::String();
    }

    int canalesPorDefecto (juce::AudioProcessor& procesador, bool entrada)
    {
        if (auto* bus = procesador.getBus (entrada, 0))
            return bus->getDefaultLayout().size();

        return 0;
    }
}

//==============================================================================
// The notice over the plug-in's own window.
class VentanaAutonoma::Contenido : public juce::Component
{
public:
    explicit Contenido (juce::AudioProcessor& primero)
    {
        addChildComponent (aviso);
        ponerEditor (primero);
    }

    ~Contenido() override { quitarEditor(); }

    void ponerEditor (juce::AudioProcessor& nuevo)
    {
        procesador = &nuevo;
        editor.reset (nuevo.createEditorIfNeeded());

        if (editor != nullptr)
            addAndMakeVisible (*editor);

        ajustarTamano();
    }

    void quitarEditor()
    {
        if (editor != nullptr && procesador != nullptr)
            procesador->editorBeingDeleted (editor.get());

        editor = nullptr;
    }

    void mostrarAviso (AvisoAutonomo::Motivo motivo)
    {
        aviso.mostrar (motivo);
        ajustarTamano();
    }

    AvisoAutonomo aviso;

    void resized() override
    {
        auto area = getLocalBounds();

        if (aviso.isVisible())
            aviso.setBounds (area.removeFromTop (AvisoAutonomo::alto));

        if (editor != nullptr)
            editor->setTopLeftPosition (area.getTopLeft());
    }

private:
    void ajustarTamano()
    {
        const auto alto = aviso.isVisible() ? AvisoAutonomo::alto : 0;

        if (editor != nullptr)
            setSize (editor->getWidth(), editor->getHeight() + alto);

        resized();
    }

    juce::AudioProcessor* procesador = nullptr;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

//==============================================================================
VentanaAutonoma::VentanaAutonoma (juce::PropertySet* ajustes)
    : DocumentWindow (JucePlugin_Name,
                      juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                      DocumentWindow::minimiseButton | DocumentWindow::closeButton)
{
    setTitleBarButtonsRequired (DocumentWindow::minimiseButton | DocumentWindow::closeButton, false);
    Component::addAndMakeVisible (botonOpciones);
    botonOpciones.setTriggeredOnMouseDown (true);
    botonOpciones.onClick = [this] { mostrarMenu(); };

    soporte = std::make_unique<juce::StandalonePluginHolder> (ajustes, false);
    // The holder makes the framework's device types as it starts; ours go in their place.
    ponerCanalesEnEspanol (soporte->deviceManager);

    auto* nuevo = new Contenido (*soporte->processor);
    contenido = nuevo;
    contenido->aviso.alPedirAjustes = [this] { mostrarAjustes(); };
    setContentOwned (nuevo, true);

    soporte->deviceManager.addChangeListener (this);
    entradaSilenciada.referTo (soporte->getMuteInputValue());
    entradaSilenciada.addListener (this);
    actualizarAviso();

    constexpr int sinPosicion = -100;
    const auto x = ajustes != nullptr ? ajustes->getIntValue ("windowX", sinPosicion) : sinPosicion;
    const auto y = ajustes != nullptr ? ajustes->getIntValue ("windowY", sinPosicion) : sinPosicion;

    if (x != sinPosicion && y != sinPosicion)
        setTopLeftPosition (x, y);
    else
        centreWithSize (getWidth(), getHeight());
}

VentanaAutonoma::~VentanaAutonoma()
{
    if (auto* ajustes = soporte->settings.get())
    {
        ajustes->setValue ("windowX", getX());
        ajustes->setValue ("windowY", getY());
    }

    dialogoEstado = nullptr;
    entradaSilenciada.removeListener (this);
    soporte->deviceManager.removeChangeListener (this);
    soporte->stopPlaying();
    clearContentComponent();
    soporte = nullptr;
}

void VentanaAutonoma::mostrar()
{
    setVisible (true);

    if (auto* par = getPeer())
        par->setIcon (crearIcono());
}

void VentanaAutonoma::closeButtonPressed()
{
    soporte->savePluginState();
    juce::JUCEApplicationBase::quit();
}

void VentanaAutonoma::resized()
{
    DocumentWindow::resized();
    botonOpciones.setBounds (8, 6, 72, getTitleBarHeight() - 8);
}

void VentanaAutonoma::mostrarMenu()
{
    juce::PopupMenu menu;
    menu.addItem (ajustesDeAudio, "Ajustes de audio...");
    menu.addSeparator();
    menu.addItem (opcionGuardar, "Guardar el estado...");
    menu.addItem (opcionCargar, "Cargar un estado guardado...");
    menu.addSeparator();
    menu.addItem (estadoInicial, "Volver al estado inicial");

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (botonOpciones),
                        [ventana = SafePointer<VentanaAutonoma> (this)] (int opcion)
                        {
                            if (ventana == nullptr)
                                return;

                            switch (opcion)
                            {
                                case ajustesDeAudio: ventana->mostrarAjustes(); break;
                                case opcionGuardar:  ventana->guardarEstado(); break;
                                case opcionCargar:   ventana->cargarEstado(); break;
                                case estadoInicial:  ventana->volverAlEstadoInicial(); break;
                                default: break;
                            }
                        });
}

void VentanaAutonoma::mostrarAjustes()
{
    auto& procesador = *soporte->processor;
    auto ajustes = std::make_unique<DialogoAudio> (soporte->deviceManager,
                                                   canalesPorDefecto (procesador, true),
                                                   canalesPorDefecto (procesador, false),
                                                   soporte->getMuteInputValue());

    juce::DialogWindow::LaunchOptions opciones;
    opciones.content.setOwned (ajustes.release());
    opciones.dialogTitle = "Ajustes de audio";
    opciones.dialogBackgroundColour = opciones.content->getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    opciones.escapeKeyTriggersCloseButton = true;
    opciones.useNativeTitleBar = true;
    opciones.resizable = false;
    opciones.launchAsync();
}

void VentanaAutonoma::guardarEstado()
{
    const auto inicial = estado_autonomo::archivoInicial (ultimoArchivo (*soporte), true);
    dialogoEstado = std::make_unique<DialogoEstado> (DialogoEstado::Modo::guardar, inicial);
    dialogoEstado->abrir ([ventana = SafePointer<VentanaAutonoma> (this)] (const juce::File& archivo)
    {
        if (ventana == nullptr)
            return;

        if (! archivo.exists())
        {
            ventana->guardarEn (archivo);
            return;
        }

        // The extension may have been added to the typed name: the question is ours.
        const auto pregunta = TRANS ("There's already a file called: FLNM").replace ("FLNM", archivo.getFullPathName())
                            + "\n\n" + TRANS ("Are you sure you want to overwrite it?");
        juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, TRANS ("File already exists"),
                                            pregunta, TRANS ("Overwrite"), TRANS ("Cancel"), nullptr,
                                            juce::ModalCallbackFunction::create ([ventana, archivo] (int boton)
                                            {
                                                if (ventana != nullptr && boton == 1)
                                                    ventana->guardarEn (archivo);
                                            }));
    });
}

void VentanaAutonoma::cargarEstado()
{
    const auto inicial = estado_autonomo::archivoInicial (ultimoArchivo (*soporte), false);
    dialogoEstado = std::make_unique<DialogoEstado> (DialogoEstado::Modo::cargar, inicial);
    dialogoEstado->abrir ([ventana = SafePointer<VentanaAutonoma> (this)] (const juce::File& archivo)
    {
        if (ventana != nullptr)
            ventana->cargarDe (archivo);
    });
}

void VentanaAutonoma::guardarEn (const juce::File& archivo)
{
    if (auto* ajustes = soporte->settings.get())
        ajustes->setValue (claveUltimoArchivo, archivo.getFullPathName());

    avisar (estado_autonomo::guardar (*soporte->processor, archivo));
}

void VentanaAutonoma::cargarDe (const juce::File& archivo)
{
    const auto problema = estado_autonomo::cargar (*soporte->processor, archivo);

    if (! problema.hay())
        if (auto* ajustes = soporte->settings.get())
            ajustes->setValue (claveUltimoArchivo, archivo.getFullPathName());

    avisar (problema);
}

// As the framework does it: the plug-in is made anew, its saved state forgotten.
void VentanaAutonoma::volverAlEstadoInicial()
{
    soporte->stopPlaying();
    contenido->quitarEditor();
    soporte->deletePlugin();

    if (auto* ajustes = soporte->settings.get())
        ajustes->removeValue ("filterState");

    soporte->createPlugin();
    contenido->ponerEditor (*soporte->processor);
    soporte->startPlaying();
}

void VentanaAutonoma::actualizarAviso()
{
    using Motivo = AvisoAutonomo::Motivo;

    if (soporte->deviceManager.getCurrentAudioDevice() == nullptr)
        contenido->mostrarAviso (Motivo::sinDispositivo);
    else if ((bool) entradaSilenciada.getValue())
        contenido->mostrarAviso (Motivo::entradaSilenciada);
    else
        contenido->mostrarAviso (Motivo::ninguno);
}

void VentanaAutonoma::changeListenerCallback (juce::ChangeBroadcaster*) { actualizarAviso(); }
void VentanaAutonoma::valueChanged (juce::Value&)                       { actualizarAviso(); }
