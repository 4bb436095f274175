#include "game/keeper/GKPenaltyDive.h"

int GKPenaltyDive_IsReleasing(int) { return 0; }
int GKPenaltyDive_IsKeeperPenaltyTaker(int) { return 0; }
