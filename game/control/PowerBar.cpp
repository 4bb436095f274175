#include "game/control/PowerBar.h"

float PowerBar_GetPower(int) { return 0.0f; }

void PowerBar_Init() {}
void PowerBar_Update() {}
void PowerBar_StartHook() {}
