// Shot aim. A stand-in until user control is built: the aim target is the
// footballer's heading, nothing is aimed, and the tuning table answers the
// defaults other modules read.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

struct ActionPlan;
struct BallState;
struct Footballer;

// The aim record: direction (radians) and target point.
struct ShotAimTarget {
    float direction;
    int32_t words[3];
    Vector4 point;
};

// The aim target for a sector (16: by the stick).
void ShotAim_ComputeTarget(const Footballer *f, ShotAimTarget *out, int sector);
// Fills the plan's kick for a shot; returns the kick animation, 1452 none.
int ShotAim_AimShot(ActionPlan *plan, BallState *ball, Footballer *f, int attribute, float barValue, int kind,
                    float elevation, const ShotAimTarget *aim, int mode);
// The shot tuning value i (0..84); 0 for a value nobody reads yet.
float ShotAim_GetTuning(int i);
