// Kick actions: crosses, shots, volleys, headers and strikes. A stand-in
// until the player actions are built: its entries, called by the match
// handler, do nothing.
#pragma once

void KickAction_Init();
void KickAction_InitHook();
void KickAction_ResetTouchRecords();
void KickAction_Reset();
void KickAction_FrameStart();
void KickAction_RestartReset();

struct Footballer;
struct BallState;
struct ActionPlan;
// The kick handlers the executor dispatches to: each fills the plan (its
// chain, kick and kick class) and returns the animation it starts, 1452 for
// none. Not built yet: they build nothing.
int KickAction_Cross(ActionPlan *plan, BallState *ball, Footballer *f, int code);
int KickAction_PowerShot(ActionPlan *plan, BallState *ball, Footballer *f);
int KickAction_Strike(ActionPlan *plan, float *outValue, BallState *ball, Footballer *f);
// After a fitted strike: the strike at goal with the handler's value.
void KickAction_StrikeAtGoal(float *value, BallState *ball, Footballer *f);
int KickAction_FirstTouchDirection(ActionPlan *plan, BallState *ball, Footballer *f);

// A human taker's penalty in the shoot-out; returns the kick animation,
// 1452 none.
int KickAction_PenaltyShot(ActionPlan *plan, BallState *ball, Footballer *f);
