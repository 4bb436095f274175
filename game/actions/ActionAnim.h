// Turn, step and receive animation choice by angle and distance. A stand-in
// until the player actions are built: each handler fills nothing and
// returns 1452 (no animation).
#pragma once

struct ActionPlan;
struct Footballer;

int ActionAnim_ExecReceive(ActionPlan *plan, Footballer *f, int code);
int ActionAnim_ChooseStepTowards(ActionPlan *plan, Footballer *f, int now);
int ActionAnim_ChooseTurnStep(ActionPlan *plan, Footballer *f, int now);
int ActionAnim_TurnToTarget(ActionPlan *plan, Footballer *f);
