#include "game/keeper/GKSaveHierarchy.h"

#include "game/shell/ServiceLog.h"

void GKSaveHierarchy_Init() { ServiceLog_Record("GKSaveHierarchy_Init", 0); }
void GKSaveHierarchy_Reset() { ServiceLog_Record("GKSaveHierarchy_Reset", 0); }
