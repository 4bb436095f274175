/*
 * Provides the cutscene actors' two plan steps, which leave the plan untouched.
 */
#include "game/presentation/CutsceneActor.h"

void CutsceneActor_Step(ActionPlan *) {}
void CutsceneActor_Turn(ActionPlan *) {}
