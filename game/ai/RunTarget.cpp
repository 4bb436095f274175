/*
 * Picks where a runner goes by weighting sixteen directions, measuring the room in each and
 * drawing one at random. Apart from the box draw, the run generators share one path: build a
 * RunPattern, fill an array of free distances for the man, then pass both to RunTarget_Pick, which
 * shortens the lengths, closes cramped sectors and draws. The holder cone and the offside latch
 * are file-level state that RunTarget_Update refreshes and the queries only read. RunTarget_Init
 * has to run first, since it alone gives the cone its angle and radius.
 */
#include "game/ai/RunTarget.h"

#include <cmath>

#include "Core/system/CRand.h"
#include "game/actions/Situation.h"
#include "game/ai/IdleMen.h"
#include "game/ai/PitchZone.h"
#include "game/ai/TeamPosition.h"
#include "game/ai/TeamShape.h"
#include "game/control/ActiveMan.h"
#include "game/match/Angle.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/Geom.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/rules/Offside.h"
#include "game/rules/SetPieceAITuning.h"

// Entry 0 is the favoured direction and the weights mirror round it: entries 1 and 15 both weigh
// 15, while entry 8, straight back, weighs 1. The weights add up to 101, so with every sector open
// the favoured one has 20 chances in 101.
const RunPatternEntry kRunBasePattern[kRunSectors] = {
    {20, 5, 15}, {15, 5, 15}, {12, 5, 15}, {3, 4, 8}, {3, 4, 8}, {3, 4, 8}, {2, 2, 4},  {2, 2, 4},
    {1, 2, 4},   {2, 2, 4},   {2, 2, 4},   {3, 4, 8}, {3, 4, 8}, {3, 4, 8}, {12, 5, 15}, {15, 5, 15},
};

// With the goal line at 52.46, x from 40 to 45 lies 7.46 to 12.46 m in front of it. Only x is
// mirrored for the attacking side, so box 0 is on the +z side for both teams.
const RunBox kRunBoxTable[kRunBoxCount] = {
    {40.0f, 45.0f, 3.72f, 9.22f},
    {40.0f, 45.0f, -3.72f, 3.72f},
    {40.0f, 45.0f, -9.22f, -3.72f},
};

