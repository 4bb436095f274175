#include "game/ai/TeamRoles.h"

#include "game/shell/ServiceLog.h"

void TeamRoles_Update() { ServiceLog_Record("TeamRoles_Update", 0); }
void TeamRoles_OnControlGained() { ServiceLog_Record("TeamRoles_OnControlGained", 0); }
