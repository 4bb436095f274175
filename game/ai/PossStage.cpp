/*
 * Turns the holder's frame into candidate pad commands for dribbling, shooting and passing, each
 * written to a BrainOption with its own valid flag. DribbleSectors_Run goes first, because the
 * shot situation and the pass direction pick their stick sector from its entries. On the passing
 * side the shared PassPlan is started, receivers are scored, ReceiverChoice_Run writes its picks
 * into the plan, and the direction and option steps read them back. Cross targets are worked out
 * separately and then queried for line, distance and kick class. The stages also lean on shared
 * results held by HolderWatch, SpaceSectors and PassTarget, so those must be current.
 */
#include "game/ai/PossStage.h"

#include "game/actions/AnimProp.h"
#include "game/actions/ManAction.h"
#include "game/actions/Run.h"
#include "game/ai/Difficulty.h"
#include "game/ai/DribbleMoves.h"
#include "game/ai/HolderWatch.h"
#include "game/ai/KickoffPlan.h"
#include "game/ai/SpaceSectors.h"
#include "game/ai/TeamRoles.h"
#include "game/ai/TeamShape.h"
#include "game/ai/PitchZone.h"
#include "game/ai/PossSituation.h"
#include "game/actions/KickAction.h"
#include "game/ai/Threat.h"
#include "game/control/PassTarget.h"
#include "game/control/ShotAim.h"
#include "game/control/Tackle.h"
#include "game/data/Competition.h"
#include "game/data/MatchPlayer.h"
#include "game/keeper/GKPosition.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/FootballerAnim.h"
#include "game/match/SetPieceState.h"
#include "game/rules/Offside.h"
#include "game/match/Geom.h"
#include "game/match/MatchEntities.h"
#include "game/match/PitchGeom.h"

#include <cmath>
#include <cstring>

namespace {
constexpr int kMen = BRAIN_MEN;
constexpr float kPi = 3.14159265f;
constexpr int kSkillLevels = 5;

int s_enabled[POSSSTAGE_COUNT];

// Dribble choice thresholds.
constexpr float kClearance = 1.8f;
constexpr float kClearanceTackle = 1.25f;
constexpr float kChooseStart = -10.0f;

// Shot tuning.
struct ShotTuning {
    float threshold;
    float distanceWeight;
    float keeperMin, keeperMax, keeperAngleDeg;
    float attrLow, attrHigh, chanceLow, chanceHigh;
    float minGoalLine;
    float sideFootSwitch;
    int maxBlockers;
    int sideFootMode;
    float chipChance;
    float skill[kSkillLevels];
    float powerSpread[kSkillLevels];
    float aimChange[kSkillLevels];
};
constexpr ShotTuning kShotDefaults = {3.05f, 0.08267349f, 2.0f, 11.0f, 56.0f, 65.0f, 90.0f, 0.65f, 0.9f, 0.5f, 5.5f, 2,
                                      1, 1.0f, {0.0f, 0.0f, 0.65f, 0.86f, 0.91f}, {0.2f, 0.15f, 0.1f, 0.05f, 0.0f},
                                      {0.55f, 0.5f, 0.2f, 0.1f, 0.0f}};
constexpr float kKeeperOffLineSquared = 100.0f;
constexpr float kChipHolderMin = 12.0f, kChipHolderMax = 20.0f;
constexpr float kChipKeeperMin = 6.0f, kChipKeeperMax = 8.0f;
constexpr float kChipPower = 1.2f;
constexpr float kAimNearSquared = 9.0f;
constexpr float kAimReach = 10.0f;
constexpr int kAttrShooting = 9;

// The working copy of the tuning. The threshold is held a second time in s_shotThreshold, which is
// the value ShotSituation_Run compares with, so a change to s_shot.threshold alone has no effect
// on it; ShotStage_Init restores both together.
ShotTuning s_shot = kShotDefaults;
float s_shotThreshold = kShotDefaults.threshold;

float Rand01() { return Geom_RandFloat(0.0f, 1.0f); }

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The result indexes the five-entry tuning tables directly, with no range check at the uses, so it
// has to stay within 0 to 4. An invalid team gets the middle level without going through the
// mapping.
int TeamLevel(int team)
{
    if (!MatchEntities_IsValidTeam(team)) return DIFFICULTY_MIDDLE;
    const int *levels = Difficulty_GetLevels();
    return Difficulty_MapLevel(levels ? levels[team] : DIFFICULTY_MIDDLE);
}

// The CPU skill level's factor; an unknown level leaves the chance (1).
float SkillFactor(const float table[kSkillLevels])
{
    const int level = Competition_GetSkillLevel();
    // The factor is used as a multiplier or as a chance by itself, so 1 for an unknown level means
    // no reduction.
    return (level >= 0 && level < kSkillLevels) ? table[level] : 1.0f;
}

const Vector4 *Pos(int team, int slot) { return Footballer_GetLocation(MatchEntities_GetMan(team, slot)); }

float Dist2(const Vector4 *a, const Vector4 *b)
{
    const float dx = a->x - b->x, dz = a->z - b->z;
    return dx * dx + dz * dz;
}

Vector4 GoalPoint(int sign, float z) { return Vector4{(float)sign * PITCHGEOM_GOAL_LINE_X, 0.0f, z, 1.0f}; }

// Inside the triangle of the holder and the two posts, and beyond him
// toward that goal.
int InShotTriangle(const BrainFrame *f, const Vector4 *p)
{
    // Multiplying by the attack sign makes a positive value mean nearer the attacked goal for both
    // sides. A man exactly level with the holder gives 0 and is left out.
    if ((p->x - f->position.x) * (float)f->attackSign <= 0.0f) return 0;
    const Vector4 a = GoalPoint(f->attackSign, PITCHGEOM_POST_Z);
    const Vector4 b = GoalPoint(f->attackSign, -PITCHGEOM_POST_Z);
    return Geom_IsPointInTriangle(&f->position, p, &a, &b);
}

float SegmentDist2(const Vector4 *a, const Vector4 *b, const Vector4 *p)
{
    Vector4 c;
    const float d = Geom_ClosestPointOnSegment(a, b, p, &c);
    // Squared so that callers can compare it with squared limits such as kAimNearSquared.
    return d * d;
}
} // namespace

void PossStage_Init(int stage)
{
    if (stage < 0 || stage >= POSSSTAGE_COUNT) return;
    s_enabled[stage] = 1;
    // Starting this one stage also reloads the shot tuning, so values changed in s_shot are lost
    // here.
    if (stage == POSSSTAGE_SHOT_SITUATION) ShotStage_Init();
}

void PossStage_Reset(int stage)
{
    if (stage >= 0 && stage < POSSSTAGE_COUNT) s_enabled[stage] = 0;
}

int PossStage_IsEnabled(int stage) { return (stage >= 0 && stage < POSSSTAGE_COUNT) ? s_enabled[stage] : 0; }

// ---- record resets ----

void PassPlan_Reset(PassPlan *p)
{
    p->kind = PASSKIND_NONE;
    p->team = -1;
    p->holderSlot = -1;
    p->receiver = -1;
    p->secondReceiver = -1;
    p->valid = 0;
    p->started = 0;
}

void PassDirection_Reset(PassDirection *d)
{
    BrainOption_Clear(&d->option);
    d->sectorDelta = 0;
    d->resultOK = 0;
    d->obstructed = 0;
    d->passHeading = 0.0f;
    d->headingDiff = 0.0f;
}

void ReceiverScores_Reset(ReceiverScores *s) { std::memset(s, 0, sizeof *s); }

void PassOptions_Reset(PassOptions *o)
{
    BrainOption_Clear(&o->optionA);
    BrainOption_Clear(&o->optionB);
    o->turnNeeded = 0;
}

void ReceiverChoice_Reset(ReceiverChoice *c)
{
    c->best = -1;
    c->bestScore = 0.0f;
    c->second = -1;
    c->secondScore = 0.0f;
}

