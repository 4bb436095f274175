#include "game/keeper/GKSaveDecision.h"

#include "game/shell/ServiceLog.h"

void GKSaveDecision_Init() { ServiceLog_Record("GKSaveDecision_Init", 0); }
void GKSaveDecision_Reset() { ServiceLog_Record("GKSaveDecision_Reset", 0); }
