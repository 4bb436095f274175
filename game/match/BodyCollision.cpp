#include "game/match/BodyCollision.h"

void BodyCollision_Init() {}
void BodyCollision_DeInit() {}
