#include "game/keeper/GKAttr.h"

void GKAttr_Init() {}
void GKAttr_RestartReset() {}
