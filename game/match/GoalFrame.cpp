#include "game/match/GoalFrame.h"

void GoalFrame_Init() {}
void GoalFrame_FrameReset() {}
void GoalFrame_Test() {}
int GoalFrame_WasHitThisFrame() { return 0; }