void DribbleSectors_Reset(DribbleSectors *d)
{
    d->sector = BRAIN_NO_SECTOR;
    // BRAIN_NONE_DISTANCE is the starting value that a first rating has to undercut, and
    // BRAIN_NO_SECTOR marks the entry as unrated so that DribbleSectors_Choose passes over it.
    for (DribbleSectorEntry &e : d->entries) e = DribbleSectorEntry{BRAIN_NONE_DISTANCE, 0.0f, 0, 0, BRAIN_NO_SECTOR};
    d->canBurst = 0;
    d->turnOnly = 0;
    d->clean = 0;
    d->rated = 0;
}

void DribbleOption_Reset(DribbleOption *o)
{
    BrainOption_Clear(&o->option);
    o->notClean = 0;
}

void CrossTargets_Reset(CrossTargets *t)
{
    // The far point stands for no meeting point. The reachable flags and counts say whether a
    // point may be used, so test them and not the coordinates.
    const Vector4 far{1000000.0f, 1000000.0f, 1000000.0f, 1.0f};
    for (int a = 0; a < kMen; a++)
        for (int k = 0; k < BRAIN_CROSS_LINES; k++) {
            t->points[a][k] = far;
            t->reachable[a][k] = 0;
        }
    for (int k = 0; k < BRAIN_CROSS_LINES; k++) {
        t->bestPoint[k] = far;
        t->count[k] = 0;
        t->depth[k] = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    }
    t->line = -1;
    t->bestMan = -1;
}

// ---- dribble sector choice ----

int DribbleSectors_Choose(const DribbleSectorEntry entries[BRAIN_SECTORS], int desired)
{
    // Two passes over the rated sectors. The first takes the sector closest to the desired one
    // among those with enough clearance, and on an equal turn the one with more room, so of two
    // sectors equally far off with clearances 2.0 and 3.0 the second wins. If none has enough, the
    // next pass ignores direction and takes the best margin. With no usable entry the desired
    // sector comes back, so the result may be a sector that was not rated.
    int best = -1;
    int bestDelta = 99;
    float bestClear = 0.0f;
    for (int k = 0; k < BRAIN_SECTORS; k++) {
        const DribbleSectorEntry &e = entries[k];
        if (e.sectorId == BRAIN_NO_SECTOR || e.spaceBlocked) continue;
        // A sector with tackleRisk set passes at the lower limit of 1.25, so a clearance of 1.5 is
        // enough with the flag and too little without it.
        const float need = e.tackleRisk ? kClearanceTackle : kClearance;
        if (!(e.clearance > need)) continue;
        const int d = std::abs(Angle_SectorDelta(e.sectorId, desired));
        if (d < bestDelta || (d == bestDelta && e.clearance > bestClear)) {
            best = e.sectorId;
            bestDelta = d;
            bestClear = e.clearance;
        }
    }
    if (best >= 0) return best;
    float margin = kChooseStart;
    for (int k = 0; k < BRAIN_SECTORS; k++) {
        const DribbleSectorEntry &e = entries[k];
        if (e.sectorId == BRAIN_NO_SECTOR || e.spaceBlocked) continue;
        // Margins are compared rather than clearances because the two limits differ: 1.2 with the
        // flag gives -0.05 and beats 1.7 without it, which gives -0.1. The start of -10 lies below
        // what a clearance of zero or more can produce, so the first unblocked entry is accepted.
        const float m = e.clearance - (e.tackleRisk ? kClearanceTackle : kClearance);
        if (m > margin) {
            margin = m;
            best = e.sectorId;
        }
    }
    return best >= 0 ? best : desired;
}

// ---- dribble stage ----

namespace {
struct DribbleTuning {
    float stick[3];
    float skillChance[kSkillLevels];
    float depthLow, depthHigh;
    float skillNear, skillFar;
    float burst[kSkillLevels];
    float opponentRadiusSquared;
    int opponentsRated;
    float wideLane;
    float aimX, aimXNear, aimZ;
};
constexpr DribbleTuning kDribbleDefaults = {{1.0f, 2.0f, 7.0f},
                                            {0.0f, 0.0f, 0.65f, 0.86f, 0.91f},
                                            0.4f,
                                            0.65f,
                                            20.0f,
                                            30.0f,
                                            {6.5f, 7.0f, 8.5f, 12.5f, 13.5f},
                                            9.0f,
                                            2,
                                            20.0825f,
                                            50.46f,
                                            44.46f,
                                            29.8025f};
DribbleTuning s_dribble = kDribbleDefaults;

// Offsets are in sixteenths of a turn, so the run moves are rated in 45 degree steps, while the
// turn-only set holds straight on, one step to either side and the reversal.
constexpr int kRunOffsets[] = {0, 2, -2, 4, -4, 6, -6, 8};
constexpr int kTurnOnlyOffsets[] = {0, 1, 8, -1};
constexpr int kAttrDribbling = 9, kAttrControl = 12;
constexpr int kSkillExponent = 5;
constexpr float kSkillGate = 0.5f;

int OnPitch(float x, float z) { return std::fabs(x) <= PITCHGEOM_GOAL_LINE_X && std::fabs(z) <= PITCHGEOM_TOUCH_LINE_Z; }

// A vector in the man's own frame (x ahead) turned to the world by heading h.
Vector4 ToWorld(const Vector4 &v, float h)
{
    const float c = std::cos(h), s = std::sin(h);
    return Vector4{v.x * c - v.z * s, 0.0f, v.x * s + v.z * c, 1.0f};
}

int IsCurrentHolder(const BrainFrame *f)
{
    int team = -1, slot = -1;
    HolderWatch_GetHolder(&team, &slot);
    return f->holder && team == f->team && slot == f->slot;
}

// The holder's space table: the shared one while he holds the ball.
const SpaceSectorTable *SpaceFor(const BrainFrame *f, SpaceSectorTable *own)
{
    // The shared table is used as it stands. Otherwise the caller's table is built and then
    // spread, in that order, and the returned pointer refers to it, so the caller's table must
    // outlive the use of the result.
    if (IsCurrentHolder(f)) return SpaceSectors_Get();
    SpaceSectors_Build(own, f->team, f->slot);
    SpaceSectors_Spread(own);
    return own;
}

int SectorMarked(const SpaceSectorTable *t, int k)
{
    k &= 15;
    return t->nearFlag[k] || t->midFlag[k] || t->farFlag[k];
}

// Where the opponent will stand after `time` ms, turning and then running
// toward the point.
Vector4 PredictOpponent(Footballer *o, const Vector4 *point, float time, float *runDirection)
{
    // Uses part of the time for the turn and gives what is left to a run at the speed of the mean
    // dribble run. If that run covers, say, 3 m in 600 ms, an opponent with 400 ms left gets 2 m.
    TurnEstimate te{};
    Run_EstimateTurnTime(o, point, &te, time, ACTION_RUN);
    Vector4 at = te.position;
    *runDirection = te.direction;
    const DribbleMove *mean = DribbleMoves_GetMeanRun();
    const float stride = std::sqrt(mean->displacement.x * mean->displacement.x +
                                   mean->displacement.z * mean->displacement.z);
    const float left = time - te.time;
    if (left > 0.0f && mean->duration > 0.0f) {
        const float dx = point->x - at.x, dz = point->z - at.z;
        const float d = std::sqrt(dx * dx + dz * dz);
        float run = left * stride / mean->duration;
        // Stops him at the point instead of running past it, so an opponent with time to spare
        // yields a clearance of 0 rather than a growing one.
        if (run > d) run = d;
        if (d > 0.0f) {
            at.x += dx / d * run;
            at.z += dz / d * run;
        }
    }
    return at;
}
} // namespace

