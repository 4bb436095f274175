#include "game/control/OnBallEval.h"

#include "Core/math/MathFunctions.h"

void OnBallEval_Init() {}
void OnBallEval_ResetFrame() {}

float OnBallEval_GetTuning(int i)
{
    switch (i) {
    case 0: return 2.0f;
    case 1: return 0.3f;
    case 2: return 1.5f;
    default: return 0.0f;
    }
}
int OnBallEval_GetLandingPoint(Vector4 *) { return 0; }
void OnBallEval_ResetLanding() {}
int OnBallEval_GetQueuedSettle(ManRef *) { return 0; }
void OnBallEval_ClearQueuedSettle() {}

int OnBallEval_GetDecision(const Footballer *) { return 0; }
int OnBallEval_GetPlannedAnim(const Footballer *) { return 1452; }
float OnBallEval_GetPlannedRate(const Footballer *) { return 1.0f; }
float OnBallEval_GetSampleTime(const Footballer *) { return 0.0f; }
void OnBallEval_GetTargetPoint(const Footballer *, Vector4 *out)
{
    if (out) *out = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
}
void OnBallEval_DecrementEntryIndex() {}
int OnBallEval_TargetPathNear() { return 0; }
int OnBallEval_IsOptionAnim(int) { return 0; }
