#include "game/world/LightingSetup.h"

#include "game/shell/ServiceLog.h"

void LightingSetup_StartUp(const int pair[2]) { ServiceLog_Record("LightingSetup_StartUp", pair ? pair[0] : 0); }
void LightingSetup_Release() { ServiceLog_Record("LightingSetup_Release", 0); }
