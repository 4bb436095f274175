#include "game/ai/SpaceAroundHolder.h"

#include "game/shell/ServiceLog.h"

void SpaceAroundHolder_Init() { ServiceLog_Record("SpaceAroundHolder_Init", 0); }
void SpaceAroundHolder_Update() { ServiceLog_Record("SpaceAroundHolder_Update", 0); }
