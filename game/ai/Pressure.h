// Opponent pressure for the possessor brain: the pressure on each teammate
// of the holder and at any pitch point, the sixteen free or blocked sectors
// round the holder, the lane test through a wedge and the detour round a
// blocked sector.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"

struct BrainFrame;

constexpr int PRESSURE_SECTORS = 16;
constexpr int PRESSURE_MEN = 11;

// Whether a sector round the holder is open.
enum PressureSectorState {
    PRESSURE_SECTOR_FREE = 0,
    PRESSURE_SECTOR_BLOCKED = 1,
};

struct PressureRecord {
    int32_t sectorBlocked[PRESSURE_SECTORS];
    int32_t pressure[PRESSURE_MEN]; // per teammate slot
};

// Match init: nothing is kept between runs; here for the init list.
void Pressure_Init();
// The weight one opponent of `team` adds: "Opponent Pressure" when a
// controller plays for the opponents, else the opponents' rating between the
// AI minimum and maximum (truncated).
int Pressure_Weight(int team);
// The pressure sum at the point for the team: every man of the opponents
// (all slots) whose ground distance squared is below r2 adds the weight.
int Pressure_SumWithin(const Vector4 *point, float r2, int team);
// The pressure radius squared at the point: 0.0169 x the squared ground
// distance to the centre of the goal the team attacks.
float Pressure_RadiusSquared(const Vector4 *point, int team);
int Pressure_AtPoint(const Vector4 *point, int team);
// Fills the record for the frame's holder: each active teammate's pressure
// and the sector flags (all 0 under "Disable Pressure Detection").
void Pressure_Run(PressureRecord *pressure, const BrainFrame *frame);
// The stored pressure on the teammate; 0 for a slot out of range.
int Pressure_OnMan(const PressureRecord *pressure, int slot);
// 1 when no active man of the holder's opponents stands in the wedge from
// `from` out to `distance` (below 1: 6 m) along sectors sector +- halfWidth
// (below 1: 1).
int Lane_IsClear(const BrainFrame *frame, const Vector4 *from, float distance, int sector, int halfWidth);
// When the sector of (target - from) is blocked, moves the target 6 m from
// `from` along the nearest free sector (one step up, then down, outwards);
// unchanged when every sector is blocked. Returns 1 when it moved.
int Sector_Detour(const PressureRecord *pressure, Vector4 *target, const Vector4 *from);
