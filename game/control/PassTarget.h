// Pass targeting. A stand-in until user control is built: nothing is
// targeted; the default loft is the only answer.
#pragma once

struct Footballer;

// Recomputes the man's pass result from his heading or pending action.
void PassTarget_RetargetMan(Footballer *f);

// The loft of every pass: 1 degree, in radians.
float PassTarget_GetDefaultLoft();

// Per-match entries and steps called by the match handler.
void PassTarget_Init();
void PassTarget_InitShotAim();
void PassTarget_UpdateForHolder(Footballer *holder);

struct ActionPlan;
struct BallState;
// The pass along the current pass result (codes 1 and 2): fills the plan,
// returns the animation (1452 none); nothing is targeted yet.
int PassTarget_ExecPass(ActionPlan *plan, BallState *ball, Footballer *f);
// After the pass chain fitted: the pass is in flight.
void PassTarget_StartPass(Footballer *f, ActionPlan *plan);
