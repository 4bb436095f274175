#include "game/keeper/GKPosition.h"

#include "game/shell/ServiceLog.h"

void GKPosition_Init() { ServiceLog_Record("GKPosition_Init", 0); }
void GKPosition_Reset() { ServiceLog_Record("GKPosition_Reset", 0); }
void GKPosition_RestartReset() { ServiceLog_Record("GKPosition_RestartReset", 0); }
void GKPosition_Update() { ServiceLog_Record("GKPosition_Update", 0); }
