/*
 * Classifies a pitch position into zone codes by testing its x and z against goal-line distances,
 * strips, boxes and a funnel triangle. Most tests fold x to its absolute value so one set of
 * numbers serves both ends, then the sign of x is compared with the team's attack sign to tell own
 * from attacked. The limits live in one shared, changeable record, so a setter alters the next
 * query. The record and team fillers, the zone test and the list of men are built on these single
 * queries. Init restores the default limits and takes the team and men counts from the match
 * entities.
 */
#include "game/ai/PitchZone.h"

#include <cmath>

#include "game/match/Geom.h"
#include "game/match/MatchEntities.h"
#include "game/match/PitchGeom.h"

namespace {

constexpr float kGoalLineX = PITCHGEOM_GOAL_LINE_X;
// A third of the goal-line distance, 52.46 / 3, so the three bands across the pitch are equally
// long.
constexpr float kThirdX = 17.486666f;

const PitchZoneConstants kDefaults = {
    42.96f, 46.96f, -18.44f, 18.44f,
    32.46f, 52.46f, -34.8025f, 34.8025f,
    {84.46f, 0.0f, 0.0f, 1.0f}, {20.46f, 0.0f, 24.0f, 1.0f}, {20.46f, 0.0f, -24.0f, 1.0f},
    16.05f, 8.0f, 32.0f, 30.0f, 9.22f, 5.0f, 29.802502f,
};

// The live limits that the queries read. They hold the defaults from start-up, and any change made
// through the setters lasts until the next init.
PitchZoneConstants s_c = kDefaults;
int s_teamCount;
int s_menCount;
// Only reported by PitchZone_IsInitialised; no query here checks it before answering.
int s_initialised;

// +1 for the +x end (x = 0 counts there), -1 for the -x end.
int SideOf(const Vector4 *p) { return p->x >= 0.0f ? 1 : -1; }
// Reduces any attack sign to +1 or -1 so it can be compared with SideOf. Zero counts as attacking
// -x, which agrees with the test in PitchZone_GetThird.
int SignOf(int attackSign) { return attackSign > 0 ? 1 : -1; }

// Tests the strips at both ends at once, edges included; the caller picks the end with SideOf. For
// example x = -45, z = 10 gives ax = 45, between 42.96 and 46.96, so it is in the -x strip. Only x
// is folded, so the z limits need not be symmetrical.
bool InSpotStrip(const Vector4 *p)
{
    float ax = std::fabs(p->x);
    return ax >= s_c.spotXMin && ax <= s_c.spotXMax && p->z >= s_c.spotZMin && p->z <= s_c.spotZMax;
}

bool InFinalStrip(const Vector4 *p)
{
    float ax = std::fabs(p->x);
    return ax >= s_c.finalXMin && ax <= s_c.finalXMax && p->z >= s_c.finalZMin && p->z <= s_c.finalZMax;
}

// The triangle in (|x|, z), cut to the pitch.
bool InFunnel(const Vector4 *p)
{
    // The triangle runs on past the goal line to its tip, so without this cut a point behind the
    // goal would count as in the funnel.
    if (!PitchGeom_IsInsidePitch(p)) return false;
    // Folding x lets one triangle stand for both funnels, and the zero y keeps a position's height
    // out of the test.
    Vector4 q = {std::fabs(p->x), 0.0f, p->z, 1.0f};
    return Geom_IsPointInTriangle(&s_c.funnelTip, &q, &s_c.funnelLeft, &s_c.funnelRight) != 0;
}

bool OwnHalf(const Vector4 *p, int s) { return PitchZone_GetHalf(p, s) == PITCHZONE_OWN_HALF; }

} // namespace

int PitchZone_GetRawThird(const Vector4 *p)
{
    float x = p->x;
    // Each boundary belongs to the band on its +x side: x = -17.486666 is middle and x = 17.486666
    // is already the +x third. Both goal lines are included.
    if (x >= -kGoalLineX && x < -kThirdX) return PITCHZONE_RAW_THIRD_MINUS_X;
    if (x >= -kThirdX && x < kThirdX) return PITCHZONE_RAW_THIRD_MIDDLE;
    if (x >= kThirdX && x <= kGoalLineX) return PITCHZONE_RAW_THIRD_PLUS_X;
    return PITCHZONE_NONE;
}

