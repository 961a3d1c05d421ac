#include "formats/clap/VentanaClap.h"
#include "formats/clap/PluginClap.h"

#include <cstring>

#if JUCE_LINUX
 #include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace juce
{
    // The framework's own step of its Linux message loop (juce_events): serve what is
    // waiting on its file descriptors, returning false when nothing was.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}
#endif

namespace
{
   #if JUCE_WINDOWS
    constexpr const char* apiPropia = CLAP_WINDOW_API_WIN32;
   #else
    constexpr const char* apiPropia = CLAP_WINDOW_API_X11;
   #endif
}

// The editor at the host's scale: this component is the editor's area once scaled, in the
// host window's pixels.
class VentanaClap::Contenedor : public juce::Component
{
public:
    explicit Contenedor (juce::AudioProcessorEditor* e) : editor (e)
    {
        setOpaque (true);
        addAndMakeVisible (*editor);
        editor->setTopLeftPosition (0, 0);
        ajustar();
    }

    ~Contenedor() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        editor.reset();
    }

    void fijarEscala (float factor)
    {
        editor->setScaleFactor (factor);
        ajustar();
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

private:
    void ajustar()
    {
        const auto area = getLocalArea (editor.get(), editor->getLocalBounds());
        setSize (area.getWidth(), area.getHeight());
    }

    void childBoundsChanged (Component*) override { ajustar(); }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

#if JUCE_LINUX
// The host's timer and file-descriptor callbacks run the framework's message loop.
class VentanaClap::Bucle : private juce::LinuxEventLoopInternal::Listener
{
public:
    explicit Bucle (PluginClap& p) : plugin (p)
    {
        const auto* anfitrion = p.anfitrion;
        tiempo = static_cast<const clap_host_timer_support*> (anfitrion->get_extension (anfitrion, CLAP_EXT_TIMER_SUPPORT));
        fds = static_cast<const clap_host_posix_fd_support*> (anfitrion->get_extension (anfitrion, CLAP_EXT_POSIX_FD_SUPPORT));

        if (tiempo != nullptr && ! tiempo->register_timer (anfitrion, 20, &idTemporizador))
            tiempo = nullptr;

        juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this);
        fdCallbacksChanged();
    }

    ~Bucle() override
    {
        juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this);
        quitarDescriptores();

        if (tiempo != nullptr)
            tiempo->unregister_timer (plugin.anfitrion, idTemporizador);
    }

    void alTemporizador()
    {
        plugin.entregarPendientes();
        servir();
    }

    void alDescriptor (int fd)
    {
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
    }

private:
    static void servir()
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
    }

    // The framework's set of descriptors changed (the X display opened with the first
    // window): the host follows it.
    void fdCallbacksChanged() override
    {
        quitarDescriptores();

        if (fds == nullptr)
            return;

        for (const auto fd : juce::LinuxEventLoopInternal::getRegisteredFds())
            if (fds->register_fd (plugin.anfitrion, fd, CLAP_POSIX_FD_READ))
                registrados.push_back (fd);
    }

    void quitarDescriptores()
    {
        for (const auto fd : registrados)
            fds->unregister_fd (plugin.anfitrion, fd);

        registrados.clear();
    }

    PluginClap& plugin;
    const clap_host_timer_support* tiempo = nullptr;
    const clap_host_posix_fd_support* fds = nullptr;
    clap_id idTemporizador = CLAP_INVALID_ID;
    std::vector<int> registrados;
};
#else
// On Windows the host's own message loop serves the framework's window.
class VentanaClap::Bucle
{
public:
    explicit Bucle (PluginClap&) {}
    void alTemporizador() {}
    void alDescriptor (int) {}
};
#endif

VentanaClap::VentanaClap (PluginClap& p) : plugin (p), bucle (std::make_unique<Bucle> (p)) {}

VentanaClap::~VentanaClap()
{
    destruir();
    bucle.reset();
}

VentanaClap& VentanaClap::de (const clap_plugin* p)
{
    return *static_cast<PluginClap*> (p->plugin_data)->ventana;
}

bool VentanaClap::crear()
{
    if (contenedor != nullptr)
        return false;

    auto* editor = plugin.procesador.createEditorIfNeeded();

    if (editor == nullptr)
        return false;

    contenedor = std::make_unique<Contenedor> (editor);
    contenedor->fijarEscala (escala);
    return true;
}

