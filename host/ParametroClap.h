#pragma once

// A CLAP plug-in's parameter as the host tool holds it: its info from the plug-in, the
// plain value the host last knew, and a value the host set that still has to reach the
// plug-in (sent with the next process or flush, the latest one only).

#include <juce_audio_processors/juce_audio_processors.h>

#include "formats/clap/InterfazClap.h"

#include <atomic>

namespace anfitrion
{
    class InstanciaClap;

    class ParametroClap : public juce::HostedAudioProcessorParameter
    {
    public:
        ParametroClap (InstanciaClap& instancia, const clap_param_info& info);

        const clap_param_info& info() const noexcept { return datos; }
        bool esBypass() const noexcept { return (datos.flags & CLAP_PARAM_IS_BYPASS) != 0; }

        // The plain value as the plug-in reports it (its output events, a rescan).
        void valorDelPlugin (double plano);

        // The host's pending value, taken once: true and the value when there is one.
        bool tomarPendiente (double& plano) noexcept;

        float getValue() const override;
        void setValue (float normalizado) override;
        float getDefaultValue() const override;
        juce::String getName (int maximo) const override;
        juce::String getLabel() const override;
        juce::String getText (float normalizado, int maximo) const override;
        float getValueForText (const juce::String& texto) const override;
        int getNumSteps() const override;
        bool isDiscrete() const override;
        bool isBoolean() const override;
        bool isAutomatable() const override;
        juce::String getParameterID() const override;

    private:
        double aPlano (float normalizado) const noexcept;
        float aNormalizado (double plano) const noexcept;
        juce::String textoDe (double plano) const;

        InstanciaClap& instancia;
        const clap_param_info datos;
        std::atomic<double> plano;
        std::atomic<double> pendiente { 0.0 };
        std::atomic<bool> hayPendiente { false };
    };
}