namespace {

constexpr float kHalfLength = 52.46f;
constexpr float kHalfWidth = 34.8025f;
constexpr float kPiOver8 = 0.3926991f;
constexpr float kEdgeProbe = 15.0f;
constexpr float kMateGap = 10.0f;
constexpr float kFreeRunLimit = 10.0f;
constexpr float kRunLimit = 15.0f;
constexpr float kFreeRunMinLength = 5.0f;
constexpr int kFreeRunWeight = 10;
constexpr float kStraightAhead = 0.3926991f; // 22.5 degrees
constexpr float kKeepAwayBox = 3.0f;
constexpr float kKeepAwayAhead = 15.0f;
constexpr float kKeepAwayNormal = 10.0f;
// Has to change together with kHalfLength, as RunTarget_FreeKickRun uses it to turn a goal
// distance into a share of half the pitch.
constexpr float kInvGoalDistance = 0.019062143f; // 1 / 52.46
constexpr float kLatchSeconds = 1.0f;
constexpr int kRoutineWide = 2, kRoutineInside = 3;
constexpr int kSprintProperty = 13, kRunProperty = 14;

// The apex and edges are rewritten only while there is a holder, so they may be stale whenever on
// is 0.
struct Cone {
    int on;
    Vector4 apex, edgeA, edgeB;
    float halfAngle, radius;
};
struct Latch {
    int active, team, slot;
    float elapsed;
};

Cone s_cone;
Latch s_latch;

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

bool ValidMan(int team, int slot) { return team >= 0 && team < 2 && slot >= 0 && slot < 11; }

int Sign(int team) { return MatchEntities_GetAttackSign(team) < 0 ? -1 : 1; }

float AngleOf(float x, float z) { return Angle_Wrap(std::atan2(z, x)); }

// On failure out and outMan stay untouched, so callers must test the result before using either. A
// holder slot without a footballer counts as no holder.
bool HolderPosition(Vector4 *out, Footballer **outMan)
{
    if (!Possession_HasHolder()) return false;
    Footballer *f = MatchEntities_GetMan(Possession_GetTeam(), Possession_GetHolderSlot());
    if (!f) return false;
    *out = *Footballer_GetPosition(f);
    if (outMan) *outMan = f;
    return true;
}

void UpdateCone()
{
    Vector4 apex;
    Footballer *f = nullptr;
    if (!HolderPosition(&apex, &f)) {
        s_cone.on = 0;
        return;
    }
    const float heading = Footballer_GetHeading(f);
    const float a = Angle_Wrap(heading - s_cone.halfAngle);
    const float b = Angle_Wrap(heading + s_cone.halfAngle);
    s_cone.apex = apex;
    Geom_OffsetPolar(&s_cone.edgeA, &apex, s_cone.radius, a);
    Geom_OffsetPolar(&s_cone.edgeB, &apex, s_cone.radius, b);
    s_cone.edgeA.w = s_cone.edgeB.w = 1.0f;
    s_cone.on = 1;
}

// Expiry is handled before a new report is taken, so a latch that runs out can be set again in the
// same call if a lone man is still reported. While it is active, further reports are ignored, even
// for another man.
void UpdateLatch()
{
    if (s_latch.active) {
        s_latch.elapsed += FrameTiming_GetDt();
        if (s_latch.elapsed > kLatchSeconds) s_latch = Latch{0, -1, -1, 0.0f};
    }
    if (!s_latch.active && Offside_GetTightCount() == 1) {
        s_latch = Latch{1, Offside_GetTightTeam(), Offside_GetTightSlot(), 0.0f};
    }
}

// Pitch point runner + direction(sector) x length.
void Along(Vector4 *out, const Vector4 *from, int sector, float length)
{
    Vector4 d;
    RunTarget_SectorDirection(&d, sector);
    *out = Vector4{from->x + d.x * length, 0.0f, from->z + d.z * length, 1.0f};
}

int ManAnimHas(int team, int slot, int property)
{
    const Footballer *f = MatchEntities_GetMan(team, slot);
    return f && Situation_CurrentHas(f, property) ? 1 : 0;
}

int DirectionSector(float x, float z)
{
    const Vector4 v{x, 0.0f, z, 0.0f};
    return Angle_VectorToSector(&v, kRunSectors);
}

// The set-piece and free-kick runs: the base pattern away from the attack
// direction merged with a scaled pattern toward the ball.
void SetPiecePattern(RunPattern *out, int team, const Vector4 *runner, float towardBallScale, float lengthScale)
{
    // Sector 12 points along -x and sector 4 along +x, so the heaviest entry faces the team's own
    // goal.
    RunTarget_PlacePattern(out, kRunBasePattern, Sign(team) > 0 ? 12 : 4);
    const BallState *ball = MatchEntities_GetBall();
    const Vector4 bp = ball ? ball->position : Vector4{0, 0, 0, 1};
    RunPattern toBall;
    RunTarget_PlacePattern(&toBall, kRunBasePattern, DirectionSector(bp.x - runner->x, bp.z - runner->z));
    // The cast drops fractions: at a scale of 0.5 weight 15 becomes 7 and weight 1 becomes 0.
    // Scaling before the merge affects only the ball's share, whereas the length scale below acts
    // on the averaged lengths.
    for (RunPatternEntry &e : toBall.e) e.weight = (int)((float)e.weight * towardBallScale);
    RunTarget_MergePatterns(out, &toBall);
    for (RunPatternEntry &e : out->e) {
        e.minLength *= lengthScale;
        e.maxLength *= lengthScale;
    }
}

} // namespace

// Sector 0 is +z, 4 is +x, 8 is -z and 12 is -x. The mask folds negative or larger numbers into 0
// to 15.
void RunTarget_SectorDirection(Vector4 *out, int sector)
{
    const float a = (float)(sector & 15) * kPiOver8;
    *out = Vector4{std::sin(a), 0.0f, std::cos(a), 0.0f};
}

