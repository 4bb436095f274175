/*
 * Rates how tightly opponents crowd a team's men and the space around the ball holder.
 * Pressure_Run fills a PressureRecord with a weighted opponent count for each active man and a
 * free or blocked flag for each direction sector around the frame's position. Pressure_OnMan and
 * Sector_Detour only read that record, so it has to be filled first. Lane_IsClear needs no record
 * and tests the men's current locations.
 */
#include "game/ai/Pressure.h"

#include "game/ai/PossSituation.h"
#include "game/common/Tweak.h"
#include "game/control/PadSlot.h"
#include "game/match/Angle.h"
#include "game/match/Footballer.h"
#include "game/match/Geom.h"
#include "game/match/MatchEntities.h"
#include "game/match/PitchGeom.h"

namespace {
constexpr float kRadiusFactor = 0.0169f; // 0.13 squared
constexpr float kSectorReach = 6.0f;
constexpr float kEdgeMargin = 0.1f;

Vector4 Along(const Vector4 *from, int sector, float distance)
{
    const Vector4 *u = PossSituation_Direction(sector);
    return Vector4{from->x + u->x * distance, from->y, from->z + u->z * distance, 1.0f};
}

// Counts the active men of `team` inside the triangle.
int CountIn(int team, const Vector4 *a, const Vector4 *b, const Vector4 *c)
{
    int n = 0;
    for (int m = 0; m < PRESSURE_MEN; m++) {
        if (!MatchEntities_IsManActive(team, m)) continue;
        if (Geom_IsPointInTriangle(a, Footballer_GetLocation(MatchEntities_GetMan(team, m)), b, c)) n++;
    }
    return n;
}

// A point beyond the goal line still passes if it lies between the posts, so a sector pointing
// into the goal isn't blocked by the pitch edge.
int OnPitchOrGoalMouth(const Vector4 *q)
{
    const float ax = q->x < 0 ? -q->x : q->x;
    const float az = q->z < 0 ? -q->z : q->z;
    if (ax + kEdgeMargin <= PITCHGEOM_GOAL_LINE_X && az + kEdgeMargin <= PITCHGEOM_TOUCH_LINE_Z) return 1;
    return az + kEdgeMargin < PITCHGEOM_POST_Z;
}
} // namespace

void Pressure_Init() {}

// The weight belongs to the opposing team: a fixed tweak when it has pads, otherwise a value
// scaled by its rating and truncated to an integer.
int Pressure_Weight(int team)
{
    const int opp = 1 - team;
    if (PadSlot_CountTeamPads(opp) > 0) return g_tweak.opponentPressure;
    return (int)Tweak_LerpByTeamRating(opp, (float)g_tweak.aiOpponentPressureMin, (float)g_tweak.aiOpponentPressureMax);
}

// Returns the opponent count times the weight, so three men inside at weight 20 give 60. A man
// exactly on the radius isn't counted.
int Pressure_SumWithin(const Vector4 *point, float r2, int team)
{
    if (!MatchEntities_IsValidTeam(team)) return 0;
    const int opp = 1 - team;
    const int w = Pressure_Weight(team);
    int sum = 0;
    for (int m = 0; m < PRESSURE_MEN; m++) {
        const Vector4 *q = Footballer_GetLocation(MatchEntities_GetMan(opp, m));
        const float dx = q->x - point->x, dz = q->z - point->z;
        if (dx * dx + dz * dz < r2) sum += w;
    }
    return sum;
}

// The radius is 13% of the distance to the goal centre on the team's attacking side, kept squared
// to avoid a root. From 20 away it is 0.0169 * 400 = 6.76, a radius of 2.6; from 50 away it is
// 6.5.
float Pressure_RadiusSquared(const Vector4 *point, int team)
{
    const float gx = (float)MatchEntities_GetAttackSign(team) * PITCHGEOM_GOAL_LINE_X;
    const float dx = point->x - gx, dz = point->z;
    return kRadiusFactor * (dx * dx + dz * dz);
}

