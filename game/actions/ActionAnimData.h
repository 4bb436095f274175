// Precomputed reach data of the action animations. A stand-in until the
// player actions are built: its entries, called by the match handler, do
// nothing.
#pragma once

void ActionAnimData_Init();
void ActionAnimData_BuildOptionRecords();
void ActionAnimData_Reset();

struct Vector4;

// Reach queries. Until the records are built every animation answers with
// no reach: nothing is clamped, corners at the origin, and the default
// angle limits {-pi/2, pi/2, -pi/4, pi/4}.
// axes: bit 2 x, bit 4 y, bit 8 z. Returns 1 when the point was clamped.
int ActionAnimData_ClampToReachScaled(int animId, int axes, float scale, Vector4 *point);
void ActionAnimData_GetScaledCorner(int animId, int low, Vector4 *out);
void ActionAnimData_GetAngleLimits(int animId, float out[4]);
