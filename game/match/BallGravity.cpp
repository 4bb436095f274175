#include "game/match/BallGravity.h"

#include "game/match/FrameTiming.h"

namespace {
constexpr float kDefaultG = 10.34f;
float s_g = kDefaultG;
}

float BallGravity_GetPerFrame()
{
    // Computed on demand so that a change of frame time is never missed.
    float step = FrameTiming_GetDt() / 1.4f;
    return s_g * (step * step);
}

void BallGravity_SetG(float g) { s_g = g; }
void BallGravity_Reset() { s_g = kDefaultG; }
void BallGravity_Recompute() {}
