#include "game/control/PassTarget.h"

void PassTarget_RetargetMan(Footballer *) {}
