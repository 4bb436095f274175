#include "game/keeper/GKGoalMouth.h"

void GKGoalMouth_Init() {}
void GKGoalMouth_Reset() {}
void GKGoalMouth_ClearRushes() {}
void GKGoalMouth_Start() {}
void GKGoalMouth_End() {}