float DribbleSectors_DesiredAngle(const BrainFrame *f, const SpaceSectorTable *space)
{
    const int s = f->attackSign;
    const Vector4 &p = f->position;
    const float a0 = std::atan2(0.0f - p.z, (float)s * PITCHGEOM_GOAL_LINE_X - p.x);
    // In his own half he heads straight up the pitch, whatever his z, and the space table plays no
    // part.
    if (PitchZone_GetHalf(&p, s) == PITCHZONE_OWN_HALF) return s > 0 ? 0.0f : Angle_Wrap(kPi);
    Vector4 aim;
    if (PitchZone_IsIn(PITCHZONE_ATTACKING_WIDE_30, &p, s)) {
        aim = Vector4{(float)s * s_dribble.aimX, 0.0f, p.z, 1.0f};
        const float ax = std::fabs(p.x);
        const int away = f->holder && std::cos(Footballer_GetHeading(f->holder)) * (float)s < 0.0f;
        // Too deep to gain from going on, so the aim moves back to 44.46. With attack sign 1 and x
        // at 51 in the wide zone, the aim lies behind him at his own z and the angle a1 is pi.
        // Between 44.46 and 50.46 this happens just when he is facing away from the goal.
        if (ax > s_dribble.aimX || (ax > s_dribble.aimXNear && away)) aim.x = (float)s * s_dribble.aimXNear;
    } else {
        aim = Vector4{(float)s * s_dribble.aimX, 0.0f, p.z < 0.0f ? -s_dribble.aimZ : s_dribble.aimZ, 1.0f};
    }
    const float a1 = std::atan2(aim.z - p.z, aim.x - p.x);
    // The detour angle is used when he is out wide and the direction to the goal centre is flagged
    // at some range. A null space table therefore means the direct line to goal.
    if (std::fabs(p.z) > s_dribble.wideLane && space && SectorMarked(space, Angle_ToSector(a0, 8))) return a1;
    return a0;
}

void DribbleSectors_RateMoves(DribbleSectors *d, const BrainFrame *f, const SpaceSectorTable *space)
{
    // For a man who is not the current holder the entries stay unrated, and the choice then falls
    // back to the desired sector.
    if (!f->holder || !IsCurrentHolder(f)) return;
    const int base = d->turnOnly ? Footballer_GetEndHeadingSector(f->holder) & 15
                                 : Angle_ToSector(Footballer_GetHeading(f->holder), 8);
    // The two nearest opponents within reach, nearest first.
    int near[2] = {-1, -1};
    float nearD[2] = {0.0f, 0.0f};
    int count = 0;
    for (int m = 0; m < kMen; m++) {
        if (!MatchEntities_IsManActive(f->opponent, m)) continue;
        const float d2 = Dist2(Pos(f->opponent, m), &f->position);
        if (!(d2 < s_dribble.opponentRadiusSquared)) continue;
        // Keeps a sorted pair while scanning: a new nearest man pushes the old one into second
        // place, so the order is right whatever the slot order. Reach is 3 m, since the limit is a
        // squared 9.
        if (near[0] < 0 || d2 < nearD[0]) {
            near[1] = near[0];
            nearD[1] = nearD[0];
            near[0] = m;
            nearD[0] = d2;
        } else if (near[1] < 0 || d2 < nearD[1]) {
            near[1] = m;
            nearD[1] = d2;
        }
    }
    count = (near[0] >= 0) + (near[1] >= 0);
    // Nobody near means no entry is rated, so DribbleSectors_Choose returns the desired sector
    // unchanged.
    if (count == 0) return;
    if (count > s_dribble.opponentsRated) count = s_dribble.opponentsRated;

    const float heading = Footballer_GetHeading(f->holder);
    const int anim = FootballerAnim_GetAnimId(f->holder);
    // The move begins where the current animation will leave him, except for animations with
    // AnimProp_Flag3, where his present position is taken.
    const Vector4 start = AnimProp_Flag3(anim) ? f->position : *Footballer_GetAnimEndPosition(f->holder);
    const DribbleMove *mean = DribbleMoves_GetMeanRun();
    const int *offsets = d->turnOnly ? kTurnOnlyOffsets : kRunOffsets;
    // These counts must match the lengths of the two offset tables above; change them together.
    const int n = d->turnOnly ? 4 : 8;
    const int kind = d->turnOnly ? DRIBBLEMOVE_SMALL_TURN : DRIBBLEMOVE_RUN;
    for (int i = 0; i < n; i++) {
        const DribbleMove *move = DribbleMoves_Get(kind, offsets[i]);
        if (!move) continue;
        const int k = (base + offsets[i]) & 15;
        const float angle = Angle_FromSector(k);
        const Vector4 a = ToWorld(move->displacement, heading);
        const Vector4 b = ToWorld(mean->displacement, angle);
        // Where he will be after the move and one mean run. The move's displacement is in his own
        // frame and is turned by the present heading, while the following run goes along the new
        // sector's angle.
        const Vector4 point{start.x + a.x + b.x, 0.0f, start.z + a.z + b.z, 1.0f};
        if (!OnPitch(point.x, point.z)) continue;
        // The opponent gets the same time as the holder needs for both parts, so their positions
        // are compared at one moment.
        const float time = move->duration + mean->duration;
        for (int j = 0; j < count; j++) {
            float runDir = 0.0f;
            const Vector4 o = PredictOpponent(MatchEntities_GetMan(f->opponent, near[j]), &point, time, &runDir);
            const float c = std::sqrt(Dist2(&o, &point));
            DribbleSectorEntry &e = d->entries[k];
            // Keeps the worst case of the rated opponents: predicted distances of 2.4 and 1.5
            // leave 1.5. The entry is replaced as a whole, so the angle flag belongs to the
            // opponent that set the clearance.
            if (c < e.clearance)
                e = DribbleSectorEntry{c, space->freeDistance[k], space->nearFlag[k], Tackle_AnglesClose(angle, runDir), k};
        }
    }
}

int DribbleSectors_CanBurst(const DribbleSectors *d, const BrainFrame *f, const SpaceSectorTable *space)
{
    if (!f->holder || d->sector < 0 || d->sector >= BRAIN_SECTORS) return 0;
    const int k = d->sector;
    const int delta = std::abs(Angle_SectorDelta(k, Footballer_GetEndHeadingSector(f->holder) & 15));
    // A burst has to continue the way his current movement ends. Turn-only animations allow one
    // sector of difference, others none.
    if (delta > (d->turnOnly ? 1 : 0)) return 0;
    const Vector4 *dir = PossSituation_Direction(k);
    if (PitchZone_GetHalf(&f->position, f->attackSign) == PITCHZONE_OWN_HALF && dir->x * (float)f->attackSign < 0.0f)
        return 0;
    const float reach = s_dribble.burst[TeamLevel(f->team)];
    if (!OnPitch(f->position.x + dir->x * reach, f->position.z + dir->z * reach)) return 0;
    // Checks the neighbours as well, so the free corridor is three sectors wide. The reach grows
    // with the team level from 6.5 to 13.5, which means higher levels need more open space before
    // they burst.
    for (int n = -1; n <= 1; n++)
        if (!(space->freeDistance[(k + n) & 15] > reach)) return 0;
    return 1;
}

void DribbleSectors_Run(DribbleSectors *d, const BrainFrame *f)
{
    DribbleSectors_Reset(d);
    if (!f->holder) return;
    // Must be set before the rating, which takes its start sector, move kind and offsets from it.
    d->turnOnly = AnimProp_Flag13(FootballerAnim_GetAnimId(f->holder)) ? 1 : 0;
    SpaceSectorTable own;
    const SpaceSectorTable *space = SpaceFor(f, &own);
    const float desired = DribbleSectors_DesiredAngle(f, space);
    const int desired16 = Angle_ToSector(desired, 16);
    const int desired8 = Angle_ToSector(desired, 8);
    DribbleSectors_RateMoves(d, f, space);
    const int chosen = DribbleSectors_Choose(d->entries, desired16);
    const ManRef id = Footballer_GetId(f->holder);
    const int avg = (Attributes_Get(id, kAttrDribbling, 0) + Attributes_Get(id, kAttrControl, 0)) / 2;
    const float v = Attributes_Lerp(0.0f, 1.0f, (float)avg, kSkillExponent);
    // Below the skill gate the ratings are ignored and he takes the plain desired direction, even
    // if an opponent is close to it. The entries remain filled for the shot and pass steps.
    d->sector = (v < kSkillGate || chosen < 0 || chosen >= BRAIN_SECTORS) ? desired8 : chosen;
    // Depends on the sector and turnOnly values stored above, so it cannot move ahead of them.
    d->canBurst = DribbleSectors_CanBurst(d, f, space);
    // Clean means at most one sector, or 22.5 degrees, away from the desired direction.
    d->clean = std::abs(Angle_SectorDelta(desired16, d->sector)) < 2;
    d->rated = 1;
}

