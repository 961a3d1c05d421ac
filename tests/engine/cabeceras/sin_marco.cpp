// Every header of the engine, compiled with no framework on the include path: the
// engine's interface needs nothing of the framework (the build fails if one starts to).
#include "engine/Mezclador.h"
#include "engine/Motor.h"
#include "engine/NucleosFiltro.h"
#include "engine/NucleosSimd.h"
#include "engine/NucleosVectoriales.h"
#include "engine/Rampas.h"
#include "engine/RutaSimd.h"
#include "engine/Saturacion.h"
#include "engine/SaturacionVectorial.h"
#include "engine/Sobremuestreador.h"
#include "engine/TanhVectorial.h"

#if defined (JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED) || defined (JUCE_CORE_H_INCLUDED)
 #error "an engine header brought in the framework"
#endif
