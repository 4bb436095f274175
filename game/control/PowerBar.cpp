#include "game/control/PowerBar.h"

float PowerBar_GetPower(int) { return 0.0f; }

#include "game/shell/ServiceLog.h"

void PowerBar_Init() { ServiceLog_Record("PowerBar_Init", 0); }
void PowerBar_Update() { ServiceLog_Record("PowerBar_Update", 0); }
void PowerBar_StartHook() { ServiceLog_Record("PowerBar_StartHook", 0); }
