#pragma once

// What a raw VST3 host hands process besides audio: parameter changes, one point per
// parameter, in room kept aside (nothing allocated while audio runs); and the framework's
// bypass parameter, found by its flag. Beside Vst3Directo.h.

#include "Vst3Directo.h"

#include <array>

namespace vst3_directo
{
    class Cola : public Vst::IParamValueQueue
    {
    public:
        tresult PLUGIN_API queryInterface (const TUID, void** obj) override { *obj = nullptr; return kNoInterface; }
        SIN_CONTEO
        Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        int32 PLUGIN_API getPointCount() override { return 1; }
        tresult PLUGIN_API getPoint (int32 i, int32& muestra, Vst::ParamValue& v) override
        {
            if (i != 0) return kResultFalse;
            muestra = 0;
            v = valor;
            return kResultTrue;
        }
        tresult PLUGIN_API addPoint (int32, Vst::ParamValue v, int32& i) override { valor = v; i = 0; return kResultTrue; }

        Vst::ParamID id = 0;
        Vst::ParamValue valor = 0.0;
    };

    class Cambios : public Vst::IParameterChanges
    {
    public:
        tresult PLUGIN_API queryInterface (const TUID, void** obj) override { *obj = nullptr; return kNoInterface; }
        SIN_CONTEO
        int32 PLUGIN_API getParameterCount() override { return usadas; }
        Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 i) override { return i < usadas ? &colas[(size_t) i] : nullptr; }
        Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID& id, int32& i) override
        {
            for (i = 0; i < usadas; ++i)
                if (colas[(size_t) i].id == id)
                    return &colas[(size_t) i];

            if (usadas == (int32) colas.size())
                return nullptr;

            colas[(size_t) usadas].id = id;
            return &colas[(size_t) (i = usadas++)];
        }

        // One change, as a host's automation sends it.
        void poner (Vst::ParamID id, Vst::ParamValue valor)
        {
            int32 indice = 0;
            if (auto* cola = addParameterData (id, indice))
                cola->addPoint (0, valor, indice);
        }

        std::array<Cola, 16> colas;
        int32 usadas = 0;
    };

    // The parameter the controller flags as the bypass (0 when there is none).
    inline Vst::ParamID idBypass (Vst::IEditController& controlador)
    {
        for (int32 i = 0; i < controlador.getParameterCount(); ++i)
        {
            Vst::ParameterInfo info;
            if (controlador.getParameterInfo (i, info) == kResultOk && (info.flags & Vst::ParameterInfo::kIsBypass) != 0)
                return info.id;
        }

        return 0;
    }
}