int PitchZone_GetThird(const Vector4 *p, int attackSign)
{
    int raw = PitchZone_GetRawThird(p);
    // The no-zone code must pass through untouched, since the subtraction below would turn 51 into
    // 48 or -46.
    if (raw == PITCHZONE_NONE) return raw;
    // The raw thirds run +x, middle, -x; the team's run attacking, middle, defending.
    if (attackSign > 0) return raw - PITCHZONE_RAW_THIRD_PLUS_X;
    // Mirrors the order for a team attacking -x: the -x third gives 5 - 5 = 0, attacking, and the
    // +x third gives 5 - 3 = 2, defending.
    return PITCHZONE_RAW_THIRD_MINUS_X - raw;
}

int PitchZone_GetRawHalf(const Vector4 *p)
{
    return p->x >= 0.0f ? PITCHZONE_RAW_HALF_PLUS_X : PITCHZONE_RAW_HALF_MINUS_X;
}

int PitchZone_GetHalf(const Vector4 *p, int attackSign)
{
    // As x = 0 counts as the +x side, a man on the halfway line is in the attacked half for one
    // team and in the own half for the other.
    return SideOf(p) == SignOf(attackSign) ? PITCHZONE_ATTACKED_HALF : PITCHZONE_OWN_HALF;
}

int PitchZone_GetRawBox(const Vector4 *p)
{
    if (PitchGeom_IsInPenaltyAreaAt(p, 1)) return PITCHZONE_RAW_BOX_PLUS_X;
    if (PitchGeom_IsInPenaltyAreaAt(p, -1)) return PITCHZONE_RAW_BOX_MINUS_X;
    return PITCHZONE_NO_BOX;
}

int PitchZone_GetBox(const Vector4 *p, int attackSign)
{
    int s = SignOf(attackSign);
    // The team defends the end opposite its attack sign, hence -s for its own box.
    if (PitchGeom_IsInPenaltyAreaAt(p, -s)) return PITCHZONE_OWN_BOX;
    if (PitchGeom_IsInPenaltyAreaAt(p, s)) return PITCHZONE_ATTACKED_BOX;
    return PITCHZONE_NO_BOX;
}

int PitchZone_GetFlank(const Vector4 *p)
{
    // Neither x nor the attack sign matters here, so left and right are fixed sides of the pitch,
    // the same for both teams. |z| exactly at the limit is not wide.
    if (std::fabs(p->z) > s_c.wideZ) return p->z > 0.0f ? PITCHZONE_FLANK_LEFT : PITCHZONE_FLANK_RIGHT;
    return PITCHZONE_NONE;
}

int PitchZone_GetDefendingArea(const Vector4 *p, int attackSign)
{
    if (!OwnHalf(p, attackSign)) return PITCHZONE_NONE;
    float ax = std::fabs(p->x);
    bool central = std::fabs(p->z) <= s_c.wideZ;
    // The areas overlap, so the order decides and the narrowest comes first. In the own half with
    // z = 0, |x| = 51 gives the goal line code and |x| = 45 the near-goal code; the box code is
    // left for points of the own box outside both bands.
    if (central && ax >= 50.46f && ax <= kGoalLineX) return PITCHZONE_DEFEND_GOAL_LINE;
    if (central && ax >= 41.46f && ax <= kGoalLineX) return PITCHZONE_DEFEND_NEAR_GOAL;
    if (PitchZone_GetBox(p, attackSign) == PITCHZONE_OWN_BOX) return PITCHZONE_DEFEND_BOX;
    return PITCHZONE_NONE;
}

int PitchZone_GetRawSpotStrip(const Vector4 *p)
{
    if (!InSpotStrip(p)) return PITCHZONE_SPOT_NONE;
    return SideOf(p) > 0 ? PITCHZONE_RAW_SPOT_PLUS_X : PITCHZONE_RAW_SPOT_MINUS_X;
}

int PitchZone_GetSpotStrip(const Vector4 *p, int attackSign)
{
    if (!InSpotStrip(p)) return PITCHZONE_SPOT_NONE;
    return SideOf(p) == SignOf(attackSign) ? PITCHZONE_SPOT_ATTACKED : PITCHZONE_SPOT_OWN;
}

int PitchZone_GetRawFunnel(const Vector4 *p)
{
    if (!InFunnel(p)) return PITCHZONE_FUNNEL_NONE;
    return SideOf(p) > 0 ? PITCHZONE_RAW_FUNNEL_PLUS_X : PITCHZONE_RAW_FUNNEL_MINUS_X;
}

