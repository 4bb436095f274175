#include "game/data/Formation.h"

void Formation_LoadPositions() {}
void Formation_FreePositions() {}
