#include "game/actions/KickAction.h"

void KickAction_Init() {}
void KickAction_InitHook() {}
void KickAction_ResetTouchRecords() {}
void KickAction_Reset() {}
void KickAction_FrameStart() {}
void KickAction_RestartReset() {}

int KickAction_Cross(ActionPlan *, BallState *, Footballer *, int) { return 1452; }
int KickAction_PowerShot(ActionPlan *, BallState *, Footballer *) { return 1452; }
int KickAction_Strike(ActionPlan *, float *outValue, BallState *, Footballer *)
{
    if (outValue) *outValue = 0.0f;
    return 1452;
}
void KickAction_StrikeAtGoal(float *, BallState *, Footballer *) {}
int KickAction_FirstTouchDirection(ActionPlan *, BallState *, Footballer *) { return 1452; }

int KickAction_PenaltyShot(ActionPlan *, BallState *, Footballer *) { return 1452; }