int PitchZone_GetFunnel(const Vector4 *p, int attackSign)
{
    if (!InFunnel(p)) return PITCHZONE_FUNNEL_NONE;
    // With the defaults the deep part starts beyond |x| = 52.46 - 16.05 = 36.41.
    bool deep = std::fabs(p->x) > kGoalLineX - s_c.funnelDeep;
    if (SideOf(p) == SignOf(attackSign)) return deep ? PITCHZONE_FUNNEL_ATTACKED_DEEP : PITCHZONE_FUNNEL_ATTACKED_NEAR;
    return deep ? PITCHZONE_FUNNEL_OWN_DEEP : PITCHZONE_FUNNEL_OWN_NEAR;
}

int PitchZone_GetDeepFunnel(const Vector4 *p, int attackSign)
{
    if (!InFunnel(p)) return PITCHZONE_DEEP_FUNNEL_NONE;
    // A stricter depth than in PitchZone_GetFunnel: 52.46 - 8 = 44.46. A point at x = 40, z = 0 is
    // deep there but shallow here. The shallow codes name the end of the pitch, not the team's
    // view of it.
    if (std::fabs(p->x) <= kGoalLineX - s_c.funnelDeepest)
        return SideOf(p) > 0 ? PITCHZONE_FUNNEL_SHALLOW_PLUS_X : PITCHZONE_FUNNEL_SHALLOW_MINUS_X;
    return SideOf(p) == SignOf(attackSign) ? PITCHZONE_DEEP_FUNNEL_ATTACKED : PITCHZONE_DEEP_FUNNEL_OWN;
}

int PitchZone_GetRawFinalStrip(const Vector4 *p)
{
    if (!InFinalStrip(p)) return PITCHZONE_FINAL_NONE;
    return SideOf(p) > 0 ? PITCHZONE_RAW_FINAL_PLUS_X : PITCHZONE_RAW_FINAL_MINUS_X;
}

int PitchZone_GetFinalStrip(const Vector4 *p, int attackSign)
{
    if (!InFinalStrip(p)) return PITCHZONE_FINAL_NONE;
    return SideOf(p) == SignOf(attackSign) ? PITCHZONE_FINAL_ATTACKED : PITCHZONE_FINAL_OWN;
}

int PitchZone_GetInside(const Vector4 *p) { return PitchGeom_IsInsidePitch(p) ? PITCHZONE_INSIDE : PITCHZONE_OUTSIDE; }

