#include "game/rules/Shootout.h"

#include "game/shell/ServiceLog.h"

int Shootout_IsActive() { return ServiceLog_Answer("Shootout_IsActive", 0, 0); }
int Shootout_IsOver() { return 0; }
int Shootout_GetGoals(int team) { return ServiceLog_Answer("Shootout_GetGoals", team, 0); }
