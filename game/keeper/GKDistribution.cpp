#include "game/keeper/GKDistribution.h"

void GKDistribution_Init() {}

void GKDistribution_TakeChain(ActionPlan *, Footballer *) {}
