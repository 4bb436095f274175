#include "game/keeper/GKGoalMouth.h"

#include "game/shell/ServiceLog.h"

void GKGoalMouth_Init() { ServiceLog_Record("GKGoalMouth_Init", 0); }
void GKGoalMouth_Reset() { ServiceLog_Record("GKGoalMouth_Reset", 0); }
void GKGoalMouth_ResetB() { ServiceLog_Record("GKGoalMouth_ResetB", 0); }
void GKGoalMouth_Start() { ServiceLog_Record("GKGoalMouth_Start", 0); }
void GKGoalMouth_End() { ServiceLog_Record("GKGoalMouth_End", 0); }
