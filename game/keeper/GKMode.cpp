#include "game/keeper/GKMode.h"

void GKMode_Init() {}
void GKMode_Reset() {}
void GKMode_RestartReset() {}
void GKMode_Update() {}
