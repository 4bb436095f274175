#include "game/control/PowerBar.h"

float PowerBar_GetPower(int) { return 0.0f; }
