#include "game/actions/Shield.h"

#include "game/match/ActionPlan.h"

int Shield_ChooseAnim(Footballer *, int) { return ACTION_NO_ANIM; }
void Shield_Update() {}