// Answers for one zone kind, mostly by running the matching query and comparing its code. The raw,
// flank and shallow funnel codes and PITCHZONE_NONE have no case, so they give 0.
int PitchZone_IsIn(int kind, const Vector4 *p, int attackSign)
{
    const int s = SignOf(attackSign);
    // x measured towards the attacked goal, positive in the attacked half. For attack sign -1, x =
    // -35 gives sx = 35, which passes the attacking limit of 30.
    const float sx = static_cast<float>(s) * p->x;
    const float az = std::fabs(p->z);
    const float ax = std::fabs(p->x);
    bool in = false;
    switch (kind) {
    case PITCHZONE_ATTACKING_THIRD:
    case PITCHZONE_MIDDLE_THIRD:
    case PITCHZONE_DEFENDING_THIRD: in = PitchZone_GetThird(p, attackSign) == kind; break;
    case PITCHZONE_ATTACKING_WIDE_30: in = sx > s_c.wideX && az > s_c.wideZ; break;
    case PITCHZONE_OWN_WIDE_30: in = -sx > s_c.wideX && az > s_c.wideZ; break;
    case PITCHZONE_ATTACKING_WIDE_22: in = sx > 22.46f && az > s_c.wideZ; break;
    case PITCHZONE_SPOT_ATTACKED:
    case PITCHZONE_SPOT_OWN:
    case PITCHZONE_SPOT_NONE: in = PitchZone_GetSpotStrip(p, attackSign) == kind; break;
    case PITCHZONE_DEEP_FUNNEL_ATTACKED:
    case PITCHZONE_DEEP_FUNNEL_OWN: in = PitchZone_GetDeepFunnel(p, attackSign) == kind; break;
    case PITCHZONE_DEEP_FUNNEL_NONE: in = !InFunnel(p); break;
    case PITCHZONE_FUNNEL_ATTACKED_NEAR:
    case PITCHZONE_FUNNEL_ATTACKED_DEEP:
    case PITCHZONE_FUNNEL_OWN_NEAR:
    case PITCHZONE_FUNNEL_OWN_DEEP:
    case PITCHZONE_FUNNEL_NONE: in = PitchZone_GetFunnel(p, attackSign) == kind; break;
    case PITCHZONE_FINAL_OWN:
    case PITCHZONE_FINAL_ATTACKED:
    case PITCHZONE_FINAL_NONE: in = PitchZone_GetFinalStrip(p, attackSign) == kind; break;
    case PITCHZONE_INSIDE:
    case PITCHZONE_OUTSIDE: in = PitchZone_GetInside(p) == kind; break;
    case PITCHZONE_OWN_HALF:
    case PITCHZONE_ATTACKED_HALF: in = PitchZone_GetHalf(p, attackSign) == kind; break;
    case PITCHZONE_OWN_BOX:
    case PITCHZONE_ATTACKED_BOX:
    case PITCHZONE_NO_BOX: in = PitchZone_GetBox(p, attackSign) == kind; break;
    case PITCHZONE_DEFEND_GOAL_LINE:
    case PITCHZONE_DEFEND_NEAR_GOAL:
    case PITCHZONE_DEFEND_BOX: in = PitchZone_GetDefendingArea(p, attackSign) == kind; break;
    case PITCHZONE_ATTACKING_CHANNELS: in = sx > 0.0f && az > s_c.channelZMin && az < s_c.channelZMax; break;
    // No outer limit on |x|, so a point behind the goal line between the z limits still counts,
    // unlike in PitchZone_GetDefendingArea.
    case PITCHZONE_OWN_GOAL_AREA: in = sx < 0.0f && az < s_c.wideZ && ax > 46.96f; break;
    case PITCHZONE_ATTACKED_GOAL_AREA: in = sx > 0.0f && az < s_c.wideZ && ax > 46.96f; break;
    default: break;
    }
    return in ? 1 : 0;
}

// The fields hold the same codes that PitchZone_IsIn takes as kinds, so a stored field can be
// compared with a kind directly.
void PitchZone_FillRecord(PitchZoneRecord *out, const Vector4 *p, int attackSign)
{
    out->third = PitchZone_GetThird(p, attackSign);
    out->inside = PitchZone_GetInside(p);
    out->half = PitchZone_GetHalf(p, attackSign);
    out->box = PitchZone_GetBox(p, attackSign);
    out->spot = PitchZone_GetSpotStrip(p, attackSign);
    out->deepFunnel = PitchZone_GetDeepFunnel(p, attackSign);
    out->funnel = PitchZone_GetFunnel(p, attackSign);
    out->finalStrip = PitchZone_GetFinalStrip(p, attackSign);
}

void PitchZone_FillTeam(PitchZoneRecord out[11], int team)
{
    // Any team other than 0 or 1 gets a count of zero, so all eleven records take the no-zone
    // values below.
    const int count = (team == 0 || team == 1) ? MatchEntities_GetMenCount(team) : 0;
    const int sign = (team == 0 || team == 1) ? MatchEntities_GetAttackSign(team) : 1;
    for (int slot = 0; slot < 11; slot++) {
        if (slot < count) {
            Vector4 pos;
            MatchEntities_GetManPosition(&pos, team, slot);
            PitchZone_FillRecord(&out[slot], &pos, sign);
        } else {
            // The half has no code for neither, so an empty slot reads as own half; check another
            // field, such as inside, before relying on it.
            out[slot] = PitchZoneRecord{PITCHZONE_NONE, PITCHZONE_OUTSIDE, PITCHZONE_OWN_HALF, PITCHZONE_NO_BOX,
                                        PITCHZONE_SPOT_NONE, PITCHZONE_DEEP_FUNNEL_NONE, PITCHZONE_FUNNEL_NONE,
                                        PITCHZONE_FINAL_NONE};
        }
    }
}

