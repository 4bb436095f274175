#include "game/ai/PlayerAI.h"

#include "Core/math/MathFunctions.h"
#include "game/control/Selection.h"

PlayerAIRecord *PlayerAI_GetRecord(const Footballer *) { return nullptr; }

int PlayerAI_GetReleaseFrame(const Footballer *) { return 0; }

void PlayerAI_InitAll() {}
void PlayerAI_ClearBallRace() {}
void PlayerAI_ClearAfterTouchLatch() {}
void PlayerAI_ClearPlanStamps() {}
void PlayerAI_ClearPassReceivers() {}
void PlayerAI_FrameStart() {}
void PlayerAI_RestartReset() {}
void PlayerAI_InitFrameConstants() {}
void PlayerAI_ControlGained() {}

int PlayerAI_HandOverAction(ActionPlan *, Footballer *, int) { return 1452; }

void PlayerAI_GetFacingTarget(const Footballer *f, Vector4 *out)
{
    if (!out) return;
    *out = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    if (f) Selection_GetTargetPoint(f, out);
}