void RunTarget_Init()
{
    s_cone = Cone{};
    s_cone.halfAngle = kRunConeHalfAngle;
    s_cone.radius = kRunConeRadius;
    s_latch = Latch{0, -1, -1, 0.0f};
}

void RunTarget_Update()
{
    UpdateCone();
    UpdateLatch();
}

int RunTarget_IsInHolderCone(const Vector4 *point)
{
    if (!s_cone.on || !point) return 0;
    const float dx = point->x - s_cone.apex.x, dz = point->z - s_cone.apex.z;
    if (dx * dx + dz * dz > s_cone.radius * s_cone.radius) return 0;
    if (dx == 0.0f) return 1;
    const float ea = AngleOf(s_cone.edgeA.x - s_cone.apex.x, s_cone.edgeA.z - s_cone.apex.z);
    const float eb = AngleOf(s_cone.edgeB.x - s_cone.apex.x, s_cone.edgeB.z - s_cone.apex.z);
    const float lo = ea < eb ? ea : eb, hi = ea < eb ? eb : ea;
    const float a = AngleOf(dx, dz);
    // Sorted edges normally bound the cone between them, but a cone across the +-180 degree seam
    // lies outside them. Heading 180 gives edges -150 and 150, both beyond 30 in size, so angles
    // from 150 up or -150 down are inside. Heading 10 gives -20 and 40; the signs differ too, but
    // -20 is within 30, so the plain range test is used.
    const bool seam = (lo < 0.0f) != (hi < 0.0f) && std::fabs(lo) > s_cone.halfAngle && std::fabs(hi) > s_cone.halfAngle;
    if (seam) return a >= hi || a <= lo ? 1 : 0;
    return lo <= a && a <= hi ? 1 : 0;
}

int RunTarget_CountTargetsInHolderCone(int team)
{
    if (team < 0 || team > 1) return 0;
    int n = 0;
    const int men = MatchEntities_GetMenCount(team);
    for (int m = 0; m < men && m < 11; m++) {
        Vector4 t;
        TeamPosition_GetTarget(&t, team, m);
        n += RunTarget_IsInHolderCone(&t);
    }
    return n;
}

// Entry i lands on sector start + i, so with start 12 entry 8 goes to 20 mod 16 = 4. The second
// modulo keeps the index in range for a negative start.
void RunTarget_PlacePattern(RunPattern *out, const RunPatternEntry base[kRunSectors], int start)
{
    for (int i = 0; i < kRunSectors; i++) out->e[((start + i) % kRunSectors + kRunSectors) % kRunSectors] = base[i];
}

// Lengths are averaged without regard to weight, so an entry of weight 0 still pulls them. The
// base pattern placed at 4 and at 2 gives sector 4 a weight of 20 + 12 = 32 and sector 3 a weight
// of 15 + 15 = 30.
void RunTarget_MergePatterns(RunPattern *a, const RunPattern *b)
{
    for (int k = 0; k < kRunSectors; k++) {
        a->e[k].weight += b->e[k].weight;
        a->e[k].minLength = (a->e[k].minLength + b->e[k].minLength) * 0.5f;
        a->e[k].maxLength = (a->e[k].maxLength + b->e[k].maxLength) * 0.5f;
    }
}

