#include "game/control/Tackle.h"

void Tackle_TakePlan(ActionPlan *, Footballer *) {}
