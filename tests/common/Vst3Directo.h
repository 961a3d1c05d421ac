#pragma once

// The VST3 interfaces alone (the framework's copy of the SDK's headers, no framework
// classes): the built module loaded by path, its component and controller created,
// initialised and connected as hosts do it, and a byte stream for states. Link
// tests/common/IidsVst3.cpp beside it.

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#pragma GCC diagnostic pop

namespace vst3_directo
{
    using namespace Steinberg;

    // The host's objects live as long as the test: reference counts are not kept.
    #define SIN_CONTEO \
        uint32 PLUGIN_API addRef() override { return 1; } \
        uint32 PLUGIN_API release() override { return 1; }

    // A stream over bytes kept by the host (the component's state).
    class Flujo : public IBStream
    {
    public:
        tresult PLUGIN_API queryInterface (const TUID, void** obj) override { *obj = nullptr; return kNoInterface; }
        SIN_CONTEO
        tresult PLUGIN_API read (void* destino, int32 n, int32* leidos) override
        {
            n = std::max<int32> (0, std::min<int32> (n, (int32) datos.size() - posicion));
            if (n > 0)
                std::memcpy (destino, datos.data() + posicion, (size_t) n);
            posicion += n;
            if (leidos != nullptr) *leidos = n;
            return kResultOk;
        }
        tresult PLUGIN_API write (void* origen, int32 n, int32* escritos) override
        {
            datos.insert (datos.end(), static_cast<char*> (origen), static_cast<char*> (origen) + n);
            if (escritos != nullptr) *escritos = n;
            return kResultOk;
        }
        tresult PLUGIN_API seek (int64 pos, int32 modo, int64* resultado) override
        {
            posicion = (int32) (modo == kIBSeekSet ? pos : modo == kIBSeekCur ? posicion + pos : (int64) datos.size() + pos);
            if (resultado != nullptr) *resultado = posicion;
            return kResultOk;
        }
        tresult PLUGIN_API tell (int64* pos) override { *pos = posicion; return kResultOk; }

        std::vector<char> datos;
        int32 posicion = 0;
    };

    template <typename Interfaz>
    inline Interfaz* pedir (FUnknown* objeto, const TUID iid)
    {
        void* resultado = nullptr;
        return objeto != nullptr && objeto->queryInterface (iid, &resultado) == kResultOk ? static_cast<Interfaz*> (resultado)
                                                                                          : nullptr;
    }

    // The module, its factory, one component and its controller, connected; all released,
    // terminated and unloaded again in the order hosts do it.
    class Modulo
    {
    public:
        explicit Modulo (const char* ruta)
        {
            biblioteca = dlopen (ruta, RTLD_NOW | RTLD_LOCAL);
            if (biblioteca == nullptr)
                throw std::runtime_error (std::string ("cannot load the VST3 module: ") + dlerror());

            auto entrada = (bool (*) (void*)) dlsym (biblioteca, "ModuleEntry");
            salida = (bool (*)()) dlsym (biblioteca, "ModuleExit");
            auto obtenerFabrica = (IPluginFactory* (*)()) dlsym (biblioteca, "GetPluginFactory");
            if (entrada == nullptr || salida == nullptr || obtenerFabrica == nullptr || ! entrada (biblioteca))
                throw std::runtime_error ("the VST3 module lacks its entry points");

            fabrica = obtenerFabrica();
            for (int32 i = 0; i < fabrica->countClasses() && componente == nullptr; ++i)
            {
                PClassInfo info;
                if (fabrica->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
                    fabrica->createInstance (info.cid, Vst::IComponent::iid, (void**) &componente);
            }

            TUID idControlador;
            if (componente == nullptr || componente->initialize (nullptr) != kResultOk
                || componente->getControllerClassId (idControlador) != kResultOk
                || fabrica->createInstance (idControlador, Vst::IEditController::iid, (void**) &controlador) != kResultOk
                || controlador->initialize (nullptr) != kResultOk)
                throw std::runtime_error ("the VST3 module's component or controller would not start");

            conexionComponente = pedir<Vst::IConnectionPoint> (componente, Vst::IConnectionPoint::iid);
            conexionControlador = pedir<Vst::IConnectionPoint> (controlador, Vst::IConnectionPoint::iid);
            if (conexionComponente == nullptr || conexionControlador == nullptr)
                throw std::runtime_error ("the VST3 module's component and controller cannot be connected");

            conexionComponente->connect (conexionControlador);
            conexionControlador->connect (conexionComponente);
        }

        ~Modulo()
        {
            conexionComponente->disconnect (conexionControlador);
            conexionControlador->disconnect (conexionComponente);
            conexionComponente->release();
            conexionControlador->release();
            controlador->terminate();
            componente->terminate();
            controlador->release();
            componente->release();
            fabrica->release();
            salida();
        }

        Vst::IComponent* componente = nullptr;
        Vst::IEditController* controlador = nullptr;

    private:
        void* biblioteca = nullptr;
        bool (*salida)() = nullptr;
        IPluginFactory* fabrica = nullptr;
        Vst::IConnectionPoint* conexionComponente = nullptr;
        Vst::IConnectionPoint* conexionControlador = nullptr;
    };
}
