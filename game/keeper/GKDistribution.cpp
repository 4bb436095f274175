#include "game/keeper/GKDistribution.h"

#include "game/shell/ServiceLog.h"

void GKDistribution_Init() { ServiceLog_Record("GKDistribution_Init", 0); }
