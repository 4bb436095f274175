// Pitch zones as a team sees them: thirds, halves, boxes, strips and the
// funnel in front of each goal, named by the team's attack sign (the end at
// x = sign * 52.46 is the attacked end). Only x and z of a position are read.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/match/PitchZoneTypes.h"

#include <cstdint>

// One point's zones for one team.
struct PitchZoneRecord {
    int32_t third;      // 0..2, 51 beyond a goal line
    int32_t inside;     // 32 / 33
    int32_t half;       // 34 / 35
    int32_t box;        // 38 / 39 / 42
    int32_t spot;       // 9 / 10 / 13
    int32_t deepFunnel; // 14 / 15 / 16 / 17 / 18
    int32_t funnel;     // 19..23
    int32_t finalStrip; // 27 / 28 / 31
};

// 1 when the position is in the zone for a team of the attack sign.
int PitchZone_IsIn(int kind, const Vector4 *position, int attackSign);

// 0 attacking, 1 middle, 2 defending third; 51 beyond a goal line.
int PitchZone_GetThird(const Vector4 *position, int attackSign);
// 3 (+x), 4 (middle) or 5 (-x) third by absolute x; 51 beyond a goal line.
int PitchZone_GetRawThird(const Vector4 *position);
// 34 own half, 35 attacked half (x = 0 belongs to the +x half).
int PitchZone_GetHalf(const Vector4 *position, int attackSign);
// 36 the +x half, 37 the -x half.
int PitchZone_GetRawHalf(const Vector4 *position);
// 38 own penalty area, 39 attacked one, 42 neither.
int PitchZone_GetBox(const Vector4 *position, int attackSign);
// 40 the +x penalty area, 41 the -x one, 42 neither.
int PitchZone_GetRawBox(const Vector4 *position);
// 49 wide at z > 0, 50 wide at z < 0 (|z| > 9.22), 51 otherwise.
int PitchZone_GetFlank(const Vector4 *position);
// 43, 44 or 45 in the own half near the goal; 51 otherwise.
int PitchZone_GetDefendingArea(const Vector4 *position, int attackSign);
// 9 attacked spot strip, 10 own, 13 neither.
int PitchZone_GetSpotStrip(const Vector4 *position, int attackSign);
// 11 the +x spot strip, 12 the -x one, 13 neither.
int PitchZone_GetRawSpotStrip(const Vector4 *position);
// 19 / 20 attacked funnel (near / deep), 21 / 22 own funnel, 23 neither.
int PitchZone_GetFunnel(const Vector4 *position, int attackSign);
// 24 the +x funnel, 25 the -x one, 23 neither.
int PitchZone_GetRawFunnel(const Vector4 *position);
// 14 deep part of the attacked funnel, 15 of the own one, 16 / 17 in the
// +x / -x funnel short of its deep part, 18 in neither funnel.
int PitchZone_GetDeepFunnel(const Vector4 *position, int attackSign);
// 28 attacked final strip, 27 own, 31 neither.
int PitchZone_GetFinalStrip(const Vector4 *position, int attackSign);
// 29 the +x final strip, 30 the -x one, 31 neither.
int PitchZone_GetRawFinalStrip(const Vector4 *position);
// 32 inside the pitch (lines included), 33 outside.
int PitchZone_GetInside(const Vector4 *position);

void PitchZone_FillRecord(PitchZoneRecord *out, const Vector4 *position, int attackSign);
// The record of each of the team's men (slots beyond its men count get the
// records of no zone: 51, 33, 34, 42, 13, 18, 23, 31).
void PitchZone_FillTeam(PitchZoneRecord out[11], int team);
// The slots (in order) of the team's men in the zone; the rest -1. Returns
// the count.
int PitchZone_ListMenInZone(int out[11], int team, int kind);

// Module constants (set at init; never changed during a match).
struct PitchZoneConstants {
    float spotXMin, spotXMax, spotZMin, spotZMax;
    float finalXMin, finalXMax, finalZMin, finalZMax;
    Vector4 funnelTip, funnelLeft, funnelRight; // in (|x|, z)
    float funnelDeep;     // 16.05: the deep part of the funnel (codes 19..22)
    float funnelDeepest;  // 8: the deep part of codes 14, 15
    float shotRange;      // 32, read by the shot stage
    float wideX;          // 30
    float wideZ;          // 9.22
    float channelZMin;    // 5
    float channelZMax;    // 29.802502
};
const PitchZoneConstants *PitchZone_GetConstants();
// Replaces the constants (tests and tools); the init puts the defaults back.
void PitchZone_SetConstants(const PitchZoneConstants *c);
float PitchZone_GetShotRange();
float PitchZone_GetWideX();
float PitchZone_GetWideZ();
float PitchZone_GetChannelZMin();
float PitchZone_GetChannelZMax();
// One setter and getter per constant (in (|x|, z) for the funnel corners).
void PitchZone_SetShotRange(float v);
void PitchZone_SetWideX(float v);
void PitchZone_SetWideZ(float v);
void PitchZone_SetChannelZMin(float v);
void PitchZone_SetChannelZMax(float v);
void PitchZone_SetSpotStrip(float xMin, float xMax, float zMin, float zMax);
void PitchZone_GetSpotStripRange(float *xMin, float *xMax, float *zMin, float *zMax);
void PitchZone_SetFinalStrip(float xMin, float xMax, float zMin, float zMax);
void PitchZone_GetFinalStripRange(float *xMin, float *xMax, float *zMin, float *zMax);
// A null corner is left as it is.
void PitchZone_SetFunnelCorners(const Vector4 *tip, const Vector4 *left, const Vector4 *right);
void PitchZone_GetFunnelCorners(Vector4 *tip, Vector4 *left, Vector4 *right);
void PitchZone_SetFunnelDeep(float v);
float PitchZone_GetFunnelDeep();
void PitchZone_SetFunnelDeepest(float v);
float PitchZone_GetFunnelDeepest();
int PitchZone_GetTeamCount();
int PitchZone_GetMenCount();

// Match module init: constants, counts, initialised flag.
void PitchZone_Init();
void PitchZone_Reset();
int PitchZone_IsInitialised();
