/*
 * Keeps one set of ball bounce, friction and spin values in static state behind plain getters and
 * setters. BallParams_Reset fills it from the tweaks and the frame time, and must run before the
 * getters give useful values. Whatever a setter stores lasts until the next reset overwrites it.
 */
#include "game/match/BallParams.h"

#include "game/match/FrameTiming.h"
#include "game/common/Tweak.h"

namespace {

struct BallParamSet {
    float bounce;
    float friction;
    float friction2;
    float bounceFriction;
    float spinLoss;
    float spinGrip;
};

struct BallParamsState {
    BallParamSet sets[1];
    int selected;
    int useDefault;
};

BallParamsState s_bp;

// Only set 0 exists: any other index reads and writes it.
BallParamSet &Set(int) { return s_bp.sets[0]; }

} // namespace

void BallParams_Reset()
{
    BallParamSet &p = s_bp.sets[0];
    float dt = FrameTiming_GetDt();
    p.bounce = g_tweak.surfaceBallBounce;
    // The factor dt * 50 is 1 at a dt of 0.02 and 2 at 0.04. It is baked in here, so a later
    // change of dt needs another reset to take effect.
    p.friction = dt * 50.0f * g_tweak.surfaceBallFriction;
    p.friction2 = dt * 50.0f * 0.01f;
    p.bounceFriction = g_tweak.surfaceBallBounceFriction;
    p.spinLoss = 0.9f;
    // The grip tweak only triggers the reset; the grip itself stays fixed.
    p.spinGrip = 0.95f;
    s_bp.useDefault = 1;
}

int BallParams_GetCurrentSet(const BallState *) { return s_bp.useDefault ? 0 : s_bp.selected; }

void BallParams_Select(int index)
{
    s_bp.selected = index;
    s_bp.useDefault = 0;
}

float BallParams_GetBounce(int set) { return Set(set).bounce; }
float BallParams_GetFriction(int set) { return Set(set).friction; }
float BallParams_GetFriction2(int set) { return Set(set).friction2; }
float BallParams_GetBounceFriction(int set) { return Set(set).bounceFriction; }
float BallParams_GetSpinLoss(int set) { return Set(set).spinLoss; }
float BallParams_GetSpinGrip(int set) { return Set(set).spinGrip; }

void BallParams_SetBounce(int set, float value) { Set(set).bounce = value; }
// Stored unscaled, unlike friction2: a value meant to match the reset's must already include the
// dt * 50 factor.
void BallParams_SetFriction(int set, float value) { Set(set).friction = value; }
void BallParams_SetBounceFriction(int set, float value) { Set(set).bounceFriction = value; }
void BallParams_SetSpinLoss(int set, float value) { Set(set).spinLoss = value; }
void BallParams_SetSpinGrip(int set, float value) { Set(set).spinGrip = value; }
void BallParams_SetFriction2(int set, float value) { Set(set).friction2 = FrameTiming_GetDt() * 50.0f * value; }
