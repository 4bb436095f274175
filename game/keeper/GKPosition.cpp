#include "game/keeper/GKPosition.h"

void GKPosition_Init() {}
void GKPosition_Reset() {}
void GKPosition_RestartReset() {}
void GKPosition_Update() {}
int GKPosition_IsKeeperEngaged(int) { return 0; }
