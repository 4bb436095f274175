/*
 * Gives fixed answers that rest on no search, so the queries return the same values before and
 * after an update.
 */
#include "game/ai/BallIntercept.h"

void BallIntercept_Init() {}
void BallIntercept_Restart() {}
void BallIntercept_Reset() {}
void BallIntercept_Update() {}

namespace {
constexpr int kNoStep = 385;
} // namespace

// With the constant best step, 385 < 128 fails and the result is 0.
int BallIntercept_IsInPath() { return BallIntercept_GetBestStep() < 128 ? 1 : 0; }
int BallIntercept_GetBestStep() { return kNoStep; }
int BallIntercept_GetTeamBestStep(int) { return kNoStep; }
int BallIntercept_GetTeamBestSlot(int) { return -1; }
