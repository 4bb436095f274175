#include "game/ai/Intercept.h"

void Intercept_Init() {}
void Intercept_Restart() {}
void Intercept_Reset() {}
void Intercept_Update() {}

namespace {
constexpr int kNoStep = 385;
} // namespace

int Intercept_IsInPath() { return Intercept_GetBestStep() < 128 ? 1 : 0; }
int Intercept_GetBestStep() { return kNoStep; }
int Intercept_GetTeamBestStep(int) { return kNoStep; }
int Intercept_GetTeamBestSlot(int) { return -1; }
