#include "game/keeper/GKCover.h"

void GKCover_Init() {}
void GKCover_RestartReset() {}
void GKCover_Update() {}
void GKCover_RenderDebug() {}
