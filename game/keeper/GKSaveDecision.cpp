#include "game/keeper/GKSaveDecision.h"

void GKSaveDecision_Init() {}
void GKSaveDecision_Reset() {}