// t is the share of the 15 m probe at which the ray meets an edge line, and the smallest valid t
// wins. From x = 50, z = 0 along sector 4 it is 2.46 / 15 = 0.164, which gives 2.46 m back.
// Without a crossing the full 15 is returned.
float RunTarget_EdgeDistance(const Vector4 *from, int sector)
{
    Vector4 d;
    RunTarget_SectorDirection(&d, sector);
    float best = 1.0f;
    bool found = false;
    // The touchline on the sector's side, then the goal line on its side.
    if (std::fabs(d.z) > 1e-6f) {
        // The guard above skips sectors parallel to the touchline, whose d.z is only a rounding
        // remainder and would make the division useless.
        const float edge = d.z > 0.0f ? kHalfWidth : -kHalfWidth;
        const float t = (edge - from->z) / (d.z * kEdgeProbe);
        const float x = from->x + d.x * kEdgeProbe * t;
        if (t >= 0.0f && t <= 1.0f && x >= -kHalfLength && x <= kHalfLength && t < best) {
            best = t;
            found = true;
        }
    }
    if (std::fabs(d.x) > 1e-6f) {
        const float edge = d.x > 0.0f ? kHalfLength : -kHalfLength;
        const float t = (edge - from->x) / (d.x * kEdgeProbe);
        const float z = from->z + d.z * kEdgeProbe * t;
        if (t >= 0.0f && t <= 1.0f && z >= -kHalfWidth && z <= kHalfWidth && t < best) {
            best = t;
            found = true;
        }
    }
    return found ? best * kEdgeProbe : kEdgeProbe;
}

// A team-mate cuts only the sector he stands in; the pitch edge then cuts every sector. As
// RunTarget_EdgeDistance returns at most 15, a limit above 15 has no further effect. An invalid
// man gets the bare limit everywhere.
void RunTarget_FreeDistances(int team, int slot, float out[kRunSectors], float limit)
{
    for (int k = 0; k < kRunSectors; k++) out[k] = limit;
    if (!ValidMan(team, slot)) return;
    Vector4 me;
    MatchEntities_GetManPosition(&me, team, slot);
    const int men = MatchEntities_GetMenCount(team);
    for (int m = 0; m < men && m < 11; m++) {
        if (m == slot || !MatchEntities_IsManActive(team, m)) continue;
        Vector4 p;
        MatchEntities_GetManPosition(&p, team, m);
        const Vector4 v{p.x - me.x, 0.0f, p.z - me.z, 0.0f};
        const int k = Angle_VectorToSector(&v, kRunSectors);
        // A team-mate 18 m away leaves 8 m, one 8 m away leaves -2. The negative value is stored
        // as it is and closes the sector in RunTarget_Pick, because it is below the minimum
        // length.
        const float room = std::sqrt(v.x * v.x + v.z * v.z) - kMateGap;
        if (room < out[k]) out[k] = room;
    }
    for (int k = 0; k < kRunSectors; k++) {
        const float edge = RunTarget_EdgeDistance(&me, k);
        if (edge < out[k]) out[k] = edge;
    }
}

// Works on whole lines through the runner: each segment joins the end of sector k to the end of
// the opposite sector, so a hit can belong to either half and has to be assigned before it cuts
// anything.
void RunTarget_CutByBallCircle(float free[kRunSectors], const Vector4 *runner, const Vector4 *ball, float radius)
{
    const float bx = runner->x - ball->x, bz = runner->z - ball->z;
    if (bx * bx + bz * bz < radius * radius) {
        for (int k = 0; k < kRunSectors; k++) free[k] = 0.0f;
        return;
    }
    const Vector4 centre{ball->x, 0.0f, ball->z, 1.0f};
    for (int k = 0; k < kRunSectors; k++) {
        const int opposite = (k + 8) % kRunSectors;
        Vector4 a, b, p1, p2;
        Along(&a, runner, k, free[k]);
        Along(&b, runner, opposite, free[opposite]);
        int on1 = 0, on2 = 0;
        const int n = Geom_IntersectCircleSegment(&centre, radius, &a, &b, &p1, &p2, &on1, &on2);
        if (n <= 0) continue;
        const Vector4 *hit = nullptr;
        float hitDist = 0.0f;
        const Vector4 *cands[2] = {&p1, &p2};
        const int ons[2] = {on1, on2};
        for (int i = 0; i < n && i < 2; i++) {
            if (!ons[i]) continue;
            const float dx = cands[i]->x - runner->x, dz = cands[i]->z - runner->z;
            const float d = std::sqrt(dx * dx + dz * dz);
            // Of the two crossings the nearer one is where the runner would enter the circle, so
            // it sets the room.
            if (!hit || d < hitDist) {
                hit = cands[i];
                hitDist = d;
            }
        }
        if (!hit || hitDist <= 0.0f) continue;
        Vector4 dir;
        RunTarget_SectorDirection(&dir, k);
        const float ux = (hit->x - runner->x) / hitDist, uz = (hit->z - runner->z) / hitDist;
        // The unit vector to the hit either matches sector k or points the opposite way, so the
        // 0.05 tolerance only has to absorb rounding.
        const int sector = std::fabs(ux - dir.x) <= 0.05f && std::fabs(uz - dir.z) <= 0.05f ? k : opposite;
        if (hitDist < free[sector]) free[sector] = hitDist;
    }
}

