#include "game/keeper/GKAction.h"

int GKAction_IsSaveAnim(int) { return 0; }

void GKAction_Init() {}

void GKAction_PrepareContact(ActionPlan *, BallState *, Footballer *) {}
