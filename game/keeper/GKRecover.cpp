#include "game/keeper/GKRecover.h"

#include "game/shell/ServiceLog.h"

void GKRecover_Init() { ServiceLog_Record("GKRecover_Init", 0); }
void GKRecover_Reset() { ServiceLog_Record("GKRecover_Reset", 0); }
void GKRecover_ResetB() { ServiceLog_Record("GKRecover_ResetB", 0); }
void GKRecover_RestartReset() { ServiceLog_Record("GKRecover_RestartReset", 0); }
void GKRecover_Update() { ServiceLog_Record("GKRecover_Update", 0); }