int DribbleOption_SkillClass(const BrainFrame *f)
{
    if (!f->holder || f->slot == 0) return DRIBBLE_SKILL_NONE;
    // The strict comparison makes levels 0 and 1, whose factor is 0, fail this draw.
    if (!(Rand01() < SkillFactor(s_dribble.skillChance))) return DRIBBLE_SKILL_NONE;
    // Depth as a fraction from his own goal line (0) to the attacked one (1), turned round for the
    // side attacking toward negative x. The halfway line gives 0.5 for both teams, inside the
    // allowed 0.4 to 0.65.
    float g = (f->position.x + PITCHGEOM_GOAL_LINE_X) / (2.0f * PITCHGEOM_GOAL_LINE_X);
    if (f->attackSign < 0) g = 1.0f - g;
    const float h = Footballer_GetHeading(f->holder);
    // The sine of the heading is his movement across the pitch, so a product below zero means he
    // is closing on the middle line. On that line itself the product is 0 and no skill is chosen.
    const int towardMiddle = std::sin(h) * f->position.z < 0.0f;
    if (!(g >= s_dribble.depthLow && g <= s_dribble.depthHigh) || !towardMiddle) return DRIBBLE_SKILL_NONE;
    const int k = Angle_ToSector(h, 16);
    float nearest = BRAIN_NONE_DISTANCE;
    int found = 0;
    for (int n = -1; n <= 1; n++) {
        const int s = (k + n) & 15;
        if (!HolderWatch_IsSectorFound(HOLDERWATCH_OPPONENTS, s)) continue;
        found = 1;
        const float dist = HolderWatch_GetSectorDistance(HOLDERWATCH_OPPONENTS, s);
        if (dist < nearest) nearest = dist;
    }
    // The open distance ahead picks the class: no opponent found or over 30 gives the flick, over
    // 20 and up to 30 the step, and 20 or less none, because there would be too little room.
    if (!found || nearest > s_dribble.skillFar) return DRIBBLE_SKILL_FLICK;
    return nearest > s_dribble.skillNear ? DRIBBLE_SKILL_STEP : DRIBBLE_SKILL_NONE;
}

void DribbleOption_Run(DribbleOption *o, const BrainFrame *f, const DribbleSectors *d)
{
    DribbleOption_Reset(o);
    if (!f->holder || d->sector == BRAIN_NO_SECTOR || d->sector < 0 || d->sector >= BRAIN_SECTORS) return;
    BrainOption &b = o->option;
    b.ball = MatchEntities_GetBall();
    b.man = f->holder;
    b.valid = 1;
    b.pad.stick = *PossSituation_Direction(d->sector);
    // The skill class is drawn inside this branch, so a dribble without the burst keeps the
    // cleared value and uses no random number.
    if (d->canBurst && Condition_HasSprintEnergy(f->holder)) {
        b.pad.button11 = kPadPressed;
        b.extra = DribbleOption_SkillClass(f);
    }
    o->notClean = !d->clean;
}

int DribbleSectors_GetSector(const DribbleSectors *d) { return d->sector; }
int DribbleSectors_CanBurstNow(const DribbleSectors *d) { return d->canBurst; }
int DribbleSectors_IsClean(const DribbleSectors *d) { return d->clean; }
int DribbleOption_IsValid(const DribbleOption *o) { return o->option.valid; }
int DribbleOption_IsNotClean(const DribbleOption *o) { return o->notClean; }
void DribbleOption_Copy(BrainOption *out, const DribbleOption *o) { *out = o->option; }

// ---- shot stages ----

void ShotStage_Init()
{
    s_shot = kShotDefaults;
    s_shotThreshold = s_shot.threshold;
}

float ShotStage_GetThreshold() { return s_shotThreshold; }

void ShotSituation_Run(ShotSituation *sit, const BrainFrame *f, const PressureRecord *, const DribbleSectors *sectors)
{
    BrainOption_Clear(&sit->option);
    sit->sectorDelta = 0;
    sit->shotGood = 0;
    sit->keeperClear = 1;
    sit->keeperOffLine = 0;
    sit->estimate = 0.0f;
    sit->blockers = 0;
    if (!f->holder) return;
    // The keeper, blocker and estimate fields are filled wherever he stands. The option and
    // shotGood are set further down and need one of the two funnel zones, so outside them the shot
    // stays invalid.
    const int sign = f->attackSign;
    const int inZone = PitchZone_IsIn(PITCHZONE_FUNNEL_ATTACKED_NEAR, &f->position, sign) ||
                       PitchZone_IsIn(PITCHZONE_FUNNEL_ATTACKED_DEEP, &f->position, sign);
    // The loop starts at slot 0, so a keeper inside the triangle counts as a blocker as well as
    // clearing keeperClear. A limit of two blockers then leaves room for him and one other man.
    for (int m = 0; m < kMen; m++) {
        if (!MatchEntities_IsManActive(f->opponent, m)) continue;
        if (InShotTriangle(f, Pos(f->opponent, m))) sit->blockers++;
    }
    const Vector4 *keeper = Pos(f->opponent, 0);
    sit->keeperClear = InShotTriangle(f, keeper) ? 0 : 1;
    Vector4 spot;
    GKPosition_GetTarget(&spot, f->opponent);
    // Compares where the keeper is with where GKPosition wants him; more than 10 m apart counts as
    // off his line.
    sit->keeperOffLine = Dist2(keeper, &spot) > kKeeperOffLineSquared;

    // The nearest point of the goal line between the posts. A holder in front of the goal measures
    // straight ahead, and one out wide measures to the near post.
    float gz = f->position.z;
    if (gz > PITCHGEOM_POST_Z) gz = PITCHGEOM_POST_Z;
    if (gz < -PITCHGEOM_POST_Z) gz = -PITCHGEOM_POST_Z;
    const Vector4 goal = GoalPoint(sign, gz);
    const float toGoal = std::atan2(goal.z - f->position.z, goal.x - f->position.x);
    const float turn = std::fabs(Angle_Wrap(toGoal - Footballer_GetEndHeading(f->holder)));
    // Adds the turn in radians to a weighted distance, and lower is better. At 20 m with a turn of
    // 0.5 the sum is about 2.15, under the 3.05 threshold; at 30 m with a turn of 1.0 it is about
    // 3.48 and fails. With no turn at all the limit is near 36.9 m.
    sit->estimate = turn + s_shot.distanceWeight * std::sqrt(Dist2(&goal, &f->position));

    if (!inZone) return;
    const Vector4 centre = GoalPoint(sign, 0.0f);
    const int g = Angle_ToSector(std::atan2(centre.z - f->position.z, centre.x - f->position.x), 16);
    // Reuses the dribble entries to find a playable sector toward the goal centre, so
    // DribbleSectors_Run must have filled them for this frame. The difference from the wanted
    // sector is kept in sectorDelta.
    const int k = DribbleSectors_Choose(sectors->entries, g);
    sit->option.ball = MatchEntities_GetBall();
    sit->option.man = f->holder;
    sit->option.valid = 1;
    sit->option.pad.stick = *PossSituation_Direction(k);
    sit->sectorDelta = Angle_SectorDelta(k, g);
    sit->shotGood = sit->estimate < s_shotThreshold;
}