void VentanaClap::destruir()
{
    contenedor.reset();
}

// Some hosts give the scale in percent.
bool VentanaClap::fijarEscala (double s)
{
    if (! (s > 0.0))
        return false;

    escala = (float) (s > 50.0 ? s / 100.0 : s);

    if (contenedor != nullptr)
    {
        contenedor->fijarEscala (escala);

        const auto* anfitrionGui = static_cast<const clap_host_gui*> (plugin.anfitrion->get_extension (plugin.anfitrion, CLAP_EXT_GUI));
        if (anfitrionGui != nullptr && contenedor->isOnDesktop())
            anfitrionGui->request_resize (plugin.anfitrion, (uint32_t) contenedor->getWidth(), (uint32_t) contenedor->getHeight());
    }

    return true;
}

bool VentanaClap::tamano (uint32_t& ancho, uint32_t& alto) const
{
    if (contenedor == nullptr)
        return false;

    ancho = (uint32_t) contenedor->getWidth();
    alto = (uint32_t) contenedor->getHeight();
    return true;
}

bool VentanaClap::fijarPadre (const clap_window& ventana)
{
    if (contenedor == nullptr || ventana.api == nullptr || std::strcmp (ventana.api, apiPropia) != 0)
        return false;

   #if JUCE_WINDOWS
    auto* padre = ventana.win32;
   #else
    auto* padre = (void*) (juce::pointer_sized_uint) ventana.x11;
   #endif

    contenedor->setVisible (false);
    contenedor->addToDesktop (0, padre);
    contenedor->setTopLeftPosition (0, 0);
    contenedor->setVisible (true);
    return true;
}

bool VentanaClap::mostrar (bool visible)
{
    if (contenedor == nullptr)
        return false;

    contenedor->setVisible (visible);
    return true;
}

const clap_plugin_gui VentanaClap::gui {
    [] (const clap_plugin*, const char* api, bool flotante) { return ! flotante && api != nullptr && std::strcmp (api, apiPropia) == 0; },
    [] (const clap_plugin*, const char** api, bool* flotante)
    {
        if (api == nullptr || flotante == nullptr)
            return false;
        *api = apiPropia;
        *flotante = false;
        return true;
    },
    [] (const clap_plugin* p, const char* api, bool flotante)
    {
        return ! flotante && api != nullptr && std::strcmp (api, apiPropia) == 0 && de (p).crear();
    },
    [] (const clap_plugin* p) { de (p).destruir(); },
    [] (const clap_plugin* p, double s) { return de (p).fijarEscala (s); },
    [] (const clap_plugin* p, uint32_t* ancho, uint32_t* alto)
    {
        return ancho != nullptr && alto != nullptr && de (p).tamano (*ancho, *alto);
    },
    [] (const clap_plugin*) { return false; },
    [] (const clap_plugin*, clap_gui_resize_hints*) { return false; },
    [] (const clap_plugin*, uint32_t*, uint32_t*) { return false; },
    [] (const clap_plugin*, uint32_t, uint32_t) { return false; },
    [] (const clap_plugin* p, const clap_window* v) { return v != nullptr && de (p).fijarPadre (*v); },
    [] (const clap_plugin*, const clap_window*) { return false; },
    [] (const clap_plugin*, const char*) {},
    [] (const clap_plugin* p) { return de (p).mostrar (true); },
    [] (const clap_plugin* p) { return de (p).mostrar (false); }
};

const clap_plugin_timer_support VentanaClap::temporizador {
    [] (const clap_plugin* p, clap_id) { de (p).bucle->alTemporizador(); }
};

const clap_plugin_posix_fd_support VentanaClap::descriptores {
    [] (const clap_plugin* p, int fd, clap_posix_fd_flags) { de (p).bucle->alDescriptor (fd); }
};

const void* VentanaClap::extension (const char* id) noexcept
{
    if (std::strcmp (id, CLAP_EXT_GUI) == 0)
        return &gui;

   #if JUCE_LINUX
    if (std::strcmp (id, CLAP_EXT_TIMER_SUPPORT) == 0)
        return &temporizador;
    if (std::strcmp (id, CLAP_EXT_POSIX_FD_SUPPORT) == 0)
        return &descriptores;
   #endif

    return nullptr;
}
