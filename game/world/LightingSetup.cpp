#include "game/world/LightingSetup.h"

void LightingSetup_StartUp(const int[2]) {}
void LightingSetup_Release() {}
