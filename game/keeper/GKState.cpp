#include "game/keeper/GKState.h"

void GKState_Init() {}
void GKState_Reset() {}
void GKState_Update() {}
int GKState_GetFlag(int, int) { return 0; }
