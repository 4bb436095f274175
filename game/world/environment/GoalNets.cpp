#include "game/world/environment/GoalNets.h"

void GoalNets_Init() {}
void GoalNets_DeInit() {}
void GoalNets_Update() {}
