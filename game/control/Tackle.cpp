#include "game/control/Tackle.h"

int Tackle_CheckStanding(BallState *, Footballer *) { return 0; }
