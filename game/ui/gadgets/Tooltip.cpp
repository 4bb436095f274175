#include "game/ui/gadgets/Tooltip.h"

namespace {
int s_initialised;
}

void Tooltip_Init() { s_initialised = 1; }
int Tooltip_IsInitialised() { return s_initialised; }
