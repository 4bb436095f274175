#include "game/screens/Load.h"

void Load_SetMode(int, int) {}