int ShotOption_ChipCheck(const BrainFrame *f)
{
    if (Rand01() > s_shot.chipChance) return 0;
    const int sign = f->attackSign;
    // Both distance windows have to hold: the holder 12 to 20 from the goal mouth and the keeper 6
    // to 8, so the keeper has come out but still leaves space behind him.
    const float holderMouth = PitchGeom_DistanceToGoalMouth(&f->position, sign);
    if (holderMouth < kChipHolderMin || holderMouth > kChipHolderMax) return 0;
    const Vector4 *keeper = Pos(f->opponent, 0);
    const float keeperMouth = PitchGeom_DistanceToGoalMouth(keeper, sign);
    if (keeperMouth < kChipKeeperMin || keeperMouth > kChipKeeperMax) return 0;
    const Vector4 centre = GoalPoint(sign, 0.0f);
    const int goalSector = Angle_ToSector(std::atan2(centre.z - f->position.z, centre.x - f->position.x), 16);
    const int keeperSector = Angle_ToSector(std::atan2(keeper->z - f->position.z, keeper->x - f->position.x), 16);
    // Requires the keeper to stand in the same 22.5 degree sector as the goal centre, seen from
    // the holder. A keeper off to one side leaves a normal shot open.
    if (goalSector != keeperSector) return 0;
    for (int m = 0; m < kMen; m++) {
        if (m == f->slot || !MatchEntities_IsManActive(f->team, m)) continue;
        // A team mate nearer the goal mouth rules the chip out, and the loop below does the same
        // for an outfield opponent nearer than the keeper.
        if (PitchGeom_DistanceToGoalMouth(Pos(f->team, m), sign) < holderMouth) return 0;
    }
    for (int m = 1; m < kMen; m++) {
        if (!MatchEntities_IsManActive(f->opponent, m)) continue;
        if (PitchGeom_DistanceToGoalMouth(Pos(f->opponent, m), sign) < keeperMouth) return 0;
    }
    return 1;
}

int ShotOption_SideFootCheck(const BrainFrame *f)
{
    if (f->slot == 0) return 0;
    const int a = Attributes_Get(Footballer_GetId(f->holder), kAttrShooting, 0);
    if (a < (int)s_shot.attrLow) return 0;
    if (PitchGeom_DistanceToGoalLine(f->position.x, f->attackSign) <= s_shot.minGoalLine) return 0;
    const float t = Clamp01(((float)a - s_shot.attrLow) / (s_shot.attrHigh - s_shot.attrLow));
    // Attributes 65 to 90 map onto chances of 0.65 to 0.9, then the skill level scales the result.
    // A value of 75 gives t = 0.4 and a chance of 0.75, and at level 3 that becomes 0.75 x 0.86 =
    // 0.645.
    const float p = (s_shot.chanceLow + t * (s_shot.chanceHigh - s_shot.chanceLow)) * SkillFactor(s_shot.skill);
    if (!(Rand01() < p)) return 0;
    const Vector4 *keeper = Pos(f->opponent, 0);
    const float d = std::sqrt(Dist2(keeper, &f->position));
    // The keeper must be near enough to be worth going round, yet not on top of the ball: 2 to 11
    // m away, and within 56 degrees of the holder's heading.
    if (d < s_shot.keeperMin || d > s_shot.keeperMax) return 0;
    const float toKeeper = std::atan2(keeper->z - f->position.z, keeper->x - f->position.x);
    const float off = std::fabs(Angle_Wrap(toKeeper - Footballer_GetHeading(f->holder)));
    return off <= s_shot.keeperAngleDeg * kPi / 180.0f;
}

void ShotOption_SideFootDirection(Vector4 *out, const BrainFrame *f)
{
    const float h = Footballer_GetHeading(f->holder);
    // Unit vectors at right angles to the heading. With heading 0, facing positive x, left points
    // to positive z.
    const Vector4 left{-std::sin(h), 0.0f, std::cos(h), 1.0f};
    const Vector4 right{std::sin(h), 0.0f, -std::cos(h), 1.0f};
    if (PitchGeom_DistanceToGoalLine(f->position.x, f->attackSign) < s_shot.sideFootSwitch) {
        // Toward the middle of the pitch.
        *out = (left.z * f->position.z <= 0.0f) ? left : right;
        if (f->attackSign < 0) out->x = -out->x;
        return;
    }
    const Vector4 *keeper = Pos(f->opponent, 0);
    const float kx = keeper->x - f->position.x, kz = keeper->z - f->position.z;
    if (s_shot.sideFootMode == 1) {
        *out = (left.x * kx + left.z * kz <= 0.0f) ? left : right;
        return;
    }
    // By the preferred foot (0 right, 1 left, 2 both): the right foot plays
    // it to the left.
    *out = MatchPlayer_GetFoot(MatchEntities_TeamToSide(f->team), f->slot) == 1 ? right : left;
}

int ShotOption_Aim(const BrainFrame *f, Vector4 *stick)
{
    const int sign = f->attackSign;
    const Vector4 *keeper = Pos(f->opponent, 0);
    const Vector4 c = GoalPoint(sign, 0.0f), p = GoalPoint(sign, PITCHGEOM_POST_Z), m = GoalPoint(sign, -PITCHGEOM_POST_Z);
    const float dc = SegmentDist2(&f->position, &c, keeper);
    const float dp = SegmentDist2(&f->position, &p, keeper);
    const float dm = SegmentDist2(&f->position, &m, keeper);
    int side = 0;
    // The middle is the default aim, and a side is considered when the keeper is within 3 m of the
    // line to it. The post line he is farther from wins: squared distances of 2 to the centre
    // line, 1 to the plus post line and 10 to the minus one give side -1. An exact tie between the
    // posts keeps the middle.
    if (dc < kAimNearSquared) {
        if (dc < dm && dm > dp)
            side = -1;
        else if (dc < dp && dm < dp)
            side = 1;
    }
    const float change = s_shot.aimChange[TeamLevel(f->team)];
    // Spoils the aim at lower levels, with a chance of 0.55 at level 0 falling to 0 at level 4.
    // The two branches rotate the side in opposite directions, so a changed aim differs from the
    // computed one and both alternatives are equally likely.
    if (Rand01() < change) {
        if (Rand01() < 0.5f)
            side = side == 0 ? -1 : (side == -1 ? 1 : 0);
        else
            side = side == 0 ? 1 : (side == 1 ? -1 : 0);
    }
    // A side of 1 or -1 makes the stick point 45 degrees off the pitch axis. The pointer may be
    // null when just the side is wanted.
    if (stick) *stick = Vector4{(float)sign * kAimReach, 0.0f, (float)side * kAimReach, 1.0f};
    return side;
}

void ShotOption_Run(BrainOption *o, const BrainFrame *f, const ShotSituation *sit)
{
    BrainOption_Clear(o);
    if (!f->holder) return;
    o->ball = MatchEntities_GetBall();
    o->man = f->holder;
    // The rest of the command is filled even when the shot is not good, so callers must look at
    // valid before using it.
    o->valid = sit->shotGood;
    o->pad.button7 = kPadHeld;
    o->pad.aim = 1;
    const int chip = ShotOption_ChipCheck(f);
    // The chip decision comes first because it changes the power calculation. The bar then gets
    // its random error and is clamped before the chip factor is applied.
    float power = ShotAim_BarForDistance(f->holder, f->attackSign, chip);
    const float spread = s_shot.powerSpread[TeamLevel(f->team)];
    if (spread > 0.0f && spread <= 1.0f) power += Geom_RandFloat(-spread, spread);
    power = Clamp01(power);
    if (chip) {
        o->pad.button10 = kPadPressed;
        // Chips are struck harder, and the second clamp is needed because of the factor: 0.6
        // becomes 0.72, while 0.9 would become 1.08 and is cut to 1.
        power = Clamp01(power * kChipPower);
    } else if (!sit->keeperClear && sit->blockers <= s_shot.maxBlockers && ShotOption_SideFootCheck(f)) {
        o->pad.button6 = kPadPressed;
        o->pad.power = power;
        ShotOption_SideFootDirection(&o->pad.stick, f);
        return;
    }
    o->pad.power = power;
    ShotOption_Aim(f, &o->pad.stick);
}

// ---- cross targets and the through pass ----

namespace {
constexpr float kReachSquared = 9.0f;
constexpr float kAcross = 5.0f;
constexpr float kExtend = 1000000.0f;
constexpr int kCrossClassLow = 13;
constexpr int kCrossClassHigh = 10;
constexpr int kCrossDepthIndex = 2; // the kick tables' first cross depth
constexpr float kTurnLimit = 2.268928f; // 130 degrees
constexpr int kCrossMode = 2;
constexpr int kCrossModeOff = 4;
constexpr float kThroughBehind = -2.0f, kThroughAhead = 12.0f, kThroughSide = 17.0f;
constexpr float kThroughGoalMouth = 15.0f;

int SectorTo(const Vector4 *from, const Vector4 *to)
{
    return Angle_ToSector(std::atan2(to->z - from->z, to->x - from->x), 16);
}
} // namespace

