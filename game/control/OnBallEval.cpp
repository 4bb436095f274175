#include "game/control/OnBallEval.h"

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