int PitchZone_ListMenInZone(int out[11], int team, int kind)
{
    for (int i = 0; i < 11; i++) out[i] = -1;
    if (team != 0 && team != 1) return 0;
    int count = MatchEntities_GetMenCount(team);
    // The output holds eleven entries, so a larger squad must be cut here.
    if (count > 11) count = 11;
    const int sign = MatchEntities_GetAttackSign(team);
    int n = 0;
    for (int slot = 0; slot < count; slot++) {
        Vector4 pos;
        MatchEntities_GetManPosition(&pos, team, slot);
        // Matches are packed to the front: men in slots 2 and 7 give 2, 7, then -1 for the rest,
        // and a return of 2.
        if (PitchZone_IsIn(kind, &pos, sign)) out[n++] = slot;
    }
    return n;
}

// Points at the live record, so later setter calls show through it.
const PitchZoneConstants *PitchZone_GetConstants() { return &s_c; }
void PitchZone_SetConstants(const PitchZoneConstants *c)
{
    if (c) s_c = *c;
}
float PitchZone_GetShotRange() { return s_c.shotRange; }
float PitchZone_GetWideX() { return s_c.wideX; }
float PitchZone_GetWideZ() { return s_c.wideZ; }
float PitchZone_GetChannelZMin() { return s_c.channelZMin; }
float PitchZone_GetChannelZMax() { return s_c.channelZMax; }

void PitchZone_SetShotRange(float v) { s_c.shotRange = v; }
void PitchZone_SetWideX(float v) { s_c.wideX = v; }
void PitchZone_SetWideZ(float v) { s_c.wideZ = v; }
void PitchZone_SetChannelZMin(float v) { s_c.channelZMin = v; }
void PitchZone_SetChannelZMax(float v) { s_c.channelZMax = v; }

void PitchZone_SetSpotStrip(float xMin, float xMax, float zMin, float zMax)
{
    s_c.spotXMin = xMin;
    s_c.spotXMax = xMax;
    s_c.spotZMin = zMin;
    s_c.spotZMax = zMax;
}

void PitchZone_GetSpotStripRange(float *xMin, float *xMax, float *zMin, float *zMax)
{
    if (xMin) *xMin = s_c.spotXMin;
    if (xMax) *xMax = s_c.spotXMax;
    if (zMin) *zMin = s_c.spotZMin;
    if (zMax) *zMax = s_c.spotZMax;
}

void PitchZone_SetFinalStrip(float xMin, float xMax, float zMin, float zMax)
{
    s_c.finalXMin = xMin;
    s_c.finalXMax = xMax;
    s_c.finalZMin = zMin;
    s_c.finalZMax = zMax;
}

void PitchZone_GetFinalStripRange(float *xMin, float *xMax, float *zMin, float *zMax)
{
    if (xMin) *xMin = s_c.finalXMin;
    if (xMax) *xMax = s_c.finalXMax;
    if (zMin) *zMin = s_c.finalZMin;
    if (zMax) *zMax = s_c.finalZMax;
}

void PitchZone_SetFunnelCorners(const Vector4 *tip, const Vector4 *left, const Vector4 *right)
{
    if (tip) s_c.funnelTip = *tip;
    if (left) s_c.funnelLeft = *left;
    if (right) s_c.funnelRight = *right;
}

void PitchZone_GetFunnelCorners(Vector4 *tip, Vector4 *left, Vector4 *right)
{
    if (tip) *tip = s_c.funnelTip;
    if (left) *left = s_c.funnelLeft;
    if (right) *right = s_c.funnelRight;
}

void PitchZone_SetFunnelDeep(float v) { s_c.funnelDeep = v; }
float PitchZone_GetFunnelDeep() { return s_c.funnelDeep; }
void PitchZone_SetFunnelDeepest(float v) { s_c.funnelDeepest = v; }
float PitchZone_GetFunnelDeepest() { return s_c.funnelDeepest; }

int PitchZone_GetTeamCount() { return s_teamCount; }
int PitchZone_GetMenCount() { return s_menCount; }

void PitchZone_Init()
{
    // Drops any limits changed through the setters, so custom values must be set after init.
    s_c = kDefaults;
    s_teamCount = MatchEntities_GetTeamCount();
    // Taken from team 0 alone and not refreshed until the next init, whereas the team queries
    // above ask for the current count.
    s_menCount = MatchEntities_GetMenCount(0);
    s_initialised = 1;
}

// Clears only the flag; limits and counts stay as they were.
void PitchZone_Reset() { s_initialised = 0; }
int PitchZone_IsInitialised() { return s_initialised; }
