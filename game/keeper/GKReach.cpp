#include "game/keeper/GKReach.h"

#include "game/shell/ServiceLog.h"

void GKReach_RebuildTeam(int team) { ServiceLog_Record("GKReach_RebuildTeam", team); }
