#include "game/keeper/GKIntercept.h"

void GKIntercept_Init() {}
void GKIntercept_Reset() {}
void GKIntercept_RestartReset() {}
void GKIntercept_Update() {}
