#include "game/keeper/GKAttr.h"

#include "game/shell/ServiceLog.h"

void GKAttr_Init() { ServiceLog_Record("GKAttr_Init", 0); }
void GKAttr_RestartReset() { ServiceLog_Record("GKAttr_RestartReset", 0); }
