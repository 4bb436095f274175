#include "game/keeper/GKReach.h"

#include "game/shell/ServiceLog.h"

void GKReach_RebuildTeam(int team) { ServiceLog_Record("GKReach_RebuildTeam", team); }

void GKReach_Init() { ServiceLog_Record("GKReach_Init", 0); }
void GKReach_Reset() { ServiceLog_Record("GKReach_Reset", 0); }
