#include "game/keeper/GKState.h"

#include "game/shell/ServiceLog.h"

void GKState_Init() { ServiceLog_Record("GKState_Init", 0); }
void GKState_Reset() { ServiceLog_Record("GKState_Reset", 0); }
void GKState_Update() { ServiceLog_Record("GKState_Update", 0); }
