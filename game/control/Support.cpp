#include "game/control/Support.h"

void Support_Init() {}
void Support_InitHook() {}
void Support_Hook() {}
void Support_UpdateGrid() {}
int Support_IsSupporter(const Footballer *) { return 0; }
Footballer *Support_GetActiveMan(int) { return nullptr; }
int Support_BallIntoSpaceTarget(Vector4 *) { return 0; }
