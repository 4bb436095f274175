#include "game/world/fx/FxLights.h"

void FxLights_RenderMask() {}
void FxLights_RenderGlow() {}
