#pragma once

// The VST3's silence flags, included by the patched copy of the framework's VST3 client
// (formats/vst3/parchear.cmake, "silence-flags"). A host that flags an input channel as
// silent has cleared it (or filled it with something it calls silence); one that reads an
// output's flags may skip what comes after a plug-in that went quiet.
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace silencio_vst3
{
    // Every sample +0 or -0 (on the bits: a NaN is not silence).
    inline bool enCero (const float* x, int n) noexcept
    {
        std::uint32_t unidos = 0;
        for (int i = 0; i < n; ++i)
        {
            std::uint32_t bits;
            std::memcpy (&bits, x + i, sizeof (bits));
            unidos |= bits & 0x7fffffffu;
        }

        return unidos == 0;
    }

    // The main input's channels the host flags as silent are taken as exactly that: zeros,
    // where the plug-in's own buffer holds them, so the engine sees silence it can rest on.
    template <typename Buffer>
    void limpiarEntradasEnSilencio (const Steinberg::Vst::ProcessData& data, Buffer& buffer) noexcept
    {
        if (data.numInputs <= 0 || data.inputs == nullptr || data.numSamples <= 0)
            return;

        const auto banderas = data.inputs[0].silenceFlags;
        const int canales = std::min ({ (int) data.inputs[0].numChannels, buffer.getNumChannels(), 64 });

        for (int ch = 0; ch < canales; ++ch)
        {
            if (((banderas >> ch) & 1u) == 0)
                continue;

            auto* muestras = buffer.getWritePointer (ch);
            std::fill (muestras, muestras + std::min (data.numSamples, buffer.getNumSamples()), 0);
        }
    }

    // Each output channel's flag set when its block is all zeros, cleared otherwise.
    inline void marcarSalidas (Steinberg::Vst::ProcessData& data) noexcept
    {
        if (data.outputs == nullptr || data.numSamples <= 0 || data.symbolicSampleSize != Steinberg::Vst::kSample32)
            return;

        for (int bus = 0; bus < data.numOutputs; ++bus)
        {
            auto& salida = data.outputs[bus];
            std::uint64_t banderas = 0;

            for (int ch = 0; ch < std::min<int> (salida.numChannels, 64); ++ch)
                if (salida.channelBuffers32 != nullptr && salida.channelBuffers32[ch] != nullptr
                    && enCero (salida.channelBuffers32[ch], data.numSamples))
                    banderas |= std::uint64_t { 1 } << ch;

            salida.silenceFlags = banderas;
        }
    }
}
