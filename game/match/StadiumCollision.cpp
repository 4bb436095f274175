#include "game/match/StadiumCollision.h"

void StadiumCollision_Test() {}
int StadiumCollision_IsBallHidden() { return 0; }