void CrossTargets_Run(CrossTargets *t, const BrainFrame *f, const PressureRecord *pressure)
{
    // Leaves the record untouched outside the wide zone, so it must have been reset beforehand or
    // it still shows an earlier run.
    if (!f->holder || !PitchZone_IsIn(PITCHZONE_ATTACKING_WIDE_30, &f->position, f->attackSign)) return;
    const int sign = f->attackSign;
    const Vector4 far{kExtend, kExtend, kExtend, 1.0f};
    for (int k = 0; k < BRAIN_CROSS_LINES; k++)
        t->depth[k] = Vector4{KickAction_GetCrossDepth(kCrossDepthIndex + k), 0.0f, 0.0f, 1.0f};
    for (int a = 0; a < kMen; a++) {
        for (int k = 0; k < BRAIN_CROSS_LINES; k++) {
            t->points[a][k] = far;
            t->reachable[a][k] = 0;
        }
        if (a == f->slot || !MatchEntities_IsManActive(f->team, a)) continue;
        const Vector4 *p = Pos(f->team, a);
        if (PitchZone_GetThird(p, sign) != PITCHZONE_ATTACKING_THIRD) continue;
        // Team mates within 5 m of the holder's own z are too close to his lane to be cross
        // targets.
        if (!(std::fabs(p->z - f->position.z) > kAcross)) continue;
        float gz = p->z;
        if (gz > PITCHGEOM_POST_Z) gz = PITCHGEOM_POST_Z;
        if (gz < -PITCHGEOM_POST_Z) gz = -PITCHGEOM_POST_Z;
        // His assumed run goes straight to the nearest point of the goal line between the posts.
        const Vector4 run = GoalPoint(sign, gz);
        for (int k = 0; k < BRAIN_CROSS_LINES; k++) {
            const Vector4 aimAt{(float)sign * t->depth[k].x, 0.0f, 0.0f, 1.0f};
            // Stretches the holder's line far past the depth point, so the segment test below acts
            // as a test against a ray from the holder.
            const Vector4 end{f->position.x + (aimAt.x - f->position.x) * kExtend, 0.0f,
                              f->position.z + (aimAt.z - f->position.z) * kExtend, 1.0f};
            float u = 0.0f, v = 0.0f;
            if (!Geom_IntersectLines(&u, &v, p, &run, &f->position, &end)) continue;
            // Here u is the position along the mate's run and v along the cross. Limits of 0 to 1
            // drop meeting points behind the mate, beyond the goal line or behind the holder.
            if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f) continue;
            const Vector4 meet{p->x + u * (run.x - p->x), 0.0f, p->z + u * (run.z - p->z), 1.0f};
            t->points[a][k] = meet;
            // He must be within 3 m of the meeting point. On a 20 m run, u = 0.1 is 2 m away and
            // counts, while u = 0.2 is 4 m away and does not.
            t->reachable[a][k] = Dist2(p, &meet) < kReachSquared;
        }
    }
    for (int k = 0; k < BRAIN_CROSS_LINES; k++) {
        t->count[k] = 0;
        t->bestPoint[k] = far;
        float best = 0.0f;
        int bestMan = -1;
        for (int a = 0; a < kMen; a++) {
            if (!t->reachable[a][k]) continue;
            t->count[k]++;
            const float v = Threat_Rate(&t->points[a][k], sign) - (float)Pressure_OnMan(pressure, a);
            // The first candidate is taken whatever its value, since threat minus pressure can be
            // negative and would lose against the initial 0.
            if (bestMan < 0 || v > best) {
                best = v;
                bestMan = a;
            }
        }
        if (bestMan >= 0) {
            t->bestPoint[k] = t->points[bestMan][k];
            t->bestMan = bestMan;
        }
    }
    const float ax = std::fabs(f->position.x);
    const int limit = ax > t->depth[1].x ? 0 : (ax > t->depth[2].x ? 1 : 2);
    t->line = -1;
    for (int k = 0; k <= limit && t->line < 0; k++)
        if (t->count[k] > 0) t->line = k;
    // Makes sure a line is set even if the search found nobody. This line may have no reachable
    // man, so count should be checked with it.
    if (t->line < 0) t->line = (limit == 1 && t->count[2] > 0) ? 2 : 1;
}

int CrossTargets_Line(const CrossTargets *t) { return t->line; }

float CrossTargets_Distance(const CrossTargets *t, const BrainFrame *f)
{
    if (t->line < 0 || t->line >= BRAIN_CROSS_LINES) return 0.0f;
    return std::sqrt(Dist2(&t->bestPoint[t->line], &f->position));
}

int CrossTargets_KickClass(const CrossTargets *t, const BrainFrame *f, const PressureRecord *pressure)
{
    if (t->line < 0 || t->line >= BRAIN_CROSS_LINES || t->bestMan < 0) return kCrossClassHigh;
    const Vector4 *to = &t->bestPoint[t->line];
    const int clear = Lane_IsClear(f, &f->position, CrossTargets_Distance(t, f), SectorTo(&f->position, to), 1);
    // The low class needs a clear lane and a pressure of at most 5 on the target man; failing
    // either, the high class is returned, as it is when no target exists.
    return (clear && Pressure_OnMan(pressure, t->bestMan) <= 5) ? kCrossClassLow : kCrossClassHigh;
}

int CrossTargets_RunOK(const CrossTargets *t, const BrainFrame *f, const PressureRecord *pressure)
{
    if (t->line < 0 || t->line >= BRAIN_CROSS_LINES || !f->holder) return 0;
    // Weighs the pressure on the holder against that on the target. Values of 3 and 6 fail the
    // first test, since a free holder need not cross to a marked man. Values of 5 and 12 pass it
    // but differ by more than 6 and fail the second.
    const int hp = Pressure_OnMan(pressure, f->slot);
    const int bp = Pressure_OnMan(pressure, t->bestMan);
    if (hp < 5 && bp > 5) return 0;
    if (bp - hp > 6) return 0;
    const Vector4 centre = GoalPoint(f->attackSign, 0.0f);
    const float toGoal = std::sqrt(Dist2(&centre, &f->position));
    // With the target under heavy pressure and the holder's own way to goal open, the cross is
    // refused in favour of going on himself.
    if (bp > 6 && Lane_IsClear(f, &f->position, toGoal, SectorTo(&f->position, &centre), 3)) return 0;
    const Vector4 *to = &t->bestPoint[t->line];
    const float dir = std::atan2(to->z - f->position.z, to->x - f->position.x);
    if (std::fabs(Angle_Wrap(dir - Footballer_GetHeading(f->holder))) > kTurnLimit) return 0;
    return kCrossMode != kCrossModeOff;
}

int ThroughPass_Check(const BrainFrame *f)
{
    // Reads the result of the latest PassTarget evaluation and does not start one, so the
    // evaluation for this holder has to come first.
    const PassResult *r = PassTarget_GetResult();
    if (!f->holder || !r || !r->hasReceiver || r->receiver.team != f->team) return 0;
    const int slot = r->receiver.slot;
    if (slot < 0 || slot >= kMen) return 0;
    const Vector4 *p = Pos(f->team, slot);
    // The attack sign turns the x difference into a distance up the pitch. Attacking toward
    // negative x from 10 to a receiver at 4 gives 6 ahead, inside the window of -2 to 12.
    const float ahead = (float)f->attackSign * (p->x - f->position.x);
    const float side = std::fabs(p->z - f->position.z);
    if (!(ahead > kThroughBehind && ahead < kThroughAhead && side > 0.0f && side < kThroughSide)) return 0;
    if (!(PitchGeom_DistanceToGoalMouth(&f->position, f->attackSign) > kThroughGoalMouth)) return 0;
    const int ht = PitchZone_GetThird(&f->position, f->attackSign);
    const int rt = PitchZone_GetThird(p, f->attackSign);
    if (ht > PITCHZONE_MIDDLE_THIRD || rt > PITCHZONE_MIDDLE_THIRD) return 0;
    return !r->diverted;
}

// ---- pass stages ----