// Works on a copy, so the caller's pattern keeps its weights and lengths. When no weight is left
// it returns before drawing anything.
int RunTarget_Pick(Vector4 *out, const RunPattern *pattern, const float free[kRunSectors], const Vector4 *runner)
{
    RunPattern p = *pattern;
    int total = 0;
    for (int k = 0; k < kRunSectors; k++) {
        RunPatternEntry &e = p.e[k];
        if (free[k] < e.maxLength) e.maxLength = free[k];
        // A sector of 5 to 15 m with 4 m of room is closed; with exactly 5 m it stays open.
        if (e.maxLength < e.minLength) e.weight = 0;
        if (e.weight > 0) total += e.weight;
    }
    if (total <= 0) return 0;
    // b starts between 1 and total, and the sector that brings it to 0 or below is taken. With
    // weights 20, 15 and 12 and b = 36 it runs 16, 1, -11, so the third is chosen.
    int b = CRand_Next() % total + 1;
    int chosen = kRunSectors - 1;
    for (int k = 0; k < kRunSectors; k++) {
        if (p.e[k].weight <= 0) continue;
        b -= p.e[k].weight;
        if (b <= 0) {
            chosen = k;
            break;
        }
    }
    const RunPatternEntry &e = p.e[chosen];
    const float length = Geom_RandFloat(e.minLength, e.maxLength);
    Along(out, runner, chosen, length);
    return 1;
}

int RunTarget_BoxPoint(Vector4 *out, int box, int team)
{
    if (!out || box < 0 || box >= kRunBoxCount) return 0;
    const RunBox &r = kRunBoxTable[box];
    const float x = Geom_RandFloat(r.xMin, r.xMax);
    const float z = Geom_RandFloat(r.zMin, r.zMax);
    *out = Vector4{x * (float)Sign(team), 0.0f, z, 1.0f};
    return 1;
}

// Sectors with at least 5 m of room all weigh the same, so the choice among them is even. A
// team-mate closer than 15 m closes his sector, since the 10 m gap then leaves less than 5.
int RunTarget_FreeRun(Vector4 *out, int team, int slot)
{
    if (!out || !ValidMan(team, slot)) return 0;
    float free[kRunSectors];
    RunTarget_FreeDistances(team, slot, free, kFreeRunLimit);
    RunPattern p;
    for (int k = 0; k < kRunSectors; k++) {
        p.e[k] = RunPatternEntry{free[k] < kFreeRunMinLength ? 0 : kFreeRunWeight, kFreeRunMinLength, free[k]};
    }
    Vector4 me;
    MatchEntities_GetManPosition(&me, team, slot);
    return RunTarget_Pick(out, &p, free, &me);
}

