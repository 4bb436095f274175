#include "game/control/Support.h"

void Support_Init() {}
void Support_InitB() {}
void Support_Hook() {}
void Support_UpdateGrid() {}
