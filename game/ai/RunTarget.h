// Run targets and the holder's space: where a runner goes (a random point in
// one of three boxes in front of goal, or a weighted pick among the sixteen
// compass sectors round him, cut down by the room his team-mates and the
// pitch edge leave), the cone in front of the man on the ball that runs must
// respect, a one-second latch of the lone-offside report, the keep-away of
// team-mates' positioning targets from the holder, and a team's expected
// defence line.
#pragma once
#include "Core/math/MathFunctions.h"

constexpr int kRunSectors = 16;
constexpr float kRunConeHalfAngle = 0.5235988f; // 30 degrees
constexpr float kRunConeRadius = 25.0f;
constexpr int kRunBoxCount = 3;

// One sector's share of a direction pattern.
struct RunPatternEntry {
    int weight;
    float minLength;
    float maxLength;
};
struct RunPattern {
    RunPatternEntry e[kRunSectors];
};
struct RunBox {
    float xMin, xMax, zMin, zMax;
};

// The base pattern, entry i for the sector i steps round from its start.
extern const RunPatternEntry kRunBasePattern[kRunSectors];
// The three boxes in front of goal (x along the attack direction).
extern const RunBox kRunBoxTable[kRunBoxCount];

// Cone off, latch idle.
void RunTarget_Init();
// Per frame, right after the positioning targets: the holder cone, then the
// offside latch.
void RunTarget_Update();

// 1 when the point lies in the holder cone (never without a holder).
int RunTarget_IsInHolderCone(const Vector4 *point);
// How many of the team's men have a positioning target in the cone.
int RunTarget_CountTargetsInHolderCone(int team);

// The generators: 1 with a pitch point in out, 0 (out untouched) when no
// sector qualifies. Draws come from the game's generator.
int RunTarget_BoxPoint(Vector4 *out, int box, int team);
int RunTarget_FreeRun(Vector4 *out, int team, int slot);
int RunTarget_RoleRun(Vector4 *out, int team, int slot);
int RunTarget_SetPieceRun(Vector4 *out, int team, int slot);
int RunTarget_FreeKickRun(Vector4 *out, int team, int slot);

// Moves a team-mate's target out of the holder's space: 1 when it moved.
int RunTarget_KeepClearOfHolder(int team, Vector4 *target);
// x of the team's expected offside line from its men's move targets.
float RunTarget_GetExpectedDefenceLineX(int team);

int RunTarget_IsOffsideLatched();
int RunTarget_GetLatchedTeam(); // -1 when idle
int RunTarget_GetLatchedSlot(); // -1 when idle

// ---- the pieces of the generators ----
// The pattern placed with entry 0 at sector `start` (mod 16).
void RunTarget_PlacePattern(RunPattern *out, const RunPatternEntry base[kRunSectors], int start);
// Sector by sector: weights added, lengths averaged, into a.
void RunTarget_MergePatterns(RunPattern *a, const RunPattern *b);
// Room in each sector round the runner: `limit`, less 10 m short of each
// active team-mate, no further than the pitch edge.
void RunTarget_FreeDistances(int team, int slot, float out[kRunSectors], float limit);
// Distance from the point to the pitch edge along the sector, probed over 15 m.
float RunTarget_EdgeDistance(const Vector4 *from, int sector);
// The free-kick ball circle cuts the free distances (all 0 with the runner
// inside it).
void RunTarget_CutByBallCircle(float free[kRunSectors], const Vector4 *runner, const Vector4 *ball, float radius);
// The weighted pick: 1 with runner + sector direction x a drawn length.
int RunTarget_Pick(Vector4 *out, const RunPattern *pattern, const float free[kRunSectors], const Vector4 *runner);
// The unit direction of a sector: (sin(k pi/8), 0, cos(k pi/8), 0).
void RunTarget_SectorDirection(Vector4 *out, int sector);
