#include "game/keeper/GKSaveHierarchy.h"

void GKSaveHierarchy_Init() {}
void GKSaveHierarchy_Reset() {}
