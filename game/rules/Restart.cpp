#include "game/rules/Restart.h"

#include "game/shell/ServiceLog.h"

int Restart_GetDecisionKind() { return ServiceLog_Answer("Restart_GetDecisionKind", 0, 0); }
int Restart_GetDecisionTeam() { return ServiceLog_Answer("Restart_GetDecisionTeam", 0, 0); }
