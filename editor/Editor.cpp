#include "editor/Editor.h"

#include "plugin/Procesador.h"

namespace
{
    constexpr double periodoTick = 33.0;      // the refresh tick, about 30 a second
    constexpr int periodoVigilancia = 500;    // the timer's period while the display paces the tick
    constexpr double plazoTrasClic = 1000.0;  // ms after a press of the mouse in which a refocus is the mouse's doing

    // The keyboard's way round the window: its controls in their reading order, round
    // and round. From the window itself (nothing focused) forward is the first control
    // and backward the last.
    class RecorridoTeclado : public juce::ComponentTraverser
    {
    public:
        explicit RecorridoTeclado (juce::Component& v) : ventana (v) {}

        juce::Component* getDefaultComponent (juce::Component* padre) override
        {
            const auto controles = getAllComponents (padre);
            return controles.empty() ? nullptr : controles.front();
        }

        juce::Component* getNextComponent (juce::Component* actual) override     { return vecino (actual, 1); }
        juce::Component* getPreviousComponent (juce::Component* actual) override { return vecino (actual, -1); }

        std::vector<juce::Component*> getAllComponents (juce::Component* padre) override
        {
            std::vector<juce::Component*> controles;
            juce::Component* raiz = padre != nullptr && ventana.isParentOf (padre) ? padre : &ventana;
            reunir (*raiz, controles);
            std::stable_sort (controles.begin(), controles.end(), [] (auto* a, auto* b)
                              { return a->getExplicitFocusOrder() < b->getExplicitFocusOrder(); });
            return controles;
        }

    private:
        static void reunir (juce::Component& padre, std::vector<juce::Component*>& controles)
        {
            for (auto* hijo : padre.getChildren())
            {
                if (! hijo->isVisible() || ! hijo->isEnabled())
                    continue;
                if (hijo->getWantsKeyboardFocus() && hijo->getExplicitFocusOrder() > 0)
                    controles.push_back (hijo);
                reunir (*hijo, controles);
            }
        }

        juce::Component* vecino (juce::Component* actual, int paso)
        {
            const auto controles = getAllComponents (&ventana);
            if (controles.empty())
                return nullptr;

            const auto n = (int) controles.size();
            const auto donde = (int) (std::find (controles.begin(), controles.end(), actual) - controles.begin());
            if (donde == n)
                return paso > 0 ? controles.front() : controles.back();
            return controles[(size_t) ((donde + paso + n) % n)];
        }

        juce::Component& ventana;
    };
}

Editor::Editor (Procesador& p)
    : AudioProcessorEditor (p),
      procesador (p),
      ventanaAyuda (this, 600),
      cabecera (p, estilo),
      panelCaracter (p, estilo),
      panelDrive (p, estilo),
      panelSalida (p, estilo),
      pie (estilo)
{
    setLookAndFeel (&estilo);
    ventanaAyuda.setLookAndFeel (&estilo);
    setTitle (JucePlugin_Name);   // the window's name for screen readers, in any host

    for (auto* zona : std::initializer_list<juce::Component*> { &cabecera, &panelCaracter, &panelDrive, &panelSalida, &pie })
        addAndMakeVisible (zona);

    // The window itself takes the keyboard (a click on its background, or the host's
    // focus arriving) with no control focused, so that the first Tab reaches the first
    // control; the mark lies over everything.
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    addChildComponent (marca);
    addMouseListener (this, true);
    juce::Desktop::getInstance().addFocusChangeListener (this);

    setSize (disposicion::ancho, disposicion::alto);
    buscarControles (*this);

    // So the readings, the lit button and the change memory are right before the first paint.
    timerCallback();
    startTimer ((int) periodoTick);
}

