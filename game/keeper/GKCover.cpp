#include "game/keeper/GKCover.h"

#include "game/shell/ServiceLog.h"

void GKCover_Init() { ServiceLog_Record("GKCover_Init", 0); }
void GKCover_RestartReset() { ServiceLog_Record("GKCover_RestartReset", 0); }
void GKCover_Update() { ServiceLog_Record("GKCover_Update", 0); }
void GKCover_RenderDebug() { ServiceLog_Record("GKCover_RenderDebug", 0); }
