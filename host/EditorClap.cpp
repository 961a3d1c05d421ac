#include "EditorClap.h"
#include "InstanciaClap.h"

namespace anfitrion
{
    namespace
    {
       #if JUCE_WINDOWS
        constexpr const char* apiDeVentanas = CLAP_WINDOW_API_WIN32;
       #else
        constexpr const char* apiDeVentanas = CLAP_WINDOW_API_X11;
       #endif
    }

    std::unique_ptr<EditorClap> EditorClap::crear (InstanciaClap& instancia)
    {
        const auto* gui = instancia.extensionGui();
        const auto* plugin = instancia.plugin();

        if (gui == nullptr || ! gui->is_api_supported (plugin, apiDeVentanas, false)
            || ! gui->create (plugin, apiDeVentanas, false))
            return {};

        return std::unique_ptr<EditorClap> (new EditorClap (instancia));
    }

    EditorClap::EditorClap (InstanciaClap& i) : AudioProcessorEditor (i), instancia (i)
    {
        instancia.extensionGui()->set_scale (instancia.plugin(), 1.0);
        adoptarTamano();
    }

    void EditorClap::setScaleFactor (float escala)
    {
        instancia.extensionGui()->set_scale (instancia.plugin(), (double) escala);
        adoptarTamano();
    }

    // CLAP sizes are in the screen's pixels on X11 and win32, as this window's are here.
    void EditorClap::adoptarTamano()
    {
        uint32_t ancho = 0, alto = 0;

        if (instancia.extensionGui()->get_size (instancia.plugin(), &ancho, &alto))
            setSize ((int) ancho, (int) alto);
    }

    EditorClap::~EditorClap()
    {
        instancia.extensionGui()->destroy (instancia.plugin());
    }

    // The plug-in's window goes inside ours as soon as ours exists on the screen.
    void EditorClap::parentHierarchyChanged()
    {
        auto* par = getPeer();

        if (adjunto || par == nullptr)
            return;

        clap_window ventana {};
        ventana.api = apiDeVentanas;
       #if JUCE_WINDOWS
        ventana.win32 = par->getNativeHandle();
       #else
        ventana.x11 = (clap_xwnd) (juce::pointer_sized_uint) par->getNativeHandle();
       #endif

        const auto* gui = instancia.extensionGui();
        adjunto = gui->set_parent (instancia.plugin(), &ventana);

        if (adjunto)
            gui->show (instancia.plugin());
    }
}
