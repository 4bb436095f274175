#include "game/actions/ActionAnim.h"

#include "game/actions/ActionPlan.h"

int ActionAnim_ExecReceive(ActionPlan *, Footballer *, int) { return ACTION_NO_ANIM; }
int ActionAnim_ChooseStepTowards(ActionPlan *, Footballer *, int) { return ACTION_NO_ANIM; }
int ActionAnim_ChooseTurnStep(ActionPlan *, Footballer *, int) { return ACTION_NO_ANIM; }
int ActionAnim_TurnToTarget(ActionPlan *, Footballer *) { return ACTION_NO_ANIM; }