// The base pattern faces the attacked goal, opposite to the set-piece runs, and at most one second
// pattern is merged in. The first source that applies wins: the heading of a man whose animation
// has one of the two running properties, then his slot role option, then his role combined with
// the team's active routine. With none, second stays -1 and the forward pattern is used alone.
int RunTarget_RoleRun(Vector4 *out, int team, int slot)
{
    if (!out || !ValidMan(team, slot)) return 0;
    const int s = Sign(team);
    RunPattern p;
    RunTarget_PlacePattern(&p, kRunBasePattern, s < 0 ? 12 : 4);
    Vector4 me;
    MatchEntities_GetManPosition(&me, team, slot);
    int second = -1;
    const Footballer *f = MatchEntities_GetMan(team, slot);
    if (ManAnimHas(team, slot, kSprintProperty) || ManAnimHas(team, slot, kRunProperty)) {
        second = Angle_ToSector(f ? Footballer_GetHeading(f) : 0.0f, kRunSectors);
    } else {
        const int option = MatchEntities_GetSlotRoleOption(team, slot);
        const float fs = (float)s;
        if (option == SLOTROLE_OPTION_FORWARD) {
            second = DirectionSector(fs, 0.0f);
        } else if (option == SLOTROLE_OPTION_TOWARD_PLUS_Z) {
            second = DirectionSector(fs, fs);
        } else if (option == SLOTROLE_OPTION_TOWARD_MINUS_Z) {
            second = DirectionSector(fs, -fs);
        } else {
            // The wide routine aims the diagonal at the touchline on the man's own side, the
            // inside routine at the middle. A man on z = 0 is treated as being on the -z side.
            const int role = TeamShape_GetActiveRole(team, slot);
            if (role == SHAPE_ROLE_WING_BACK || role == SHAPE_ROLE_WIDE_MID) {
                if (MatchEntities_IsActiveRoutine(team, kRoutineWide))
                    second = DirectionSector(fs, me.z > 0.0f ? 1.0f : -1.0f);
                else if (MatchEntities_IsActiveRoutine(team, kRoutineInside))
                    second = DirectionSector(fs, me.z > 0.0f ? -1.0f : 1.0f);
            }
        }
    }
    if (second >= 0) {
        RunPattern q;
        RunTarget_PlacePattern(&q, kRunBasePattern, second);
        RunTarget_MergePatterns(&p, &q);
    }
    float free[kRunSectors];
    RunTarget_FreeDistances(team, slot, free, kRunLimit);
    return RunTarget_Pick(out, &p, free, &me);
}

// Scaling comes before the room is applied, so a scaled run is still held to 15 m: at a length
// scale of 2, 5 to 15 becomes 10 to 30 and then 10 to 15 in open space.
int RunTarget_SetPieceRun(Vector4 *out, int team, int slot)
{
    if (!out || !ValidMan(team, slot)) return 0;
    const SetPieceAITuning *t = SetPieceAITuning_Get();
    Vector4 me;
    MatchEntities_GetManPosition(&me, team, slot);
    RunPattern p;
    SetPiecePattern(&p, team, &me, t->setpieceRunTowardBallScaleFactor, t->setpieceRunDistanceScaleFactor);
    float free[kRunSectors];
    RunTarget_FreeDistances(team, slot, free, kRunLimit);
    return RunTarget_Pick(out, &p, free, &me);
}

int RunTarget_FreeKickRun(Vector4 *out, int team, int slot)
{
    if (!out || !ValidMan(team, slot)) return 0;
    const SetPieceAITuning *t = SetPieceAITuning_Get();
    Vector4 me;
    MatchEntities_GetManPosition(&me, team, slot);
    const float gx = (float)Sign(team) * kHalfLength - me.x, gz = -me.z;
    // c is 0 at the attacked goal and 1 from 52.46 m outwards. A runner 26.23 m away gets 0.5, a
    // scale halfway between the close and far settings.
    const float c = Clamp(std::sqrt(gx * gx + gz * gz) * kInvGoalDistance, 0.0f, 1.0f);
    const float scale = t->setpieceFreeKickRunDistanceScaleFactorClose +
                        (t->setpieceFreeKickRunDistanceScaleFactorFar - t->setpieceFreeKickRunDistanceScaleFactorClose) * c;
    RunPattern p;
    SetPiecePattern(&p, team, &me, t->setpieceFreeKickRunTowardBallScaleFactor, scale);
    float free[kRunSectors];
    RunTarget_FreeDistances(team, slot, free, kRunLimit);
    const BallState *ball = MatchEntities_GetBall();
    const Vector4 bp = ball ? ball->position : Vector4{0, 0, 0, 1};
    // Has to follow RunTarget_FreeDistances, which overwrites the whole array and would undo the
    // cut.
    RunTarget_CutByBallCircle(free, &me, &bp, t->setpieceFreeKickBallRadius);
    return RunTarget_Pick(out, &p, free, &me);
}

