#include "game/actions/TeamAction.h"

#include "game/shell/ServiceLog.h"

void TeamAction_Init() { ServiceLog_Record("TeamAction_Init", 0); }
void TeamAction_InitHook() { ServiceLog_Record("TeamAction_InitHook", 0); }
