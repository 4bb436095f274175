#include "game/ui/Layout.h"

namespace {
int s_initialised;
}

void Layout_Init() { s_initialised = 1; }
int Layout_IsInitialised() { return s_initialised; }
int Layout_GetPrimaryPort() { return 0; }