int Pressure_AtPoint(const Vector4 *point, int team)
{
    if (!MatchEntities_IsValidTeam(team)) return 0;
    return Pressure_SumWithin(point, Pressure_RadiusSquared(point, team), team);
}

void Pressure_Run(PressureRecord *pr, const BrainFrame *frame)
{
    // Cleared before the early return, so disabled detection or an invalid team reads as no
    // pressure and all sectors free.
    for (int i = 0; i < PRESSURE_MEN; i++) pr->pressure[i] = 0;
    for (int k = 0; k < PRESSURE_SECTORS; k++) pr->sectorBlocked[k] = PRESSURE_SECTOR_FREE;
    if (g_tweak.disablePressureDetection || !MatchEntities_IsValidTeam(frame->team)) return;
    const int team = frame->team;
    for (int i = 0; i < PRESSURE_MEN; i++) {
        if (!MatchEntities_IsManActive(team, i)) continue;
        pr->pressure[i] = Pressure_AtPoint(Footballer_GetLocation(MatchEntities_GetMan(team, i)), team);
    }
    Vector4 q[PRESSURE_SECTORS];
    for (int k = 0; k < PRESSURE_SECTORS; k++) q[k] = Along(&frame->position, k, kSectorReach);
    const int opp = 1 - team;
    for (int k = 0; k < PRESSURE_SECTORS; k++) {
        // Adding 15 under the mask steps back one sector, so sector 0 borders 15 and 1. An
        // opponent counted in both triangles does no harm, as only zero matters.
        const Vector4 *prev = &q[(k + 15) & 15];
        const Vector4 *next = &q[(k + 1) & 15];
        const int inside = CountIn(opp, &frame->position, prev, &q[k]) + CountIn(opp, &frame->position, &q[k], next);
        pr->sectorBlocked[k] = (inside == 0 && OnPitchOrGoalMouth(&q[k])) ? PRESSURE_SECTOR_FREE : PRESSURE_SECTOR_BLOCKED;
    }
}

int Pressure_OnMan(const PressureRecord *pr, int slot)
{
    return (slot >= 0 && slot < PRESSURE_MEN) ? pr->pressure[slot] : 0;
}

int Lane_IsClear(const BrainFrame *frame, const Vector4 *from, float distance, int sector, int halfWidth)
{
    if (!MatchEntities_IsValidTeam(frame->team)) return 1;
    if (distance < 1.0f) distance = kSectorReach;
    // With a half width of 0 both edges would coincide and the triangle would have no area.
    if (halfWidth < 1) halfWidth = 1;
    const Vector4 a = Along(from, (sector - halfWidth) & 15, distance);
    const Vector4 b = Along(from, (sector + halfWidth) & 15, distance);
    return CountIn(1 - frame->team, from, &a, &b) == 0;
}

// Returns 1 only if the target was moved; it stays put when its own sector is free or every sector
// is blocked.
int Sector_Detour(const PressureRecord *pr, Vector4 *target, const Vector4 *from)
{
    Vector4 v{target->x - from->x, 0.0f, target->z - from->z, 0.0f};
    const int s = Angle_VectorToSector(&v, 16);
    if (pr->sectorBlocked[s] != PRESSURE_SECTOR_BLOCKED) return 0;
    // Searches outwards so the smallest turn wins, the higher sector first: from 3 it tries 4, 2,
    // 5, 1. The new target lies at the fixed sector reach, whatever its former distance.
    for (int step = 1; step <= PRESSURE_SECTORS; step++) {
        const int cand[2] = {(s + step) & 15, (s - step) & 15};
        for (int k : cand) {
            if (pr->sectorBlocked[k] == PRESSURE_SECTOR_BLOCKED) continue;
            const Vector4 *u = PossSituation_Direction(k);
            target->x = from->x + u->x * kSectorReach;
            target->z = from->z + u->z * kSectorReach;
            target->y = u->y;
            target->w = u->w;
            return 1;
        }
    }
    return 0;
}
