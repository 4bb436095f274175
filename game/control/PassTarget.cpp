#include "game/control/PassTarget.h"

void PassTarget_RetargetMan(Footballer *) {}

float PassTarget_GetDefaultLoft() { return 0.0174533f; }
