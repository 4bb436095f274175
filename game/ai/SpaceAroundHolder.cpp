/*
 * Both entry points have empty bodies, so calling them changes nothing.
 */
#include "game/ai/SpaceAroundHolder.h"

void SpaceAroundHolder_Init() {}
void SpaceAroundHolder_Update() {}
