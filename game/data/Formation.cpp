#include "game/data/Formation.h"

#include "game/shell/ServiceLog.h"

void Formation_LoadPositions() { ServiceLog_Record("Formation_LoadPositions", 0); }
void Formation_FreePositions() { ServiceLog_Record("Formation_FreePositions", 0); }
