#include "game/match/GoalFrame.h"

#include "game/shell/ServiceLog.h"

void GoalFrame_Init() { ServiceLog_Record("GoalFrame_Init", 0); }
void GoalFrame_FrameReset() { ServiceLog_Record("GoalFrame_FrameReset", 0); }
void GoalFrame_Test() { ServiceLog_Record("GoalFrame_Test", 0); }
int GoalFrame_WasHitThisFrame() { return ServiceLog_Answer("GoalFrame_WasHitThisFrame", 0, 0); }
