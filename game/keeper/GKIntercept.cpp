#include "game/keeper/GKIntercept.h"

#include "game/shell/ServiceLog.h"

void GKIntercept_Init() { ServiceLog_Record("GKIntercept_Init", 0); }
void GKIntercept_Reset() { ServiceLog_Record("GKIntercept_Reset", 0); }
void GKIntercept_RestartReset() { ServiceLog_Record("GKIntercept_RestartReset", 0); }
void GKIntercept_Update() { ServiceLog_Record("GKIntercept_Update", 0); }
