#include "game/keeper/GKMode.h"

#include "game/shell/ServiceLog.h"

void GKMode_Init() { ServiceLog_Record("GKMode_Init", 0); }
void GKMode_Reset() { ServiceLog_Record("GKMode_Reset", 0); }
void GKMode_RestartReset() { ServiceLog_Record("GKMode_RestartReset", 0); }
void GKMode_Update() { ServiceLog_Record("GKMode_Update", 0); }
