// Cutscene actors' steps. A stand-in until the cutscenes drive men: the
// steps fill nothing.
#pragma once

struct ActionPlan;

void CutsceneActor_Step(ActionPlan *plan);
void CutsceneActor_Turn(ActionPlan *plan);
