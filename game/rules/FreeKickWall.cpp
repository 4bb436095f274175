#include "game/rules/FreeKickWall.h"

#include "game/shell/ServiceLog.h"

void FreeKickWall_Init() { ServiceLog_Record("FreeKickWall_Init", 0); }
void FreeKickWall_Reset() { ServiceLog_Record("FreeKickWall_Reset", 0); }
