#include "game/keeper/GKReach.h"

void GKReach_RebuildTeam(int) {}

void GKReach_Init() {}
void GKReach_Reset() {}
