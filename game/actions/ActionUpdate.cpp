#include "game/actions/ActionUpdate.h"

#include "game/shell/ServiceLog.h"

void ActionUpdate_Init() { ServiceLog_Record("ActionUpdate_Init", 0); }
void ActionUpdate_Reset() { ServiceLog_Record("ActionUpdate_Reset", 0); }
void ActionUpdate_UpdateTeamActions() { ServiceLog_Record("ActionUpdate_UpdateTeamActions", 0); }
void ActionUpdate_UpdateAll() { ServiceLog_Record("ActionUpdate_UpdateAll", 0); }
void ActionUpdate_UpdateTeams() { ServiceLog_Record("ActionUpdate_UpdateTeams", 0); }
