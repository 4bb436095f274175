#include "game/control/Slide.h"

int Slide_Setup(ActionPlan *, BallState *, Footballer *) { return 2; }
