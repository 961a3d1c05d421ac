#pragma once

// The host library the host tool's commands and the tests through the built plug-in
// share: the formats it hosts (Formato.h), the plug-in's parameters by string ID, offline
// rendering and the built-in demo. A module is always loaded by path; nothing here links
// the plug-in's classes.

#include "Demo.h"
#include "Formato.h"
#include "FormatoLv2.h"
#include "FormatoVst3.h"
#include "Parametros.h"
#include "Render.h"