namespace {
constexpr float kMinPassDistance = 5.0f;
constexpr float kFalloffStart = 10.0f, kFalloffEnd = 25.0f;
constexpr float kBehindAngle = kPi - 0.5f;
constexpr float kLaneFactor = 0.5f, kBehindFactor = 0.25f;
constexpr float kKindWeight[3] = {1.0f, 1.0f, 1.0f};
constexpr float kScoreMax = 1000.0f;
constexpr float kScoreFloor = -1.0f;
constexpr float kForcedScore = 30.0f;
constexpr float kSecondFar = 30.0f;
constexpr int kRoleForwardFirst = 8, kRoleForwardLast = 10;
constexpr float kTurnLimitB = 1.745329f; // 100 degrees
constexpr float kDrivenReach = 50.0f;    // the driven kick's longest carry
constexpr float kSpreadB[kSkillLevels] = {0.2f, 0.15f, 0.1f, 0.05f, 0.0f};
constexpr float kFreeRadius = 12.0f;
constexpr float kFreeAngle = 0.3490658f; // 20 degrees

int Offside(int team, int slot) { return Offside_IsInOffsidePosition(team, slot); }
} // namespace

int PassPlan_HasReceiver(const PassPlan *p)
{
    // The valid flag alone is not enough, because PassPlan_Start sets it while receiver is still
    // -1. A plan that names the holder himself is refused too.
    return p->valid && p->team != -1 && p->holderSlot != -1 && p->receiver != -1 && p->receiver != p->holderSlot;
}

void PassPlan_Start(PassPlan *p, const BrainFrame *f)
{
    // A valid plan survives from run to run as long as there is a holder. A new CPU possession, a
    // missing holder or an invalid plan starts it afresh.
    if (!HolderWatch_IsNewCpuPossession() && f->holder && p->valid) return;
    p->started = 1;
    p->team = f->team;
    p->holderSlot = f->slot;
    p->receiver = -1;
    p->secondReceiver = -1;
    p->valid = 1;
}

void ReceiverScore_Rate(ReceiverScores *s, const BrainFrame *f, const PassPlan *plan, const PressureRecord *pressure)
{
    for (int i = 0; i < kMen; i++) {
        s->score[i] = 0.0f;
        s->kind[i] = PASSKIND_OTHER;
    }
    s->valid = 0;
    // On this exit the scores are 0 and valid stays 0, so the earlier possession's ratings cannot
    // leak through.
    if (!MatchEntities_IsValidTeam(plan->team) || plan->holderSlot < 0 || plan->holderSlot >= kMen || !f->holder) return;
    const int team = plan->team, holder = plan->holderSlot;
    const Vector4 *ball = &MatchEntities_GetBall()->position;
    const SpaceSectorTable *space = SpaceSectors_Get();
    const float heading = Footballer_GetHeading(f->holder);
    for (int i = 0; i < kMen; i++) {
        if (i == holder || !MatchEntities_IsManActive(team, i)) continue;
        const Vector4 *p = Pos(team, i);
        // Threat minus pressure is the base score, cut to 0 to 1000, and the factors below shrink
        // it. A base of 40 at 17.5 m is halved to 20 by distance, to 10 by a short lane and to 2.5
        // if the man is behind the holder.
        float sc = Threat_Rate(p, f->attackSign) - (float)Pressure_OnMan(pressure, i);
        if (sc < 0.0f) sc = 0.0f;
        if (sc > kScoreMax) sc = kScoreMax;
        const float d = std::sqrt(Dist2(p, ball));
        if (d < kMinPassDistance) sc = 0.0f;
        // Full value up to 10 m, half at 17.5 m, and 0 from 25 m on. Distance is taken from the
        // ball and not from the holder.
        if (d > kFalloffStart) sc *= Clamp01(1.0f - (d - kFalloffStart) / (kFalloffEnd - kFalloffStart));
        const float dir = std::atan2(p->z - ball->z, p->x - ball->x);
        const int sector = Angle_ToSector(dir, 16);
        // The free distance in his sector ends before the man is reached, so the pass lane is
        // taken as partly covered.
        if (space->freeDistance[sector] < d) sc *= kLaneFactor;
        // Applies to the cone of about 28.6 degrees either side of straight behind.
        if (std::fabs(Angle_Wrap(dir - heading)) > kBehindAngle) sc *= kBehindFactor;
        int flag47 = 0;
        const int anim = FootballerAnim_GetAnimId(MatchEntities_GetMan(team, i));
        // Team mates in these animations score 0. The flag47 value is needed just as an output
        // argument for the call.
        if (AnimProp_Flag46(anim, &flag47) || AnimProp_Flag51(anim)) sc = 0.0f;
        // Support is tested first, so a man who is both support and role pair is recorded as
        // support. With the weights all 1, the kind is passed on without changing the score.
        const int kind = TeamRoles_IsSupport(team, holder, i)    ? PASSKIND_SUPPORT
                         : TeamRoles_IsRolePair(team, holder, i) ? PASSKIND_ROLE_PAIR
                                                                 : PASSKIND_OTHER;
        s->kind[i] = kind;
        s->score[i] = kKindWeight[kind] * sc;
    }
    s->valid = 1;
}

void ReceiverScore_RateThreat(ReceiverScores *s, const BrainFrame *f, const PassPlan *plan)
{
    s->inDefendingThird = f->holder && PitchZone_GetThird(&f->position, f->attackSign) == PITCHZONE_DEFENDING_THIRD;
    s->threatValid = plan->started && MatchEntities_IsValidTeam(plan->team) && plan->holderSlot >= 0 &&
                     plan->holderSlot < kMen;
    for (int i = 0; i < kMen; i++) {
        s->threat[i] = 0.0f;
        if (!s->threatValid || i == plan->holderSlot || !MatchEntities_IsManActive(plan->team, i)) continue;
        // Plain threat without pressure, distance or lane. It feeds the second receiver, who is
        // meant for longer balls that the falloff above would cut to 0.
        s->threat[i] = Threat_Rate(Pos(plan->team, i), f->attackSign);
    }
}

void ReceiverScore_Run(ReceiverScores *s, const BrainFrame *f, const PassPlan *plan, const PressureRecord *pressure)
{
    // During a set piece, or before the plan is started, everything is cleared, so the receiver
    // choice sees zeros with valid 0.
    if (!plan->started || SetPieceState_IsInProgress()) {
        ReceiverScores_Reset(s);
        return;
    }
    ReceiverScore_Rate(s, f, plan, pressure);
    ReceiverScore_RateThreat(s, f, plan);
}