// Pushes the target straight out from the holder to the required radius and leaves it alone when
// it is already that far. A target exactly on the holder has no direction to be pushed in, so it
// is not moved.
int RunTarget_KeepClearOfHolder(int team, Vector4 *target)
{
    Vector4 h;
    Footballer *holder = nullptr;
    if (!target || !HolderPosition(&h, &holder) || Possession_GetTeam() != team) return 0;
    const float vx = target->x - h.x, vz = target->z - h.z;
    if (vx == 0.0f && vz == 0.0f) return 0;
    const int s = Sign(team);
    float r = kKeepAwayNormal;
    // The box test comes first, so 3 m applies even to a sprinting holder. Either the target or
    // the holder being in the box is enough.
    if (PitchZone_IsIn(PITCHZONE_ATTACKED_BOX, target, s) || PitchZone_IsIn(PITCHZONE_ATTACKED_BOX, &h, s)) {
        r = kKeepAwayBox;
    } else if (Situation_CurrentHas(holder, kSprintProperty)) {
        const float off = Angle_Wrap(std::atan2(vz, vx) - Footballer_GetHeading(holder));
        if (std::fabs(off) <= kStraightAhead) r = kKeepAwayAhead;
    }
    const float len = std::sqrt(vx * vx + vz * vz);
    if (len >= r) return 0;
    // The clamp can leave the target nearer than r: with the holder at z = 30, the target at z =
    // 32 and r = 10, z would be 40 but ends at 34.8025. The result is still 1.
    target->x = Clamp(h.x + r * vx / len, -kHalfLength, kHalfLength);
    target->z = Clamp(h.z + r * vz / len, -kHalfWidth, kHalfWidth);
    return 1;
}

// Measures each man's distance d from his own goal line, so the same comparisons serve both attack
// directions, and takes the second smallest. With fewer than two active men the starting value of
// 104.92 survives and is capped to the halfway line.
float RunTarget_GetExpectedDefenceLineX(int team)
{
    if (team < 0 || team > 1) return 0.0f;
    const float s = (float)Sign(team);
    float first = 2.0f * kHalfLength, second = 2.0f * kHalfLength;
    const int men = MatchEntities_GetMenCount(team);
    for (int m = 0; m < men && m < 11; m++) {
        if (!MatchEntities_IsManActive(team, m)) continue;
        Vector4 p;
        MatchEntities_GetManPosition(&p, team, m);
        const int mode = ActiveMan_GetControlMode(team, m);
        // Slot 0 and men under human or CPU slot control count where they stand; the others count
        // at their IdleMen target if they have one.
        if (m != 0 && mode != CONTROL_HUMAN && mode != CONTROL_CPU_SLOT) {
            Vector4 t;
            if (IdleMen_GetTarget(&t, team, m)) p = t;
        }
        const float d = s * p.x + kHalfLength;
        // A man level with the first falls through to the second test, so two men on the same line
        // both count.
        if (d < first) {
            second = first;
            first = d;
        } else if (d < second) {
            second = d;
        }
    }
    const BallState *ball = MatchEntities_GetBall();
    float d = second;
    // A ball closer to the goal line than the second man becomes the line itself.
    if (ball) {
        const float db = s * ball->position.x + kHalfLength;
        if (db < d) d = db;
    }
    if (d > kHalfLength) d = kHalfLength;
    // Turns the distance back into pitch x: d = 20 gives -32.46 for a team attacking +x and 32.46
    // for the other.
    return s * d - s * kHalfLength;
}

int RunTarget_IsOffsideLatched() { return s_latch.active; }
int RunTarget_GetLatchedTeam() { return s_latch.team; }
int RunTarget_GetLatchedSlot() { return s_latch.slot; }
