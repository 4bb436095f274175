/*
 * Supplies an empty match-start entry, so calling it changes nothing.
 */
#include "game/keeper/GKDistribution.h"

void GKDistribution_Init() {}