void ReceiverChoice_Pick(ReceiverChoice *c, const BrainFrame *f, PassPlan *plan, const ReceiverScores *s)
{
    const int team = plan->team;
    c->best = -1;
    // The floor of -1 lets a man with score 0 be chosen, and the strict comparison gives ties to
    // the lowest slot. The holder scores 0 as well and can come out best, which is why
    // PassPlan_HasReceiver compares the two slots.
    c->bestScore = kScoreFloor;
    for (int i = 0; i < kMen; i++) {
        if (!MatchEntities_IsValidTeam(team) || Offside(team, i)) continue;
        if (s->score[i] > c->bestScore) {
            c->best = i;
            c->bestScore = s->score[i];
        }
    }
    // Without a receiver the plan keeps its reset kind (no slot to read).
    plan->kind = c->best >= 0 ? s->kind[c->best] : PASSKIND_NONE;
    if (c->best < 0) c->bestScore = 0.0f;

    c->second = -1;
    c->secondScore = kScoreFloor;
    if (!MatchEntities_IsValidTeam(team) || !f->holder) return;
    // In the defending third the order of preference is far man, then forward, then same side,
    // with threat deciding among men of equal standing. The first man of a class takes the place
    // regardless of threat: a far man with 10 displaces a near one with 30.
    if (s->inDefendingThird) {
        int farSeen = 0, forwardSeen = 0, sideSeen = 0;
        for (int i = 0; i < kMen; i++) {
            if (i == plan->holderSlot || !MatchEntities_IsManActive(team, i) || Offside(team, i)) continue;
            const Vector4 *p = Pos(team, i);
            const int farMan = Dist2(p, &f->position) > kSecondFar * kSecondFar;
            const int role = TeamShape_GetActiveRole(team, i);
            const int forward = role >= kRoleForwardFirst && role <= kRoleForwardLast;
            const int sameSide = (p->z > 0.0f) == (f->position.z > 0.0f);
            const float t = s->threat[i];
            int first = 0;
            if (c->second < 0) first = 1;
            if (farMan && !farSeen) {
                first = 1;
                farSeen = 1;
            }
            // The second condition keeps a near forward from displacing a far man who has already
            // been found. The same-side test below adds the forward condition in the same way.
            if (forward && !forwardSeen && (farMan || !farSeen)) {
                first = 1;
                forwardSeen = 1;
            }
            if (sameSide && !sideSeen && (forward || !forwardSeen) && (farMan || !farSeen)) {
                first = 1;
                sideSeen = 1;
            }
            if (first || (t > c->secondScore && (sameSide || !sideSeen) && (forward || !forwardSeen) &&
                          (farMan || !farSeen))) {
                c->second = i;
                c->secondScore = t;
            }
        }
    } else {
        const float here = Threat_Rate(&f->position, f->attackSign);
        for (int i = 0; i < kMen; i++) {
            if (i == plan->holderSlot || !MatchEntities_IsManActive(team, i) || Offside(team, i)) continue;
            if (!(Dist2(Pos(team, i), &f->position) > kSecondFar * kSecondFar)) continue;
            // Elsewhere the long ball must gain something: the man is over 30 m away and his
            // position rates higher than the holder's own.
            if (s->threat[i] > here && s->threat[i] > c->secondScore) {
                c->second = i;
                c->secondScore = s->threat[i];
            }
        }
    }
    if (c->second < 0) c->secondScore = 0.0f;
}

void ReceiverChoice_Run(ReceiverChoice *c, const BrainFrame *f, PassPlan *plan, ReceiverScores *s)
{
    // Forces the kickoff pass: the planned man gets 30 and the others 0, so he wins unless he is
    // offside. An out-of-range slot leaves the normal scores in place.
    if (plan->started && KickoffPlan_IsActive() && KickoffPlan_GetTeam() == f->team) {
        const int to = KickoffPlan_GetPassTo();
        if (to >= 0 && to < kMen) {
            s->valid = 1;
            for (int i = 0; i < kMen; i++) s->score[i] = 0.0f;
            s->score[to] = kForcedScore;
            s->kind[to] = PASSKIND_SUPPORT;
        }
    }
    ReceiverChoice_Pick(c, f, plan, s);
    // Written after the pick, because the pick still reads the team and holder slot stored when
    // the plan started.
    plan->team = f->team;
    plan->holderSlot = f->slot;
    plan->receiver = c->best;
    plan->secondReceiver = c->second;
    plan->valid = c->best != -1;
    // Clears the choice record after its results went into the plan, so the plan keeps its
    // receivers even on a new possession.
    if (HolderWatch_IsNewCpuPossession()) ReceiverChoice_Reset(c);
}

void PassDirection_Run(PassDirection *d, const BrainFrame *f, const PassPlan *plan, const DribbleSectors *sectors)
{
    // Without a receiver just the option and resultOK are cleared. The heading and obstruction
    // fields keep their last values, so check resultOK before reading them.
    if (!PassPlan_HasReceiver(plan) || !f->holder) {
        BrainOption_Clear(&d->option);
        d->resultOK = 0;
        return;
    }
    const Vector4 *r = Pos(plan->team, plan->receiver);
    const float heading = std::atan2(r->z - f->position.z, r->x - f->position.x);
    // Evaluates first, since the result and both directions read below belong to this heading.
    PassTarget_EvaluateHeading(f->holder, heading);
    const PassResult *res = PassTarget_GetResult();
    // True when the evaluation settles on the very man in the plan. Another receiver, or none,
    // makes option A unavailable later.
    d->resultOK = res && res->hasReceiver && res->receiver.team == plan->team && res->receiver.slot == plan->receiver;
    d->obstructed = res ? res->diverted : 0;
    d->passHeading = PassTarget_GetDirection();
    d->headingDiff = Angle_Wrap(PassTarget_GetDirection() - PassTarget_GetAimDirection());
    const int c = Angle_ToSector(heading, 16);
    // The stick follows the playable dribble sector nearest the pass, so it can differ from the
    // pass heading; sectorDelta records by how much.
    const int k = DribbleSectors_Choose(sectors->entries, c);
    BrainOption_Clear(&d->option);
    d->option.ball = MatchEntities_GetBall();
    d->option.man = f->holder;
    d->option.valid = 1;
    d->option.pad.stick = *PossSituation_Direction(k);
    d->sectorDelta = Angle_SectorDelta(k, c);
}

int PassOptions_SecondReceiverFree(const BrainFrame *f, const PassPlan *plan, const ReceiverScores *s)
{
    if (!plan->valid || plan->secondReceiver < 0 || plan->secondReceiver >= kMen) return 0;
    // In the defending third the long ball is allowed without looking at markers.
    if (s->inDefendingThird) return 1;
    const Vector4 *r = Pos(plan->team, plan->secondReceiver);
    const float attack = f->attackSign > 0 ? 0.0f : kPi;
    for (int m = 0; m < kMen; m++) {
        if (!MatchEntities_IsManActive(f->opponent, m)) continue;
        const Vector4 *o = Pos(f->opponent, m);
        if (Dist2(o, r) > kFreeRadius * kFreeRadius) continue;
        const float a = std::atan2(o->z - r->z, o->x - r->x);
        // Looks for an opponent within 12 m who stands in front of the receiver, within 20 degrees
        // of the attacking direction. One 8 m ahead and 2 m aside is at about 14 degrees and
        // blocks; at 4 m aside the angle is about 27 degrees and he does not.
        if (std::fabs(Angle_Wrap(a - attack)) <= kFreeAngle) return 0;
    }
    return 1;
}

void PassOptions_Run(PassOptions *o, const BrainFrame *f, const PassDirection *dir, const PassPlan *plan,
                     const ReceiverScores *s)
{
    BrainOption_Clear(&o->optionA);
    BrainOption_Clear(&o->optionB);
    o->turnNeeded = 0;
    if (!f->holder) return;
    if (PassPlan_HasReceiver(plan) && dir->resultOK) {
        const Vector4 *r = Pos(plan->team, plan->receiver);
        o->optionA.ball = MatchEntities_GetBall();
        o->optionA.man = f->holder;
        // The stick carries the full offset to the receiver in pitch units, not a unit vector as
        // in the dribble option.
        o->optionA.pad.stick = Vector4{r->x - f->position.x, 0.0f, r->z - f->position.z, 1.0f};
        o->optionA.pad.button6 = kPadPressed;
        o->optionA.valid = 1;
    }
    if (!PassOptions_SecondReceiverFree(f, plan, s)) return;
    const Vector4 *r = Pos(plan->team, plan->secondReceiver);
    const Vector4 d{r->x - f->position.x, 0.0f, r->z - f->position.z, 1.0f};
    BrainOption &b = o->optionB;
    b.ball = MatchEntities_GetBall();
    b.man = f->holder;
    b.pad.stick = d;
    b.valid = 1;
    const float off = std::fabs(Angle_Wrap(std::atan2(d.z, d.x) - Footballer_GetHeading(f->holder)));
    // The receiver is more than 100 degrees off his heading. The option stays valid with its stick
    // set but has no button or power, so it turns him without kicking.
    if (off > kTurnLimitB) {
        o->turnNeeded = 1;
        return;
    }
    // Power is the share of the 50 m carry: 30 m gives 0.6. At level 1 the spread of 0.15 makes
    // that 0.45 to 0.75, and level 4 adds no error. The clamp holds longer passes at full power.
    float power = std::sqrt(d.x * d.x + d.z * d.z) / kDrivenReach;
    const float spread = kSpreadB[TeamLevel(f->team)];
    if (spread > 0.0f) power += Geom_RandFloat(-spread, spread);
    b.pad.power = Clamp01(power);
    b.pad.aim = 1;
    b.pad.button5 = kPadHeld;
}
