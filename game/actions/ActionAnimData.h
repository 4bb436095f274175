// Precomputed reach data of the action animations: how far an animation's
// ball-contact point may be moved ahead (x), up (y) and sideways (z), and
// how far its timing may be stretched, before it looks wrong. One record
// per animation of a fixed list and of a few property classes, built at
// match init from the loaded animation bank and read-only afterwards.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

struct ActionAnimData {
    Vector4 highCorner; // far corner of the reach box
    float highFactorX, highFactorY, highFactorZ, highFactorW;
    float highTimeFactor, highExtraFactor;
    Vector4 lowCorner; // near corner
    float lowFactorX, lowFactorY, lowFactorZ, lowFactorW;
    float lowTimeFactor, lowExtraFactor;
};

constexpr int ACTIONANIMDATA_RECORDS = 236;
constexpr uint8_t ACTIONANIMDATA_NO_RECORD = 255;

// Axis bits of the clamps.
enum : int {
    ACTIONANIMDATA_AXIS_X = 2,
    ACTIONANIMDATA_AXIS_Y = 4,
    ACTIONANIMDATA_AXIS_Z = 8,
};

// ---- match init -------------------------------------------------------------
// Empties the store, builds every record and fills the corners.
void ActionAnimData_Init();
// The goalkeepers' init list entry: the records are already built.
void ActionAnimData_InitHook();
// The per-restart reset: the records stay until the next init.
void ActionAnimData_Reset();
// The builders in their order: the fixed list, then the option records.
// Each build takes the next store record; builds beyond the store's room
// are dropped silently.
void ActionAnimData_BuildAll();
void ActionAnimData_BuildOptionRecords();
// Corners of every record from its reference point and factors.
void ActionAnimData_FillCorners();
// Stretch factor of a tuning step k for an animation coordinate v.
float ActionAnimData_StretchFactor(float k, float v);
// Records in the store (dropped builds are not counted).
int ActionAnimData_GetRecordCount();

// ---- queries -------------------------------------------------------------------
// The record of the animation's bank slot, or its default record (both
// corners at the first ball-contact point, every factor 1). 1 when the
// animation has a built record.
int ActionAnimData_Get(int animId, ActionAnimData *out);
// The same by bank slot (a bad slot gives corners at the origin).
int ActionAnimData_GetRecord(ActionAnimData *out, int slot);
// Clamp a point (in the man's frame) into the animation's reach box on the
// requested axes, keeping the side of z; 1 when an axis was clamped.
int ActionAnimData_ClampToReach(int animId, int axes, Vector4 *point);
// The same with the box corners multiplied by scale.
int ActionAnimData_ClampToReachScaled(int animId, int axes, float scale, Vector4 *point);
// The same with the factor-scaled root displacements as the corners.
int ActionAnimData_ClampToDisplacement(int animId, int axes, Vector4 *point);
// low: the near corner x 0.9; else the far corner x 1.1.
void ActionAnimData_GetScaledCorner(int animId, int low, Vector4 *out);
// The root displacement multiplied per axis by the low or high factors, w
// the w factor; unless keepY a low y factor of at most 1 counts as 1.
void ActionAnimData_GetScaledDisplacement(int animId, int low, Vector4 *out, int keepY);
// Clamp a save time into the animation's window; 1 when changed.
int ActionAnimData_ClampSaveTime(int animId, float *time);
// Two angle windows in radians: out[0..1] and out[2..3], each ordered so the
// short turn from the first to the second goes the positive way; the
// default {-pi/2, pi/2, -pi/4, pi/4} for an animation without limits.
void ActionAnimData_GetAngleLimits(int animId, float out[4]);
// (a.x - b.x)^2 + (a.z - b.z)^2.
float ActionAnimData_DistanceSqXZ(const Vector4 *a, const Vector4 *b);

// ---- further accessors ------------------------------------------------------------
// The stored record of a slot; 0 (out untouched) when it has none.
int ActionAnimData_GetSlotRecord(int slot, ActionAnimData *out);
int ActionAnimData_HasRecord(int slot);
// Store a record for a slot or an animation: 0, or -1 for a bad slot or a
// full store.
int ActionAnimData_StoreForSlot(int slot, const ActionAnimData *record);
int ActionAnimData_StoreForAnim(int animId, const ActionAnimData *record);
// Set a slot's x, y, z, w factors and recompute its corners; -1 without a
// record.
int ActionAnimData_SetFactors(int slot, const Vector4 *high, const Vector4 *low);
// Set one corner of a slot's record; -1 without a record.
int ActionAnimData_SetCorner(int slot, int low, const Vector4 *corner);
// The animation's low or high factors: x, y, z, w, then time and extra.
void ActionAnimData_GetFactors(int animId, int low, Vector4 *outFactors, float *outTime, float *outExtra);
// value x the low or high extra factor.
float ActionAnimData_ScaleExtra(int animId, int low, float value);
// The animation's length x the low or high time factor.
float ActionAnimData_ScaleTime(int animId, int low);
// Clamp a value into [x x low extra, x x high extra]; 1 when changed.
int ActionAnimData_ClampExtra(int animId, float x, float *value);
// Clamp a time into [length x low time, length x high time]; 1 when changed.
int ActionAnimData_ClampTime(int animId, float *time);
// Set the x, y, z, w factors, or the time and extra factors, of a record to 1.
void ActionAnimData_ResetSpatialFactors(ActionAnimData *record);
void ActionAnimData_ResetTimeFactors(ActionAnimData *record);
