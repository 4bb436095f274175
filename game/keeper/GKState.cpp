#include "game/keeper/GKState.h"

void GKState_Init() {}
void GKState_Reset() {}
void GKState_Update() {}