Editor::~Editor()
{
    // The timer base outlives the members: no tick may start while they are torn down,
    // whichever thread the host deletes the window on.
    stopTimer();
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    removeMouseListener (this);
    ventanaAyuda.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

void Editor::resized()
{
    texturaFondo = juce::Image();

    cabecera.setBounds (disposicion::zonaCabecera);
    panelCaracter.setBounds (disposicion::zonaCaracter);
    panelDrive.setBounds (disposicion::zonaDrive);
    panelSalida.setBounds (disposicion::zonaSalida);
    pie.setBounds (disposicion::zonaPie);
}

std::unique_ptr<juce::ComponentTraverser> Editor::createKeyboardFocusTraverser()
{
    return std::make_unique<RecorridoTeclado> (*this);
}

bool Editor::keyPressed (const juce::KeyPress& tecla)
{
    const auto modificadores = tecla.getModifiers();

    if (! tecla.isKeyCode (juce::KeyPress::tabKey) || modificadores.isCtrlDown() || modificadores.isAltDown()
        || modificadores.isCommandDown())
        return false;

    RecorridoTeclado recorrido (*this);
    auto* actual = juce::Component::getCurrentlyFocusedComponent();
    auto* siguiente = modificadores.isShiftDown() ? recorrido.getPreviousComponent (actual) : recorrido.getNextComponent (actual);

    if (siguiente == nullptr)
        return false;

    conTeclado = true;
    siguiente->grabKeyboardFocus();
    mostrarMarca();
    return true;
}

// Every press of the mouse in the window, on any part of it: a control the keyboard was
// on gives the keyboard back to the window.
void Editor::mouseDown (const juce::MouseEvent&)
{
    conTeclado = false;
    ultimaPulsacion = juce::Time::getMillisecondCounterHiRes();

    if (hasKeyboardFocus (true) && ! hasKeyboardFocus (false))
        grabKeyboardFocus();

    mostrarMarca();
}

// A control can get the keyboard other than by Tab: a screen reader moves it there, or
// the framework hands it back to the control that had it when the window comes to the
// front again. The latter, right after a press of the mouse, is the mouse's doing, and the
// mouse gives no control the keyboard; the others show the mark.
void Editor::globalFocusChanged (juce::Component* foco)
{
    if (esControl (foco) && ! conTeclado)
    {
        if (juce::Time::getMillisecondCounterHiRes() - ultimaPulsacion < plazoTrasClic)
        {
            grabKeyboardFocus();
            return;
        }

        conTeclado = true;
    }

    mostrarMarca();
}

void Editor::focusOfChildComponentChanged (FocusChangeType)
{
    if (auto* foco = juce::Component::getCurrentlyFocusedComponent(); esControl (foco))
    {
        ultimoControl = foco;
        momentoUltimoControl = juce::Time::getMillisecondCounterHiRes();
    }
}

// When the native window gets the focus, the framework gives it to the window itself,
// even when a control asked for it (a screen reader moving to it while the window was in
// the background): that control keeps it, unless the mouse did it.
void Editor::focusGained (FocusChangeType causa)
{
    const auto ahora = juce::Time::getMillisecondCounterHiRes();

    if (causa == focusChangedDirectly && ultimoControl != nullptr && ahora - momentoUltimoControl < plazoTrasClic
        && ahora - ultimaPulsacion >= plazoTrasClic)
        ultimoControl->grabKeyboardFocus();
}

bool Editor::esControl (juce::Component* c) const
{
    return c != nullptr && c != this && isParentOf (c) && c->getExplicitFocusOrder() > 0;
}

void Editor::mostrarMarca()
{
    auto* foco = juce::Component::getCurrentlyFocusedComponent();
    marca.seguir (conTeclado && esControl (foco) ? foco : nullptr);
}

void Editor::buscarControles (juce::Component& padre)
{
    for (auto* hijo : padre.getChildren())
    {
        if (auto* control = dynamic_cast<ControlEnlazado*> (hijo))
            controles.push_back (control);
        buscarControles (*hijo);
    }
}

void Editor::alSincronismoDePantalla()
{
    ultimoSincronismo = juce::Time::getMillisecondCounterHiRes();

    if (ultimoSincronismo - ultimoTick >= periodoTick - 3.0)
        timerCallback();
}

// Drive, character and the compensation switch change what the whole window shows (the
// curve, the names, the readout's colour); everything else moves in the right panel only.
void Editor::timerCallback()
{
    ultimoTick = juce::Time::getMillisecondCounterHiRes();

    const auto periodo = ultimoTick - ultimoSincronismo < 100.0 ? periodoVigilancia : (int) periodoTick;
    if (isTimerRunning() && getTimerInterval() != periodo)
        startTimer (periodo);

    for (auto* control : controles)
        control->sincronizar();

    lecturas = { procesador.nivelEntrada.load(), procesador.nivelSalida.load(), procesador.compensacionDb.load() };

    const auto drive = procesador.valor (Parametro::drive);
    const auto caracter = procesador.valor (Parametro::caracter);
    const auto compensar = procesador.valor (Parametro::compensar) > 0.5f;

    panelCaracter.marcarBoton (caracter);

    const bool cambioGeneral = drive != ultimoDrive || caracter != ultimoCaracter || compensar != ultimoCompensar;
    panelSalida.refrescar (lecturas, cambioGeneral);

    if (cambioGeneral)
    {
        ultimoDrive = drive;
        ultimoCaracter = caracter;
        ultimoCompensar = compensar;
        repaint();
    }
}

void Editor::paint (juce::Graphics& g)
{
    dibujarFondo (g);
}

void Editor::dibujarFondo (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setGradientFill (juce::ColourGradient (colorFondoInicio, 0.0f, 0.0f, colorFondoFin, w, h, false));
    g.fillRect (0.0f, 0.0f, w, h);

    // About fifty thick anti-aliased strokes: rendered once, then composited as one image,
    // made at the screen's own pixels so that a scaled window (HiDPI) stays sharp.
    const auto escala = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (texturaFondo.isNull() || escala != escalaTextura)
    {
        escalaTextura = escala;
        texturaFondo = juce::Image (juce::Image::ARGB, juce::roundToInt (w * escala), juce::roundToInt (h * escala), true);
        juce::Graphics gt (texturaFondo);
        gt.addTransform (juce::AffineTransform::scale (escala));
        gt.setColour (colorBlanco.withAlpha (0.1f));

        for (float x = -h; x < w; x += 26.0f)
        {
            juce::Path raya;
            raya.startNewSubPath (x, h);
            raya.lineTo (x + h, 0.0f);
            gt.strokePath (raya, juce::PathStrokeType (9.0f, juce::PathStrokeType::mitered,
                                                       juce::PathStrokeType::butt));
        }
    }

    if (escala == 1.0f)
        g.drawImageAt (texturaFondo, 0, 0);
    else
        g.drawImageTransformed (texturaFondo, juce::AffineTransform::scale (1.0f / escala));

    g.setGradientFill (juce::ColourGradient (colorBlanco.withAlpha (0.35f), 120.0f, 40.0f,
                                             colorBlanco.withAlpha (0.0f), 520.0f, 300.0f, true));
    g.fillRect (0.0f, 0.0f, w, h);
}
