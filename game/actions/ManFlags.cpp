#include "game/actions/ManFlags.h"

#include "game/shell/ServiceLog.h"

void ManFlags_Start() { ServiceLog_Record("ManFlags_Start", 0); }
void ManFlags_Stop() { ServiceLog_Record("ManFlags_Stop", 0); }
void ManFlags_StartHook() { ServiceLog_Record("ManFlags_StartHook", 0); }
void ManFlags_ResetHook() { ServiceLog_Record("ManFlags_ResetHook", 0); }
