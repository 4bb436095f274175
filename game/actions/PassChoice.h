// Pass choice: the ball holder's two candidate passes. A stand-in until the
// player actions are built: its entries, called by the match handler, do
// nothing.
#pragma once

struct Footballer;

void PassChoice_Init();
void PassChoice_Reset();
void PassChoice_UpdateCandidates(Footballer *holder);

struct BallState;
struct ActionPlan;
// The pass handlers: fill the plan, return the animation (1452 none); not
// built yet: they build nothing. The start records the pass once fitted.
int PassChoice_PassToTarget(ActionPlan *plan, BallState *ball, Footballer *f);
int PassChoice_ExecPrimaryPass(ActionPlan *plan, BallState *ball, Footballer *f);
int PassChoice_ExecSecondaryPass(ActionPlan *plan, BallState *ball, Footballer *f);
void PassChoice_CommitReceiver(Footballer *f);
void PassChoice_StartPass(Footballer *f);
