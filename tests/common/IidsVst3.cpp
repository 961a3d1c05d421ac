// The VST3 interfaces' IDs the host of prueba_vst3.cpp asks for, defined once, from the VST3
// SDK's own files (the framework's copy of its interfaces).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wshadow"
#include <pluginterfaces/base/coreiids.cpp>
#include <pluginterfaces/base/funknown.cpp>
#include <public.sdk/source/vst/vstinitiids.cpp>
#include <pluginterfaces/gui/iplugview.h>

namespace Steinberg
{
    DEF_CLASS_IID (IPlugView)
    DEF_CLASS_IID (IPlugFrame)

    namespace Linux
    {
        DEF_CLASS_IID (IRunLoop)
    }
}
#pragma GCC diagnostic pop
