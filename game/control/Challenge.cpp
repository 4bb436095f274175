#include "game/control/Challenge.h"

#include "game/match/BallPath.h"
#include "game/match/PitchGeom.h"

namespace {
const float kTuning[21] = {0.0f,  3.0f, 9.0f, 0.78539819f, 1.5707964f, 1.1780972f, 1.5707964f,
                           1.5707964f, 2.3561945f, 0.19634955f, 6.0f, 1.0f, 8.5f, 100.0f, 5.0f,
                           7.0f, 6.0f, 5.0f, 4.0f, 0.6f, 0.45f};
} // namespace

float Challenge_GetTuning(int i) { return i >= 0 && i <= 20 ? kTuning[i] : 0.0f; }

int Challenge_PassesEdgeTest(const Footballer *)
{
    const int step = (int)Challenge_GetTuning(14);
    if (BallPath_GetLength() <= 0) return 0;
    const int last = BallPath_GetLength() - 1;
    const BallPathPoint *p = BallPath_GetPoint(step < last ? step : last);
    return p && !PitchGeom_IsInsidePitch(&p->position) ? 1 : 0;
}

void Challenge_Init() {}
void Challenge_Setup(int) {}
void Challenge_RestartHook() {}
void Challenge_Reset() {}
void Challenge_ResetSlide() {}
void Challenge_ResetAnimData() {}

int Challenge_Setup(ActionPlan *, BallState *, Footballer *) { return 2; }
