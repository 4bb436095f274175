#include "game/rules/FreeKickWall.h"

void FreeKickWall_Init() {}
void FreeKickWall_Reset() {}
