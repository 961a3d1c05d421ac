#include "FabricaVst3.h"

#include <cstring>

#if JUCE_LINUX || JUCE_BSD
 #include <dlfcn.h>
#endif

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wnon-virtual-dtor", "-Wzero-as-null-pointer-constant",
                                     "-Wextra-semi", "-Wunused-parameter", "-Wfloat-equal")
#include <pluginterfaces/base/ipluginbase.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

namespace anfitrion
{
    namespace
    {
        // The factory's fixed-size char arrays are not always terminated.
        template <size_t N>
        juce::String textoFijo (const Steinberg::char8 (&campo)[N])
        {
            return juce::String::fromUTF8 (campo, (int) strnlen (campo, N));
        }

        // The four 32-bit words of a class ID, in the order the VST3 SDK prints
        // them; the byte layout of the 16-byte ID differs on Windows.
        juce::String textoIdClase (const Steinberg::TUID id)
        {
            auto b = [&] (int i) { return (juce::uint32) (juce::uint8) id[i]; };
            auto grande = [&] (int i) { return b (i) << 24 | b (i + 1) << 16 | b (i + 2) << 8 | b (i + 3); };

           #if COM_COMPATIBLE
            const juce::uint32 palabras[] { b (3) << 24 | b (2) << 16 | b (1) << 8 | b (0),
                                            b (5) << 24 | b (4) << 16 | b (7) << 8 | b (6),
                                            grande (8), grande (12) };
           #else
            const juce::uint32 palabras[] { grande (0), grande (4), grande (8), grande (12) };
           #endif

            juce::String resultado;

            for (auto palabra : palabras)
                resultado << juce::String::toHexString ((juce::int64) palabra).paddedLeft ('0', 8).toUpperCase();

            return resultado;
        }

        InfoClase leerClase (Steinberg::IPluginFactory& fabrica, Steinberg::IPluginFactory2* fabrica2, int indice)
        {
            InfoClase clase;

            if (fabrica2 != nullptr)
            {
                Steinberg::PClassInfo2 info;

                if (fabrica2->getClassInfo2 (indice, &info) == Steinberg::kResultOk)
                {
                    clase.idClase       = textoIdClase (info.cid);
                    clase.cardinalidad  = info.cardinality;
                    clase.categoria     = textoFijo (info.category);
                    clase.nombre        = textoFijo (info.name);
                    clase.banderas      = info.classFlags;
                    clase.subcategorias = textoFijo (info.subCategories);
                    clase.fabricante    = textoFijo (info.vendor);
                    clase.version       = textoFijo (info.version);
                    clase.versionSdk    = textoFijo (info.sdkVersion);
                    return clase;
                }
            }

            Steinberg::PClassInfo info;

            if (fabrica.getClassInfo (indice, &info) == Steinberg::kResultOk)
            {
                clase.idClase      = textoIdClase (info.cid);
                clase.cardinalidad = info.cardinality;
                clase.categoria    = textoFijo (info.category);
                clase.nombre       = textoFijo (info.name);
            }

            return clase;
        }

        InfoFabrica leerInfoFabrica (Steinberg::IPluginFactory& fabrica)
        {
            InfoFabrica resultado;
            Steinberg::PFactoryInfo info;

            if (fabrica.getFactoryInfo (&info) == Steinberg::kResultOk)
            {
                resultado.fabricante = textoFijo (info.vendor);
                resultado.url        = textoFijo (info.url);
                resultado.correo     = textoFijo (info.email);
                resultado.banderas   = info.flags;
            }

            Steinberg::IPluginFactory2* fabrica2 = nullptr;

            if (fabrica.queryInterface (Steinberg::IPluginFactory2_iid, (void**) &fabrica2) != Steinberg::kResultOk)
                fabrica2 = nullptr;

            for (int i = 0; i < fabrica.countClasses(); ++i)
                resultado.clases.push_back (leerClase (fabrica, fabrica2, i));

            if (fabrica2 != nullptr)
                fabrica2->release();

            return resultado;
        }

        juce::String ultimoErrorBiblioteca()
        {
           #if JUCE_LINUX || JUCE_BSD
            if (auto* mensaje = dlerror())
                return mensaje;
           #endif

            return "unknown reason";
        }

        using ObtenerFabrica = Steinberg::IPluginFactory* (*)();

        // What the module's factory says, between the module's set-up and tear-down.
        std::optional<InfoFabrica> pedirFabrica (ObtenerFabrica obtenerFabrica, const juce::File& modulo,
                                                 juce::String& error)
        {
            auto* fabrica = obtenerFabrica();

            if (fabrica == nullptr)
            {
                error = "the module returned no factory: " + modulo.getFullPathName();
                return {};
            }

            auto resultado = leerInfoFabrica (*fabrica);
            fabrica->release();
            return resultado;
        }
    }

    std::optional<InfoFabrica> leerFabricaDe (const juce::File& binario, const juce::File& modulo, juce::String& error)
    {
        juce::DynamicLibrary biblioteca;

        if (! biblioteca.open (binario.getFullPathName()))
        {
            error = "cannot load module " + modulo.getFullPathName() + ": " + ultimoErrorBiblioteca();
            return {};
        }

        using Entrada = bool (*) (void*);
        using Salida = bool (*)();

        auto entrada = (Entrada) biblioteca.getFunction ("ModuleEntry");
        auto salida = (Salida) biblioteca.getFunction ("ModuleExit");
        auto obtenerFabrica = (ObtenerFabrica) biblioteca.getFunction ("GetPluginFactory");

        if (obtenerFabrica == nullptr)
        {
            error = "not a VST3 module (no GetPluginFactory): " + modulo.getFullPathName();
            return {};
        }

        if (entrada != nullptr && ! entrada (biblioteca.getNativeHandle()))
        {
            error = "the module's ModuleEntry failed: " + modulo.getFullPathName();
            return {};
        }

       #if JUCE_WINDOWS
        // A Windows module is set up and torn down by InitDll and ExitDll instead.
        auto iniciar = (Salida) biblioteca.getFunction ("InitDll");
        auto terminar = (Salida) biblioteca.getFunction ("ExitDll");

        if (iniciar == nullptr || terminar == nullptr || ! iniciar())
        {
            error = "the module's InitDll is missing or failed: " + modulo.getFullPathName();
            return {};
        }
       #endif

        auto resultado = pedirFabrica (obtenerFabrica, modulo, error);

        if (entrada != nullptr && salida != nullptr)
            salida();

       #if JUCE_WINDOWS
        if (! terminar())
        {
            error = "the module's ExitDll failed: " + modulo.getFullPathName();
            return {};
        }
       #endif

        return resultado;
    }
}
