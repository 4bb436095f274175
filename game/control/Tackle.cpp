#include "game/control/Tackle.h"

void Tackle_TakePlan(ActionPlan *, Footballer *) {}
int Tackle_CheckStanding(BallState *, Footballer *) { return 0; }
