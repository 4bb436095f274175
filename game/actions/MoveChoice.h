// Locomotion choice for a man moving to a target. A stand-in until the player
// actions are built: its entries, called by the match handler, do nothing.
#pragma once

void MoveChoice_Init(int restart);
void MoveChoice_Reset();

struct Footballer;
struct ActionPlan;
// Locomotion toward the target position: fills the plan, returns the
// animation (1452 none); not built yet: it builds nothing.
int MoveChoice_Exec(ActionPlan *plan, Footballer *f);
