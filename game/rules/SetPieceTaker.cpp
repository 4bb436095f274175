/*
 * Plays the computer's part at a restart: it picks what to do, builds a kick and hands it to the
 * taking control when the moment is right. SetPieceTaker_Update starts the brain when no human
 * covers the taker and then walks a list of states that depends on the restart type. Its results
 * leave through the kick parameters and the armed kick in SetPieceState, toward which the taking
 * control steers aim, shape and bar. Crosses and shots are searched for by two small machines,
 * which are started by one state and polled by a later one; their own update functions must be
 * called meanwhile or the brain waits on. All of this lives in file-level variables, so one
 * restart is handled at a time.
 */
#include "game/rules/SetPieceTaker.h"

#include "Core/system/Random.h"
#include "game/actions/ActionRequest.h"
#include "game/ai/Difficulty.h"
#include "game/data/MatchPlayer.h"
#include "game/keeper/GKHooks.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/Geom.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include "game/match/TeamStats.h"
#include "game/rules/BallInHands.h"
#include "game/rules/KickAim.h"
#include "game/rules/PenaltyTake.h"
#include "game/rules/SetPieceExec.h"
#include "game/rules/SetPieceKick.h"
#include "game/rules/SetPieceShortPass.h"
#include "game/rules/SetPieceTake.h"
#include "game/rules/TargetGrid.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kGoalLineX = 52.46f;
constexpr float kTouchLineZ = 34.8025f;
// A third of the half length. Seen in the direction of attack, +17.49 is where the last third of
// the pitch begins.
constexpr float kThirdX = 17.486666f;
// 5.5 m short of the goal line.
constexpr float kThrowStealLineX = 46.96f;
constexpr float kThrowUpfieldX = 35.83f;
constexpr float kReleaseReceiverAngle = 0.174533f; // 10 degrees
constexpr float kThrowRunUpAngle = 0.436332f;      // 25 degrees
constexpr float kKeeperFacesUpfield = 0.698132f;   // 40 degrees
constexpr float kPassInFrontRadius = 20.0f;
constexpr float kLongThrowLeast = 5.0f;
constexpr float kThrowReleaseHeight = 2.2f;
constexpr float kGoalKickLeast = 22.0f, kGoalKickMost = 65.0f, kGoalKickFlank = 0.8f;
constexpr float kShortThrowReach = 20.0f;
constexpr float kAimReached = 0.01f;
constexpr float kShapeReached = 0.01f;
constexpr int kAttributeShortPass = 8, kAttributeShot = 7;
constexpr int kAttributePenaltyA = 6, kAttributePenaltyB = 7, kAttributeComposure = 9, kAttributeKeeperThrow = 15;
constexpr int kAttributeFreeKickA = 4;

// Power error %, direction errors A and B (radians), accurate and inaccurate.
constexpr float kPowerError[5][2] = {{15, 20}, {10, 15}, {5, 10}, {3, 5}, {1, 3}};
// Rows go by difficulty 0 to 4, column 0 is an accurate kick and column 1 an inaccurate one; the
// errors shrink from row to row.
constexpr float kDirectionErrorA[5][2] = {{0.0270526f, 0.0383972f},
                                          {0.0261799f, 0.0349066f},
                                          {0.0174533f, 0.0261799f},
                                          {0.00959931f, 0.0226893f},
                                          {0.00872665f, 0.0174533f}};
constexpr float kDirectionErrorB[5][2] = {{0.0872665f, 0.122173f},
                                          {0.0785398f, 0.113446f},
                                          {0.0698132f, 0.10472f},
                                          {0.0610865f, 0.0959931f},
                                          {0.0523599f, 0.0872665f}};
// Look time of a penalty taker by difficulty: from, to.
constexpr float kLookTime[5][2] = {{0.0f, 0.5f}, {0.15f, 0.75f}, {0.3f, 1.0f}, {0.5f, 1.1f}, {0.8f, 1.2f}};

// State numbers in the order they are run. SetPieceTaker_NextState looks for the first match, so a
// number must not occur twice in one list.
constexpr int kGoalKickOrder[] = {0, 2, 3, 4, 5, 6, 10, 11, 12};
constexpr int kCornerOrder[] = {0, 2, 3, 4, 5, 6, 8, 7, 10, 11, 12};
constexpr int kThrowInOrder[] = {0, 2, 3, 9, 6, 4, 5, 10, 11, 12};
constexpr int kPenaltyOrder[] = {0, 2, 3, 4, 10, 11, 12};
constexpr int kKeeperOrder[] = {0, 1, 2, 3, 4, 5, 10, 11, 12};
constexpr int kKickOffOrder[] = {0, 10, 12};

// A machine runs from idle through target, request and wait to finished, and stays there until it
// is reset. A cross can go back from finished to request for a second, straight try.
enum MachineStep { MSTEP_IDLE = 0, MSTEP_TARGET = 1, MSTEP_REQUEST = 2, MSTEP_WAIT = 3, MSTEP_FINISHED = 4 };

// One search for a kick that reaches a chosen point. The request is copied in, but its grid and
// bend table remain pointers, so the tables have to outlive the search.
struct TargetMachine {
    int32_t step;
    // Means something only once the step is finished.
    int32_t failed;
    SetPieceCrossRequest request;
    // The bend asked for. It is set to 0 when the picked bend would swing the ball too near a
    // line.
    float bend;
    // The point to hit; for a cross, y holds the height at which the ball should pass.
    Vector4 target;
    KickTrial trial;
};

// What the running restart knows. Start fills it from SetPieceState and SetPieceTaker_Reset clears
// it; many helpers below read it directly, so they work only while it is filled.
struct Brain {
    Vector4 target;
    // The direction of the latest kick decision. The check for a receiver in line compares with
    // this, not with the aim reached.
    float kickAngle;
    int32_t releaseKind;
    float releaseTimer; // ms since the release state began
    int32_t restartType;
    int32_t state;
    // The return value of the state's last run. The change to the next state happens at the start
    // of a later pass, not right away.
    int32_t stateDone;
    int32_t active;
    int32_t team, taker, targetMen[2], receiver, attackSign;
    Vector4 ballSpot;
    int32_t xSign, zSign;
    int32_t kickKind;
    SetPieceKick request; // shape1 bend, shape2 loft input
    float requestLoft;    // loft fraction
    const SetPieceAITuning *tuning;
    const SetPieceAITuningDerived *derived;
};

// Decisions that one state makes and a later one reads. They are cleared together with the brain,
// so nothing carries over to the next restart.
struct Choices {
    int32_t cornerShort, late, winning;
    int32_t freeKickOption;
    int32_t goalKickShort;
    int32_t throwOption, stealYards, runUp;
    float runUpDistance;
    Vector4 throwRelease, throwTarget;
    int32_t keeperChoice;
    Vector4 walkTarget;
    int32_t keeperTarget; // long-throw man
    int32_t penaltyZone;
    float lookTime;
};

Brain b;
Choices c;
// Both machines send their requests to the same SetPieceExec.
TargetMachine s_cross, s_shot;

// Steps by whole turns, so it suits angles a few turns off at most; exactly pi and -pi are both
// left as they are.
float Wrap(float a)
{
    while (a > kPi) a -= 2.0f * kPi;
    while (a < -kPi) a += 2.0f * kPi;
    return a;
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A random fraction from stream 0; a zero mask gives 0 instead of a division by zero.
float Fraction0()
{
    const uint32_t mask = Random_GetMask(0);
    return mask ? (float)Random_Get(0) / (float)mask : 0.0f;
}

// Falls back to the middle level without a level table or with a team outside 0 and 1. The result
// is held to 0 to 4 because it indexes tables of five rows.
int Difficulty(int team)
{
    const int *levels = Difficulty_GetLevels();
    const int d = levels && team >= 0 && team < 2 ? levels[team] : DIFFICULTY_MIDDLE;
    return d < 0 ? 0 : (d > 4 ? 4 : d);
}

const Footballer *Man(int team, int slot) { return MatchEntities_GetManChecked(team, slot); }

// Squared distance on the ground with the height left out; callers compare it with squared limits.
float Dist2(const Vector4 *a, const Vector4 *b)
{
    const float dx = a->x - b->x, dz = a->z - b->z;
    return dx * dx + dz * dz;
}

float Upfield(int attackSign) { return attackSign > 0 ? 0.0f : kPi; }

// Two equal points have no direction, so upfield is given instead. That needs the attack sign of a
// started brain.
float DirectionTo(const Vector4 *from, const Vector4 *to)
{
    if (from->x == to->x && from->z == to->z) return Upfield(b.attackSign);
    return std::atan2(to->z - from->z, to->x - from->x);
}

// Rolls whether a kick is accurate: attribute 0 gives 50 percent, 50 gives 70 and 100 gives 90.
// Each call is a new roll, so a caller that needs one answer twice has to keep it.
int Accurate(int team, int slot, int attribute)
{
    return Geom_RandFloat(0.0f, 100.0f) < 50.0f + 40.0f * (float)MatchPlayer_GetAttribute(team, slot, attribute) / 100.0f;
}

// The request holds the loft in its input form, so the fraction is kept beside it.
void WriteRequest(int kind, float power, float loftFraction, float bend, float direction)
{
    SetPieceKick_WriteKickRequest(kind, power, loftFraction, bend, direction, &b.request);
    b.requestLoft = loftFraction;
}

// Takes over a finished search under the kind chosen earlier, so the kind must be set before.
void WriteTrial(const KickTrial *t)
{
    WriteRequest(b.kickKind, t->power, t->loft, t->bend, t->direction);
    b.kickAngle = t->direction;
}

// Toward the receiver (upfield without one) with the random corner ranges.
void ReceiverKick()
{
    const SetPieceAITuning *t = b.tuning;
    // Slot 0, the keeper, is not played to; without a usable receiver the kick goes straight
    // upfield.
    const Footballer *r = b.receiver >= 1 ? Man(b.team, b.receiver) : nullptr;
    const float dir = r ? DirectionTo(&b.ballSpot, Footballer_GetPosition(r)) : Upfield(b.attackSign);
    const float bend = Geom_RandFloat(t->randomCornerMinBend, t->randomCornerMaxBend);
    const float power = Geom_RandFloat(t->randomCornerMinPower, t->randomCornerMaxPower);
    const float loft = Geom_RandFloat(t->randomCornerMinAngle, t->randomCornerMaxAngle);
    WriteRequest(b.kickKind, power, loft, bend, dir);
    b.kickAngle = dir;
}

void RandomKick(float minDir, float maxDir, float minBend, float maxBend, float minPower, float maxPower,
                float minAngle, float maxAngle)
{
    // The direction range is relative to the restart's aim base, so one pair of limits serves any
    // corner or free-kick spot.
    const float dir = Wrap(SetPieceState_GetAimBase() + Geom_RandFloat(minDir, maxDir));
    const float bend = Geom_RandFloat(minBend, maxBend);
    const float power = Geom_RandFloat(minPower, maxPower);
    // The top of the loft range is lowered to what the drawn bend allows, so the bend has to be
    // drawn first.
    const float loft = Geom_RandFloat(minAngle, std::fmin(maxAngle, KickAim_LoftForBend(bend)));
    WriteRequest(b.kickKind, power, loft, bend, dir);
    b.kickAngle = dir;
}

void RandomCorner()
{
    const SetPieceAITuning *t = b.tuning;
    RandomKick(t->randomCornerMinDirection, t->randomCornerMaxDirection, t->randomCornerMinBend,
               t->randomCornerMaxBend, t->randomCornerMinPower, t->randomCornerMaxPower, t->randomCornerMinAngle,
               t->randomCornerMaxAngle);
}

// The fallback when a free-kick search fails: full power at the middle of the goal, without bend
// and with the loft that goes with no bend.
void StraightShot()
{
    const Vector4 goal = {(float)b.attackSign * kGoalLineX, 0.0f, 0.0f, 1.0f};
    const float dir = DirectionTo(&b.ballSpot, &goal);
    WriteRequest(b.kickKind, 1.0f, KickAim_LoftForBend(0.0f), 0.0f, dir);
    b.kickAngle = dir;
}

// ---- targeting machines ---------------------------------------------------

void ResetMachine(TargetMachine *m)
{
    // SetPieceExec is reset only if this machine was in use; resetting an idle machine would
    // otherwise wipe out a search made for the other one.
    if (m->step != MSTEP_IDLE) SetPieceExec_Reset();
    m->step = MSTEP_IDLE;
}

// Refuses with 0 unless the machine is idle. A finished machine is not idle either, so its result
// must be followed by a reset before the next start.
int StartMachine(TargetMachine *m, const SetPieceCrossRequest *q)
{
    if (m->step != MSTEP_IDLE || !q) return 0;
    m->failed = 0;
    m->request = *q;
    m->step = MSTEP_TARGET;
    return 1;
}

void FinishMachine(TargetMachine *m, int failed)
{
    m->failed = failed;
    m->step = MSTEP_FINISHED;
}

// Steps 2 and 3, shared by both machines.
void StepRequestAndWait(TargetMachine *m, int execKind, int builderKind)
{
    // Does one step per call: the result is asked for at the earliest in the call after the
    // request.
    if (m->step == MSTEP_REQUEST) {
        const SetPieceCrossRequest &q = m->request;
        // The line the ball must clear has to be set before the request that uses it.
        if (q.hasCrossingLine) SetPieceExec_SetCrossingLine(&q.lineA, &q.lineB, q.lineHeight);
        // A return of 0 means accepted. On any other value the step stays, and the request is made
        // again in the next call.
        if (SetPieceExec_Request(execKind, builderKind, &q.ballSpot, &m->target, m->bend, 1.0f) == 0)
            m->step = MSTEP_WAIT;
    } else if (m->step == MSTEP_WAIT) {
        int done = 0, success = 0;
        SetPieceExec_GetResult(&done, &success, &m->trial);
        // A search that has ended without a solution also finishes the machine, with the failed
        // mark set.
        if (done) FinishMachine(m, !success);
    }
}

void CrossTarget(TargetMachine *m)
{
    const SetPieceCrossRequest &q = m->request;
    // The bend is picked first, because the distance the ball can reach depends on it and limits
    // which target points come into question.
    m->bend = SetPieceTaker_PickBend(q.team, q.taker, q.bendTable);
    float reach = 0.0f, negZ = 0.0f, posZ = 0.0f;
    SetPieceExec_BendProfile(m->bend, q.kickKind, q.flightHeight, &reach, &negZ, &posZ);
    TargetGridRequest g{};
    g.grid = q.grid;
    g.reference = q.ballSpot;
    // One grid serves both directions of attack and both sides: it is mirrored along x when
    // attacking toward -x, and along z when the ball lies at negative z.
    g.flipX = q.attackSign < 0;
    g.flipZ = q.ballSpot.z < 0.0f;
    g.reach = reach;
    g.minimum = q.minimumDistance;
    // The kicking team's men and the opponents weigh differently on the grid, by the multipliers
    // rolled in CrossRequestFor.
    for (int team = 0; team < 2; team++) g.scale[team] = team == q.team ? q.friendMultiplier : q.enemyMultiplier;
    Vector4 p;
    // Without a point in reach the machine finishes as failed and no request is made.
    if (!TargetGrid_ChoosePoint(&g, &p)) {
        FinishMachine(m, 1);
        return;
    }
    m->target = p;
    m->target.y = q.flightHeight;
    // If the swing would come too close to a line the ball is played straight. The target stays
    // the one picked for the bent kick.
    if (!SetPieceTaker_IsBendSafe(&q.ballSpot, &m->target, m->bend, posZ, negZ)) m->bend = 0.0f;
    m->step = MSTEP_REQUEST;
}

// The shot's aim point: one of six by weight, the wall's side weighted down.
void ShotTarget(TargetMachine *m)
{
    const SetPieceCrossRequest &q = m->request;
    const SetPieceAITuning *t = SetPieceAITuning_Get();
    const SetPieceAITuningDerived *d = SetPieceAITuning_GetDerived();
    const float postZ = 3.72f;
    // Squared distances along z to the two posts. With the ball at z 5 they are 1.64 and 76, so
    // the wall is taken to cover the positive side; at z 0 they are equal, which also counts as
    // positive.
    const float dPos = (q.ballSpot.z - postZ) * (q.ballSpot.z - postZ);
    const float dNeg = (q.ballSpot.z + postZ) * (q.ballSpot.z + postZ);
    const int wallSide = dPos <= dNeg;
    // Entries 0 to 2 are top, middle and bottom on the positive side, 3 to 5 the same on the
    // negative side. The unpacking of pick below depends on this order.
    float w[6] = {t->freeKickTopWeighting,    t->freeKickMiddleWeighting, t->freeKickBottomWeighting,
                  t->freeKickTopWeighting,    t->freeKickMiddleWeighting, t->freeKickBottomWeighting};
    for (int i = 0; i < 3; i++) w[wallSide ? i : i + 3] *= t->freeKickCoveredByWallWeighting;
    float total = 0.0f;
    for (float x : w) total += x;
    int pick = PassGrid_WeightedPick(w, total, 6);
    // If the weights yield no pick, the first point is used.
    if (pick < 0) pick = 0;
    const float line = pick < 3 ? t->freeKickShotAimPointLinePositive : t->freeKickShotAimPointLineNegative;
    const float heights[3] = {t->freeKickShotAimPointLineTop, t->freeKickShotAimPointLineMiddle,
                              t->freeKickShotAimPointLineBottom};
    // The remainder by 3 gives the height: pick 4 is on the negative side at middle height.
    SetPieceExec_GoalPoint(q.attackSign, line, heights[pick % 3], &m->target);
    m->bend = SetPieceTaker_PickBend(q.team, q.taker, wallSide ? &d->shotOverBend : &d->shotAroundBend);
    m->step = MSTEP_REQUEST;
}

// Fills the fields common to crosses and shots. The zeroed start means no crossing line unless the
// caller adds one. A shot passes null for both tables, since ShotTarget has aim points and bends
// of its own.
SetPieceCrossRequest CrossRequestFor(const TargetGrid *grid, const BendPickTable *bend, float minimum)
{
    const SetPieceAITuning *t = b.tuning;
    SetPieceCrossRequest q{};
    q.grid = grid;
    q.bendTable = bend;
    q.kickKind = b.kickKind;
    q.ballSpot = b.ballSpot;
    q.team = b.team;
    q.taker = b.taker;
    q.attackSign = b.attackSign;
    q.flightHeight = t->kickCrossingHeight;
    q.minimumDistance = minimum;
    // One roll decides both multipliers, so a kick cannot be accurate toward team-mates and
    // inaccurate toward opponents.
    if (Accurate(b.team, b.taker, kAttributeShortPass)) {
        q.friendMultiplier = t->accurateHighPassFriendMultiplier;
        q.enemyMultiplier = t->accurateHighPassEnemyMultiplier;
    } else {
        q.friendMultiplier = t->highPassFriendMultiplier;
        q.enemyMultiplier = t->highPassEnemyMultiplier;
    }
    return q;
}

// ---- the release -----------------------------------------------------------

float NearestOf(int team, const Vector4 *p, int skipKeeperAndTaker, int *outSlot)
{
    // The result is a squared distance, and -1 when no man qualifies; callers have to test the
    // sign before comparing.
    float best = -1.0f;
    if (outSlot) *outSlot = -1;
    for (int slot = 0; slot < 11; slot++) {
        // The taker and the keeper would otherwise count as men who could reach the ball.
        if (skipKeeperAndTaker && (slot == 0 || slot == b.taker)) continue;
        if (!MatchEntities_IsManActive(team, slot)) continue;
        const Footballer *f = Man(team, slot);
        if (!f) continue;
        const float d = Dist2(Footballer_GetPosition(f), p);
        if (best < 0.0f || d < best) {
            best = d;
            if (outSlot) *outSlot = slot;
        }
    }
    return best;
}

// Judged on the men's positions in the current frame, so it can become true or false again while
// the taker waits.
int MenCondition()
{
    switch (b.releaseKind) {
    case SPRELEASE_MATE_NEARER: {
        const float mate = NearestOf(b.team, &b.target, 1, nullptr);
        const float opp = NearestOf(1 - b.team, &b.target, 0, nullptr);
        // The margin is on squared distances: with the team-mate 3 m away (9) the nearest opponent
        // must be beyond 10, about 3.16 m. No active opponent at all also counts.
        return mate >= 0.0f && (opp < 0.0f || opp > mate + 1.0f);
    }
    case SPRELEASE_MATE_AT_TARGET: {
        const float mate = NearestOf(b.team, &b.target, 1, nullptr);
        // A squared limit, so within 2 m of the target.
        return mate >= 0.0f && mate <= 4.0f;
    }
    case SPRELEASE_RECEIVER_IN_LINE: {
        const Footballer *r = b.receiver >= 1 && b.receiver <= 10 ? Man(b.team, b.receiver) : nullptr;
        if (!r) return 0;
        const float a = DirectionTo(&b.ballSpot, Footballer_GetPosition(r));
        // True while the receiver is within 10 degrees of the planned kick; his present position
        // counts, not the one at planning time.
        return std::fabs(Wrap(a - b.kickAngle)) <= kReleaseReceiverAngle;
    }
    default:
        return 0;
    }
}

// Tells the taking control whether the bar must be charged to the target power before the kick.
// Kinds not listed, such as the short passes, go off without it.
int UseBar(int kind)
{
    switch (kind) {
    case SETPIECEKICK_GOAL_KICK:
    case SETPIECEKICK_CORNER:
    case SETPIECEKICK_LOFTED_TOPSPIN:
    case SETPIECEKICK_THROW_IN_LONG:
    case SETPIECEKICK_FREE_KICK:
    case SETPIECEKICK_FREE_KICK_SECOND:
    case SETPIECEKICK_PENALTY:
    case SETPIECEKICK_KEEPER_LONG_THROW:
        return 1;
    default:
        return 0;
    }
}

// Turns the keeper's earlier choice into a direction and a value and asks for the distribution.
// The direction starts as straight upfield, and stays so without a target man or with one on the
// same spot.
void KeeperDistribute()
{
    const SetPieceAITuning *t = b.tuning;
    const Footballer *keeper = Man(b.team, b.taker);
    const Vector4 kp = keeper ? *Footballer_GetPosition(keeper) : b.ballSpot;
    Vector4 dir = {(float)b.attackSign, 0.0f, 0.0f, 0.0f};
    int value = 0;
    if (c.keeperChoice == SPKEEPER_DROP_KICK) {
        // One drop kick in the tuned number goes 45 degrees to a random side, the others straight;
        // 0.7071 on both axes keeps the vector at length 1.
        if (Random_Get(0) % t->gkDropKickCentre1In == 0) {
            const float side = (Random_Get(0) & 1u) ? 1.0f : -1.0f;
            dir = {(float)b.attackSign * 0.70710677f, 0.0f, side * 0.70710677f, 0.0f};
        }
    } else {
        const Footballer *to = Man(b.team, c.keeperChoice == SPKEEPER_LONG_THROW ? c.keeperTarget : b.receiver);
        if (to) {
            const Vector4 *p = Footballer_GetPosition(to);
            const float dx = p->x - kp.x, dz = p->z - kp.z, d = std::sqrt(dx * dx + dz * dz);
            if (d > 0.0f) dir = {dx / d, 0.0f, dz / d, 0.0f};
            if (c.keeperChoice == SPKEEPER_LONG_THROW && t->spaceForLongThrow >= 0.0f) {
                // The throw's value, with an error by the keeper's level (the
                // kick does not use it).
                int level = MatchPlayer_GetAttribute(b.team, b.taker, kAttributeKeeperThrow) / 20;
                // The attribute divided by 20 gives the row: 59 gives 2, and 100 would give 5, so
                // it is held to 4.
                level = level < 0 ? 0 : (level > 4 ? 4 : level);
                const float err = Geom_RandFloat(0.0f, (float)t->gkLongThrowError[level]) * 0.01f;
                const float maxPower = SetPieceState_GetTweaks()[SPK_TWEAK_LONG_THROW_POWER_BASE];
                const float v = maxPower > 0.0f ? d / maxPower : 0.0f;
                // The distance as a percentage of the base power, with the error added or taken
                // off by a coin toss: 20 of 40 with an error of 0.05 gives 45 or 55.
                value = (int)(100.0f * (v + ((Random_Get(0) & 1u) ? err : -err)));
            }
        }
    }
    BallInHands_RequestDistribution(c.keeperChoice, value, &dir);
}

// Runs once a frame while the brain is in its release state, adding up the time. It returns 1 in
// the frame that sets off the kick, which ends the state.
int Release()
{
    b.releaseTimer += (float)FrameTiming_GetMsPerFrame();
    // The look time counts in units of 2500 ms: with 0.5 the aim is shown after 1250 ms.
    if (b.restartType == RESTART_PENALTY && b.releaseTimer / 2500.0f > c.lookTime) PenaltyTake_SetCpuAimShown(1);
    if (b.restartType == RESTART_KICKOFF_PERIOD) return 0; // the kick-off control kicks it
    // Relies on the order of the release kinds: those from SPRELEASE_MATE_NEARER on depend on the
    // men, the ones before it on time alone.
    const int men = b.releaseKind >= SPRELEASE_MATE_NEARER ? MenCondition() : 0;
    if (!SetPieceTaker_IsReleaseDue(b.releaseKind, b.releaseTimer, men)) return 0;
    switch (b.restartType) {
    case RESTART_PENALTY:
        PenaltyTake_ArmCpuShot();
        break;
    case RESTART_KEEPER_HOLDS:
        KeeperDistribute();
        break;
    default:
        // Only arms the kick. SetPieceTake_CpuTriggerKick charges the bar and fires in later
        // frames.
        SetPieceState_ArmCpuKick(b.request.power, b.kickKind, UseBar(b.kickKind));
        break;
    }
    return 1;
}

// ---- the aim and the kick shape ------------------------------------------

int AimReached()
{
    SetPieceKick k{};
    SetPieceState_GetKickParams(&k);
    // The steering stores a clamped aim, so the wanted direction is clamped too. Without this a
    // direction outside the range would never be reached.
    return std::fabs(Wrap(SetPieceState_GetAimAngle() - SetPieceTake_ClampAim(k.direction))) < kAimReached;
}

// The loft is compared in both cases, the bend only on request. The wanted pair is clamped as one
// first, since a long pair shrinks on both axes.
int ShapeReached(int checkBend)
{
    SetPieceKick k{};
    SetPieceState_GetKickParams(&k);
    float tx = k.shape1, ty = k.shape2, x, y;
    SetPieceTake_ClampKickShape(&tx, &ty);
    SetPieceState_GetKickShape(&x, &y);
    if (std::fabs(y - ty) >= kShapeReached) return 0;
    return !checkBend || std::fabs(x - tx) < kShapeReached;
}

// ---- per-type states ---------------------------------------------------------

int GoalKick(int state)
{
    const SetPieceAITuning *t = b.tuning;
    switch (state) {
    case SPTAKER_SITUATION: return 1;
    // One goal kick in the tuned number is played short; the later states only read this choice.
    case SPTAKER_CHOOSE: c.goalKickShort = Random_Get(0) % t->gkKickShort1In == 0; return 1;
    case SPTAKER_KIND: b.kickKind = c.goalKickShort ? SETPIECEKICK_GOAL_KICK_PASS : SETPIECEKICK_GOAL_KICK; return 1;
    case SPTAKER_REQUEST: {
        if (c.goalKickShort) {
            ReceiverKick();
            return 1;
        }
        const Footballer *keeper = Man(b.team, 0);
        const Vector4 kp = keeper ? *Footballer_GetPosition(keeper) : b.ballSpot;
        // Collects the men a long kick can be aimed at and then picks one of them at random with
        // equal chances.
        int cand[11], n = 0;
        for (int slot = 1; slot <= 10; slot++) {
            const Footballer *f = Man(b.team, slot);
            if (!f || !MatchEntities_IsManActive(b.team, slot)) continue;
            const Vector4 *p = Footballer_GetPosition(f);
            const float dx = std::fabs(p->x - kp.x);
            // Measured along the pitch only: 22 to 65 m from the keeper, to either side of him.
            if (dx < kGoalKickLeast || dx > kGoalKickMost) continue;
            // Leaves out men far over on the opposite flank: with the keeper at positive z, a man
            // at or beyond z -27.84 is too wide. A keeper at exactly z 0 excludes nobody.
            if (kp.z > 0.0f && !(p->z > -kGoalKickFlank * kTouchLineZ)) continue;
            if (kp.z < 0.0f && !(p->z < kGoalKickFlank * kTouchLineZ)) continue;
            cand[n++] = slot;
        }
        // Used as it is when no man fits.
        float dir = Upfield(b.attackSign);
        if (n > 0) dir = DirectionTo(&b.ballSpot, Footballer_GetPosition(Man(b.team, cand[Random_Get(0) % (uint32_t)n])));
        // Loft and bend stay 0 here; the power range alone shapes the long kick.
        WriteRequest(b.kickKind, Geom_RandFloat(t->gkGoalKickLongMinPower, t->gkGoalKickLongMaxPower), 0.0f, 0.0f,
                     dir);
        b.kickAngle = dir;
        return 1;
    }
    default: return 1;
    }
}

int Corner(int state)
{
    const SetPieceAITuning *t = b.tuning;
    switch (state) {
    case SPTAKER_SITUATION: {
        const int winner = TeamStats_GetWinner();
        // A level score is not winning, so late in a drawn match the divisor for the losing side
        // applies.
        c.winning = winner >= 0 && winner == b.team;
        int32_t minutes = 0, seconds = 0;
        MatchClock_GetMinutesSeconds(&minutes, &seconds);
        c.late = minutes >= (int32_t)t->timeToIndicateNearingEndOfMatch;
        return 1;
    }
    case SPTAKER_CHOOSE:
        // Short with a chance of one in the divisor, which is at least 1 and can serve as the
        // modulus.
        c.cornerShort = Random_Get(0) % (uint32_t)SetPieceTaker_CornerShortDivisor(c.late, c.winning) == 0;
        return 1;
    case SPTAKER_KIND:
        if (c.cornerShort) {
            b.kickKind = SETPIECEKICK_CORNER_SHORT;
            // A short corner waits for nobody.
            b.releaseKind = SPRELEASE_AT_ONCE;
        } else {
            b.kickKind = SETPIECEKICK_CORNER;
            const SetPieceCrossRequest q = CrossRequestFor(&b.derived->cornerGrid, &b.derived->cornerBend, 0.0f);
            // The search begins here and is collected in the request state, so the kick kind has
            // to be set before the request is built from it.
            SetPieceTaker_StartCross(&q);
        }
        return 1;
    case SPTAKER_REQUEST: {
        if (c.cornerShort) {
            // Without an outfield receiver a short corner turns into a random one under the short
            // kind.
            if (b.receiver >= 1) ReceiverKick();
            else RandomCorner();
            return 1;
        }
        int success = 0;
        // Returning 0 makes the brain run this state again in the next frame, until the machine
        // has finished.
        if (!SetPieceTaker_QueryCross(&success)) return 0;
        if (success) {
            KickTrial trial;
            SetPieceTaker_GetCrossResult(&trial, &b.target);
            // Keeps the kick as it was found, because the errors are put on the other copy. If the
            // erred kick leaves the pitch, the direction comes back from here.
            const KickTrial searched = trial;
            SetPieceTaker_ApplyErrors(&trial, SPERROR_CORNER_CROSS, b.team, b.taker, b.target.z);
            SetPieceTaker_KeepCrossInPlay(&trial, &searched, SetPieceKick_TableOfKind(b.kickKind), &b.target);
            WriteTrial(&trial);
            // The kick waits until a team-mate is nearer to the target than the opponents, or
            // until the latest release time.
            b.releaseKind = SPRELEASE_MATE_NEARER;
        } else {
            // A failed search leaves the release kind at its start value, so the random corner
            // goes without waiting for men.
            RandomCorner();
        }
        // Needed on both outcomes: a machine left finished would refuse the next start.
        SetPieceTaker_ResetCross();
        return 1;
    }
    default: return 1;
    }
}

// The team-mate in the largest free rectangle ahead (free-kick option 4).
int PassInFront()
{
    const SetPieceAITuning *t = b.tuning;
    // Room for the two pitch lines and all 22 men, which makes 24 values on each axis.
    float xs[24], zs[24];
    int nx = 0, nz = 0;
    xs[nx++] = -kGoalLineX;
    xs[nx++] = kGoalLineX;
    zs[nz++] = -kTouchLineZ;
    zs[nz++] = kTouchLineZ;
    for (int team = 0; team < 2; team++)
        for (int slot = 0; slot < 11; slot++) {
            const Footballer *f = Man(team, slot);
            if (!f || !MatchEntities_IsManActive(team, slot)) continue;
            xs[nx++] = Footballer_GetPosition(f)->x;
            zs[nz++] = Footballer_GetPosition(f)->z;
        }
    // The direction back toward the own goal; men within the tuned angle of it are not considered.
    const float back = Upfield(-b.attackSign);
    int best = -1;
    float bestArea = -1.0f;
    for (int slot = 0; slot < 11; slot++) {
        if (slot == b.taker || !MatchEntities_IsManActive(b.team, slot)) continue;
        const Footballer *f = Man(b.team, slot);
        if (!f) continue;
        const Vector4 *p = Footballer_GetPosition(f);
        if (Dist2(p, &b.ballSpot) > kPassInFrontRadius * kPassInFrontRadius) continue;
        if (std::fabs(Wrap(DirectionTo(&b.ballSpot, p) - back)) <= t->freeKickShortPassBackPassAngle) continue;
        // Each side of the rectangle is the closest man or pitch line along that axis alone,
        // however far away he is on the other axis.
        float lx = -1e9f, hx = 1e9f, lz = -1e9f, hz = 1e9f;
        for (int i = 0; i < nx; i++) {
            if (xs[i] < p->x && xs[i] > lx) lx = xs[i];
            if (xs[i] > p->x && xs[i] < hx) hx = xs[i];
        }
        for (int i = 0; i < nz; i++) {
            if (zs[i] < p->z && zs[i] > lz) lz = zs[i];
            if (zs[i] > p->z && zs[i] < hz) hz = zs[i];
        }
        // With neighbours at x 5 and 15 and at z -4 and 6 the rectangle is 10 by 10, so 100. The
        // comparison below is strict, so on a tie the lower slot keeps the place.
        const float area = (hx - lx) * (hz - lz);
        if (area > bestArea) {
            bestArea = area;
            best = slot;
        }
    }
    return best;
}

int FreeKick(int state)
{
    const SetPieceAITuning *t = b.tuning;
    const SetPieceAITuningDerived *d = b.derived;
    switch (state) {
    case SPTAKER_SITUATION: return 1;
    case SPTAKER_CHOOSE:
        c.freeKickOption = SetPieceTaker_ChooseFreeKickOption(b.restartType, b.team, b.taker, &b.ballSpot, b.attackSign);
        return 1;
    case SPTAKER_KIND:
        switch (c.freeKickOption) {
        case SPFK_SHOT: {
            // The shot's request carries the wall as the line the ball has to clear.
            b.kickKind = SETPIECEKICK_FREE_KICK_SECOND;
            SetPieceCrossRequest q = CrossRequestFor(nullptr, nullptr, 0.0f);
            const SetPieceTarget *wall = SetPieceState_GetTargetRecord();
            q.hasCrossingLine = 1;
            if (wall) {
                // The ends and the height come from the restart's target record, and are copied at
                // this moment.
                q.lineA = wall->a;
                q.lineB = wall->b;
                q.lineHeight = wall->height;
            }
            SetPieceTaker_StartShot(&q);
            break;
        }
        case SPFK_CROSS: {
            // A crossed free kick is taken with the corner's kick kind.
            b.kickKind = SETPIECEKICK_CORNER;
            const SetPieceCrossRequest q =
                CrossRequestFor(&d->freeKickGrid, &d->freeKickHighBend, t->freeKickHighOverWallMinDistance);
            SetPieceTaker_StartCross(&q);
            break;
        }
        case SPFK_SHORT_PASS: {
            b.kickKind = SETPIECEKICK_FREE_KICK;
            // The short pass has a search of its own with its own start, query and reset, separate
            // from the cross and shot machines.
            SetPieceShortPassRequest q{};
            q.bendTable = &d->freeKickHighBend;
            q.team = b.team;
            q.taker = b.taker;
            q.ballSpot = b.ballSpot;
            q.attackSign = b.attackSign;
            q.searchTeam = b.team;
            q.minimumDistance = t->freeKickHighOverWallMinDistance;
            q.flightHeight = t->kickUpfieldHeight;
            q.kickKind = b.kickKind;
            SetPieceShortPass_Start(&q);
            break;
        }
        case SPFK_BAR_KICK: b.kickKind = SETPIECEKICK_FREE_KICK; break;
        default: b.kickKind = SETPIECEKICK_FREE_KICK_PASS; break;
        }
        return 1;
    // The searching options return 0 while their machine is busy. Each of them ends with a reset,
    // whether it succeeded or fell back to the straight shot.
    case SPTAKER_REQUEST: {
        int success = 0;
        KickTrial trial;
        switch (c.freeKickOption) {
        case SPFK_SHOT:
            if (!SetPieceTaker_QueryShot(&success)) return 0;
            if (success) {
                SetPieceTaker_GetShotResult(&trial, &b.target);
                // The errors go on before the trial is written, as WriteTrial copies the values
                // into the request.
                SetPieceTaker_ApplyErrors(&trial, SPERROR_FREE_KICK_SHOT, b.team, b.taker, b.target.z);
                WriteTrial(&trial);
            } else {
                StraightShot();
            }
            SetPieceTaker_ResetShot();
            return 1;
        case SPFK_CROSS:
            if (!SetPieceTaker_QueryCross(&success)) return 0;
            if (success) {
                SetPieceTaker_GetCrossResult(&trial, &b.target);
                // The cross is written as it was searched, without added errors.
                WriteTrial(&trial);
                b.releaseKind = SPRELEASE_MATE_NEARER;
            } else {
                StraightShot();
            }
            SetPieceTaker_ResetCross();
            return 1;
        case SPFK_SHORT_PASS:
            if (!SetPieceShortPass_Query(&success)) return 0;
            if (success) {
                SetPieceShortPass_GetTrial(&trial);
                SetPieceShortPass_GetTarget(&b.target);
                SetPieceTaker_ApplyErrors(&trial, SPERROR_FREE_KICK_PASS, b.team, b.taker, b.target.z);
                WriteTrial(&trial);
                b.releaseKind = SPRELEASE_MATE_NEARER;
            } else {
                StraightShot();
            }
            SetPieceShortPass_Reset();
            return 1;
        case SPFK_RECEIVER:
            // Without a receiver the kick is drawn from the tuned free-kick ranges.
            if (b.receiver >= 1) {
                ReceiverKick();
            } else {
                RandomKick(t->randomFreeKickMinDirection, t->randomFreeKickMaxDirection, t->randomFreeKickMinBend,
                           t->randomFreeKickMaxBend, t->randomFreeKickMinPower, t->randomFreeKickMaxPower,
                           t->randomFreeKickMinAngle, t->randomFreeKickMaxAngle);
            }
            return 1;
        case SPFK_PASS_IN_FRONT: {
            const int to = PassInFront();
            if (to >= 0) {
                const int keep = b.receiver;
                // ReceiverKick aims at the brain's receiver, so the chosen man is put there for
                // the call; the restart's own receiver is put back after it.
                b.receiver = to;
                ReceiverKick();
                b.receiver = keep;
            } else {
                // The kind changes before the shot is written, because StraightShot copies it into
                // the request.
                b.kickKind = SETPIECEKICK_FREE_KICK;
                StraightShot();
            }
            return 1;
        }
        default:
            StraightShot();
            return 1;
        }
    }
    default: return 1;
    }
}

// A team-mate for the long throw between 5 m and the throw's reach, on the
// attacking side of the third's line.
int LongThrowTarget()
{
    float reach = 0.0f;
    // Finds how far a throw at the long-throw elevation carries from the release height down to
    // the aim height; men beyond that do not qualify.
    SetPieceExec_LoftProfile(SetPieceState_GetTweaks()[SPK_TWEAK_LONG_THROW_ELEVATION], SETPIECEKICK_THROW_IN_LONG,
                             c.throwRelease.y, b.tuning->throwInAimHeight, &reach);
    int cand[11], n = 0;
    int first = -1, second = -1;
    SetPieceState_GetTargetMen(&first, &second);
    for (int slot = 0; slot < 11; slot++) {
        // The thrower himself and the first target man are passed over.
        if (slot == b.taker || slot == first || !MatchEntities_IsManActive(b.team, slot)) continue;
        const Footballer *f = Man(b.team, slot);
        if (!f) continue;
        const Vector4 *p = Footballer_GetPosition(f);
        const float d2 = Dist2(p, &c.throwRelease);
        // Squared limits: at least 5 m away, and no farther than the throw carries.
        if (d2 < kLongThrowLeast * kLongThrowLeast || d2 > reach * reach) continue;
        if (!((float)b.attackSign * p->x > kThirdX)) continue;
        cand[n++] = slot;
    }
    if (n == 0) return -1;
    const int pick = cand[Random_Get(0) % (uint32_t)n];
    // The point is fixed now, and the throw goes there even if the man moves on. This and the
    // run-up choice are side effects next to the returned slot.
    c.throwTarget = *Footballer_GetPosition(Man(b.team, pick));
    const float *tw = SetPieceState_GetTweaks();
    // The share of the reach that the base power gives without the span: base 30 and span 10 make
    // 0.75, so with a reach of 30 m a target beyond 22.5 m needs the run-up.
    const float ratio = tw[SPK_TWEAK_LONG_THROW_POWER_BASE] > 0.0f
                            ? tw[SPK_TWEAK_LONG_THROW_POWER_BASE] /
                                  (tw[SPK_TWEAK_LONG_THROW_POWER_BASE] + tw[SPK_TWEAK_LONG_THROW_POWER_SPAN])
                            : 1.0f;
    c.runUp = std::sqrt(Dist2(&c.throwTarget, &c.throwRelease)) > reach * ratio;
    return pick;
}

// Draws an angle about the line straight across the pitch. On the positive touchline that line is
// -pi/2, and an offset of +0.3 leans toward +x.
float ShortThrowDirection()
{
    float fwd = 0.0f, backw = 0.0f;
    SetPieceTaker_ShortThrowLimits(&b.ballSpot, b.attackSign, c.stealYards, &fwd, &backw);
    // A positive offset leans forward only when touchline sign and attack sign agree; otherwise
    // the limits change places.
    const float h = b.zSign == b.attackSign ? Geom_RandFloat(-backw, fwd) : Geom_RandFloat(-fwd, backw);
    return b.zSign > 0 ? h - kHalfPi : h + kHalfPi;
}

int ThrowIn(int state)
{
    const SetPieceAITuning *t = b.tuning;
    const float loft41 = SetPieceState_GetTweaks()[SPK_TWEAK_LONG_THROW_ELEVATION];
    switch (state) {
    case SPTAKER_SITUATION:
        c.throwOption = SPTHROW_SHORT;
        c.stealYards = 0;
        return 1;
    case SPTAKER_CHOOSE:
        // The long throw was decided earlier, in SetPieceTaker_ChooseLongThrow; this state reads
        // the mark that it left.
        if (SetPieceState_IsThrowerPlacedAtContact()) {
            c.throwOption = SPTHROW_LONG;
            c.throwRelease = b.ballSpot;
            // The throw leaves the hands 2.2 m above the ball's ground point, and the search
            // measures from there.
            c.throwRelease.y = kThrowReleaseHeight;
            // Without a man to throw to, a long throw goes upfield instead.
            if (LongThrowTarget() < 0) c.throwOption = SPTHROW_UPFIELD;
        } else {
            c.throwOption = SPTHROW_SHORT;
            c.stealYards = SetPieceTaker_StealYards(&b.ballSpot, b.attackSign, &c.runUpDistance);
        }
        // The taking control walks the thrower back until he has covered it.
        SetPieceState_SetRunUpDistance(c.runUpDistance);
        return 1;
    case SPTAKER_THROW_RUN_UP: {
        // While the run-up is walked the aim is held off upfield toward the
        // touchline; then, in his ready stance with the aim there, the throw
        // is aimed.
        int computer = 0, aimReached = 0;
        if (SetPieceState_GetAccumulator() < SetPieceState_GetRunUpDistance()) {
            // Written straight into the live parameters, because the request is not passed on
            // until the aim state.
            SetPieceState_GetKickParamsPtr()->direction = SetPieceTaker_RunUpDirection(b.attackSign, b.zSign);
            return 0;
        }
        SetPieceTake_GetCpuAimState(&computer, &aimReached, nullptr, nullptr);
        // The distance alone is not enough: the take step must have left the run-up, and the aim
        // must have arrived, before a new direction is given.
        if (!SetPieceTake_IsRunUpDone() || !aimReached) return 0;
        // The wanted direction by option; the aim then turns to it.
        float dir = b.kickAngle;
        if (c.throwOption == SPTHROW_SHORT) dir = ShortThrowDirection();
        else if (c.throwOption == SPTHROW_LONG) dir = DirectionTo(&c.throwRelease, &c.throwTarget);
        else {
            // A point on the middle line of the pitch, 35.83 toward the attacked goal.
            const Vector4 up = {(float)b.attackSign * kThrowUpfieldX, 0.0f, 0.0f, 1.0f};
            dir = DirectionTo(&b.ballSpot, &up);
        }
        b.kickAngle = dir;
        b.request.direction = dir;
        return 1;
    }
    case SPTAKER_KIND:
        if (c.throwOption == SPTHROW_SHORT) {
            b.kickKind = SETPIECEKICK_THROW_IN_SHORT;
        } else if (c.throwOption == SPTHROW_LONG) {
            // Style 0 goes with the run-up, style 1 without it.
            SetPieceState_SetThrowStyle(c.runUp ? 0 : 1);
            b.kickKind = SETPIECEKICK_THROW_IN_LONG;
            // Starts the search for a throw at a fixed elevation; the request state collects it.
            SetPieceExec_RequestFixedLoft(SETPIECEKICK_TABLE_THROW, &c.throwRelease, &c.throwTarget, 0.0f, loft41, 1.0f);
        } else {
            b.kickKind = SETPIECEKICK_THROW_IN_LONG;
            if (c.throwOption == SPTHROW_UPFIELD) SetPieceState_SetThrowStyle(1);
        }
        return 1;
    case SPTAKER_REQUEST: {
        switch (c.throwOption) {
        // A short throw needs neither power nor loft, only the direction drawn before.
        case SPTHROW_SHORT: WriteRequest(b.kickKind, 0.0f, 0.0f, 0.0f, b.kickAngle); break;
        case SPTHROW_LONG: {
            int done = 0, success = 0;
            KickTrial trial;
            SetPieceExec_GetResult(&done, &success, &trial);
            // Still searching: the brain comes back to this state in the next frame.
            if (!done) return 0;
            if (success) {
                WriteTrial(&trial);
                b.target = c.throwTarget;
            } else {
                // A throw that cannot be solved changes the option and returns 0. The next frame
                // runs this state again and takes the upfield branch, with no further search.
                c.throwOption = SPTHROW_UPFIELD;
                SetPieceState_SetThrowStyle(1);
                return 0;
            }
            break;
        }
        case SPTHROW_ANGLED:
            WriteRequest(b.kickKind, 0.5f, loft41, 0.0f,
                         Wrap(SetPieceState_GetAimBase() +
                              Geom_RandFloat(-t->throwInShortAngleDefendLimit, t->throwInShortAngleDefendLimit)));
            break;
        default: {
            const Vector4 up = {(float)b.attackSign * kThrowUpfieldX, 0.0f, 0.0f, 1.0f};
            WriteRequest(b.kickKind, 1.0f, loft41, 0.0f, DirectionTo(&b.ballSpot, &up));
            break;
        }
        }
        // The branches write different directions, so the planned angle is brought into line with
        // the one really requested.
        b.kickAngle = b.request.direction;
        SetPieceState_SetKickParams(b.kickKind, b.request.direction, b.request.power, 0.0f, 0.0f);
        return 1;
    }
    default: return 1;
    }
}

int Penalty(int state)
{
    const SetPieceAITuning *t = b.tuning;
    switch (state) {
    // Holds the brain here until the penalty has come to its aim step.
    case SPTAKER_SITUATION: return SetPieceState_GetPenaltyStep() == PENALTYSTEP_AIM;
    case SPTAKER_CHOOSE: {
        static const int kSideZones[7] = {0, 1, 2, 5, 6, 7, 8};
        // One penalty in the tuned number goes to zone 3 or 4; the rest are spread evenly over the
        // other seven zones.
        if (Random_Get(0) % t->penaltyLowChanceOneIn == 0) c.penaltyZone = 3 + (int)(Random_Get(0) & 1u);
        else c.penaltyZone = kSideZones[Random_Get(0) % 7u];
        b.releaseKind = SPRELEASE_LATE;
        return 1;
    }
    case SPTAKER_KIND: {
        const int level = SetPieceTaker_PenaltyLevel(MatchPlayer_GetAttribute(b.team, b.taker, kAttributePenaltyA),
                                                     MatchPlayer_GetAttribute(b.team, b.taker, kAttributePenaltyB));
        float power = SetPieceTaker_PenaltyBasePower(c.penaltyZone);
        // The highest level has no entry in the spread tables and shoots with the exact base
        // power. The test also keeps the index inside the tables.
        if (level < SETPIECEAI_PENALTY_LEVELS) {
            const float spread = Geom_RandFloat((float)t->penaltyPowerMin[level] * 0.01f,
                                                (float)t->penaltyPowerMax[level] * 0.01f);
            // The spread is added or taken off by a coin toss, so the result can leave 0 to 1 and
            // is clamped below.
            power = (Random_Get(0) & 1u) ? power - spread : power + spread;
        }
        power = Clamp(power, 0.0f, 1.0f);
        // Three zones to a column: 0 to 2 aim at -1, 3 to 5 at the middle and 6 to 8 at +1.
        const float aimZ = c.penaltyZone <= 2 ? -1.0f : (c.penaltyZone >= 6 ? 1.0f : 0.0f);
        PenaltyTake_SetCpuShot(power, aimZ);
        b.request.power = power;
        c.lookTime = SetPieceTaker_PenaltyLookTime(Difficulty(b.team),
                                                   MatchPlayer_GetAttribute(b.team, b.taker, kAttributeComposure));
        return 1;
    }
    default: return 1;
    }
}

// Moves the keeper as a pad would, through his stick. Outside the target radius the stick points
// at the walk target; inside it points upfield, until he faces within 40 degrees of that and may
// stand idle.
void SteerKeeper(int idleWhenFacing)
{
    Footballer *keeper = const_cast<Footballer *>(Man(b.team, b.taker));
    if (!keeper) return;
    const Vector4 *p = Footballer_GetPosition(keeper);
    const float dx = c.walkTarget.x - p->x, dz = c.walkTarget.z - p->z, d = std::sqrt(dx * dx + dz * dz);
    Vector4 stick{};
    // The second test matters when the radius is 0: on the exact spot the division would fail.
    if (d > b.tuning->gkTargetPointRadius && d > 0.0f) {
        stick = {dx / d, 0.0f, dz / d, 0.0f};
    } else if (!idleWhenFacing ||
               std::fabs(Wrap(Footballer_GetHeading(keeper) - Upfield(b.attackSign))) >= kKeeperFacesUpfield) {
        stick = {(float)b.attackSign, 0.0f, 0.0f, 0.0f};
    }
    // Sent even when the stick is zero, so that an earlier push does not keep him walking.
    ActionRequest_SetPieceSticks(keeper, &stick, nullptr);
}

int KeeperAtTarget()
{
    const Footballer *keeper = Man(b.team, b.taker);
    return keeper && Dist2(Footballer_GetPosition(keeper), &c.walkTarget) <=
                         b.tuning->gkTargetPointRadius * b.tuning->gkTargetPointRadius;
}

// The hold countdown runs down, so the time already held is its start value less what is left.
float KeeperHeld() { return kBallInHandsCountdown - SetPieceState_GetCountdown(); }

// Looks for an outfield man in range, out on a flank and with enough room around him. One of those
// found is picked at random and kept in the choices for KeeperDistribute.
int KeeperHasLongThrowTarget()
{
    const SetPieceAITuning *t = b.tuning;
    const Footballer *keeper = Man(b.team, b.taker);
    if (!keeper) return 0;
    const Vector4 *kp = Footballer_GetPosition(keeper);
    const float maxPower = SetPieceState_GetTweaks()[SPK_TWEAK_LONG_THROW_POWER_BASE];
    // The base power of the long throw serves as its range; without a usable value 30 is taken.
    const float range = maxPower > 0.0f ? maxPower : 30.0f;
    int cand[11], n = 0;
    for (int slot = 1; slot <= 10; slot++) {
        const Footballer *f = Man(b.team, slot);
        if (!f || !MatchEntities_IsManActive(b.team, slot)) continue;
        const Vector4 *p = Footballer_GetPosition(f);
        if (Dist2(p, kp) > range * range) continue;
        if (!(std::fabs(p->z) > kTouchLineZ - t->flankWidth)) continue;
        const float opp = NearestOf(1 - b.team, p, 0, nullptr);
        // No active opponent gives -1, which counts as free space.
        if (opp >= 0.0f && opp <= t->spaceForLongThrow * t->spaceForLongThrow) continue;
        cand[n++] = slot;
    }
    if (n == 0) return 0;
    c.keeperTarget = cand[Random_Get(0) % (uint32_t)n];
    return 1;
}

int KeeperBall(int state)
{
    const SetPieceAITuning *t = b.tuning;
    switch (state) {
    case SPTAKER_KEEPER_READY: {
        if (!BallInHands_IsReady()) return 0;
        const Footballer *keeper = Man(b.team, b.taker);
        const Vector4 kp = keeper ? *Footballer_GetPosition(keeper) : b.ballSpot;
        // A point the tuned offset in front of his own goal line, at three quarters of his
        // sideways position: from z 8 he goes to z 6.
        const Vector4 p = {(kGoalLineX - t->gkTargetPointOffset) * (float)-b.attackSign, 0.0f, kp.z * 0.75f, 1.0f};
        const float dx = kp.x - p.x, dz = kp.z - p.z, d = std::sqrt(dx * dx + dz * dz);
        c.walkTarget = p;
        if (d > 0.0f) {
            // The target is drawn back toward him by the radius, so he has less far to go. When he
            // is exactly on the point there is no direction and it stays.
            c.walkTarget.x += t->gkTargetPointRadius * dx / d;
            c.walkTarget.z += t->gkTargetPointRadius * dz / d;
        }
        return 1;
    }
    case SPTAKER_SITUATION:
        SteerKeeper(1);
        // He keeps walking for a short while before anything is chosen; the keeper test bed skips
        // this wait.
        return KeeperHeld() > 0.5f || GKHooks_TestBedActive();
    case SPTAKER_CHOOSE:
        // The target search comes first in the test, so the chance is rolled only when there is
        // somebody to throw to.
        if (KeeperHasLongThrowTarget() && Random_Get(0) % t->gkLongThrow1In == 0) c.keeperChoice = SPKEEPER_LONG_THROW;
        else if (b.receiver >= 1 && Random_Get(0) % t->gkRollRatherThanDropKick == 0) c.keeperChoice = SPKEEPER_THROW;
        else c.keeperChoice = SPKEEPER_DROP_KICK;
        return 1;
    case SPTAKER_KIND: return 1;
    case SPTAKER_REQUEST:
        // A long throw goes ahead without the walk to the target point.
        if (c.keeperChoice == SPKEEPER_LONG_THROW) return 1;
        // Until he may release the ball he is steered on in each frame, and the state stays.
        if (SetPieceTaker_KeeperMayChoose(KeeperHeld(), KeeperAtTarget())) return 1;
        SteerKeeper(1);
        return 0;
    default: return 1;
    }
}

// Runs one state and returns 1 when it is done. States shared by the restarts are handled first,
// and the rest go to the function of the restart type.
int RunState(int state)
{
    switch (state) {
    case SPTAKER_START: return 1;
    case SPTAKER_AIM:
        // The shape is brought in by stages: the aim turns with a flat shape, then the loft is
        // asked for, and the bend comes only when the loft has arrived.
        SetPieceState_SetKickParams(b.kickKind, b.request.direction, b.request.power, 0.0f, 0.0f);
        if (!AimReached()) return 0;
        SetPieceState_SetKickParams(b.kickKind, b.request.direction, b.request.power, 0.0f, b.request.shape2);
        return 1;
    case SPTAKER_LOFT:
        if (!ShapeReached(0)) return 0;
        SetPieceState_SetKickParams(b.kickKind, b.request.direction, b.request.power, b.request.shape1,
                                    b.request.shape2);
        return 1;
    case SPTAKER_BEND: return ShapeReached(1);
    case SPTAKER_RELEASE: return Release();
    // Never done by itself: the brain stays here until SetPieceTaker_Reset clears it.
    case SPTAKER_WAIT_END: return 0;
    // The reset clears the active mark as well, which ends the loop in SetPieceTaker_Update.
    case SPTAKER_RESET: SetPieceTaker_Reset(); return 1;
    case SPTAKER_IDLE: return 0;
    default: break;
    }
    switch (b.restartType) {
    case RESTART_GOAL_KICK: return GoalKick(state);
    case RESTART_CORNER: return Corner(state);
    case RESTART_FREE_KICK_NEAR:
    case RESTART_FREE_KICK: return FreeKick(state);
    case RESTART_THROW_IN: return ThrowIn(state);
    case RESTART_PENALTY: return Penalty(state);
    case RESTART_KEEPER_HOLDS: return KeeperBall(state);
    // A type without states of its own passes straight on.
    default: return 1;
    }
}

// Takes a snapshot of the restart. Team, taker and receiver are not read again later, so a change
// in SetPieceState during the restart does not reach the brain.
void Start()
{
    const int type = SetPieceState_GetRestartType();
    b = Brain{};
    c = Choices{};
    b.restartType = type;
    b.team = SetPieceState_GetTeam();
    b.taker = SetPieceState_GetTaker();
    b.receiver = SetPieceState_GetReceiver();
    SetPieceState_GetTargetMen(&b.targetMen[0], &b.targetMen[1]);
    // Brought to exactly 1 or -1, because positions and directions are multiplied by it.
    b.attackSign = MatchEntities_GetAttackSign(b.team) >= 0 ? 1 : -1;
    SetPieceState_GetBallSpot(&b.ballSpot);
    if (type == RESTART_THROW_IN) {
        // A throw-in is measured from the ball itself where there is one, not from the restart's
        // stored spot.
        if (BallState *ball = MatchEntities_GetBall()) b.ballSpot = *Ball_GetPosition(ball);
    }
    // A ball on the centre line counts as the negative side; the signs are never 0.
    b.xSign = b.ballSpot.x > 0.0f ? 1 : -1;
    b.zSign = b.ballSpot.z > 0.0f ? 1 : -1;
    b.kickKind = SETPIECEKICK_NONE;
    b.request.kind = SETPIECEKICK_NONE;
    // Gives the aim a sensible direction before the first decision has been made.
    b.request.direction = Upfield(b.attackSign);
    b.kickAngle = b.request.direction;
    b.tuning = SetPieceAITuning_Get();
    b.derived = SetPieceAITuning_GetDerived();
    b.state = SPTAKER_START;
    b.releaseKind = SPRELEASE_AT_ONCE;
    b.active = 1;
}

// The length 0 for an unlisted type is what keeps SetPieceTaker_Update from starting a brain for
// it.
int StateOrderOf(int type, const int **out)
{
    switch (type) {
    case RESTART_GOAL_KICK: *out = kGoalKickOrder; return (int)(sizeof kGoalKickOrder / sizeof(int));
    case RESTART_CORNER:
    case RESTART_FREE_KICK_NEAR:
    case RESTART_FREE_KICK: *out = kCornerOrder; return (int)(sizeof kCornerOrder / sizeof(int));
    case RESTART_THROW_IN: *out = kThrowInOrder; return (int)(sizeof kThrowInOrder / sizeof(int));
    case RESTART_PENALTY: *out = kPenaltyOrder; return (int)(sizeof kPenaltyOrder / sizeof(int));
    case RESTART_KEEPER_HOLDS: *out = kKeeperOrder; return (int)(sizeof kKeeperOrder / sizeof(int));
    case RESTART_KICKOFF_PERIOD: *out = kKickOffOrder; return (int)(sizeof kKickOffOrder / sizeof(int));
    default: *out = nullptr; return 0;
    }
}

// The difficulty must already be within 0 to 4. Corner crosses use the larger direction errors of
// table B, the other kicks those of table A.
void ErrorsTables(int use, int difficulty, int accurate, float *outDir, float *outPower)
{
    const int col = accurate ? 0 : 1;
    *outPower = kPowerError[difficulty][col];
    *outDir = use == SPERROR_CORNER_CROSS ? kDirectionErrorB[difficulty][col] : kDirectionErrorA[difficulty][col];
}

} // namespace

// ---- public ------------------------------------------------------------------

void SetPieceTaker_InitCross() { s_cross = TargetMachine{}; }
void SetPieceTaker_InitShot() { s_shot = TargetMachine{}; }
void SetPieceTaker_InitFlags() {}
void SetPieceTaker_ClearFlags() {}
void SetPieceTaker_ResetCross() { ResetMachine(&s_cross); }
void SetPieceTaker_ResetShot() { ResetMachine(&s_shot); }

// Clears the brain, the choices and all three searches, so the next update can start afresh. Team
// and men become -1 rather than 0, as 0 is a real team and the keeper's slot.
void SetPieceTaker_Reset()
{
    b = Brain{};
    b.target = b.ballSpot = {0.0f, 0.0f, 0.0f, 1.0f};
    b.team = b.taker = b.receiver = b.targetMen[0] = b.targetMen[1] = -1;
    b.restartType = 12;
    b.state = SPTAKER_IDLE;
    b.kickKind = SETPIECEKICK_NONE;
    c = Choices{};
    SetPieceTaker_ResetCross();
    SetPieceTaker_ResetShot();
    SetPieceShortPass_Reset();
}

void SetPieceTaker_Update()
{
    if (!b.active) {
        // A brain starts only while a restart is pending and its set piece is in progress; a
        // running one is not tested for this again.
        if (MatchPhase_GetState() != MATCHSTATE_RESTART_PENDING || !SetPieceState_IsInProgress()) return;
        if (SetPieceState_GetCoverSlot() != -1) return; // a human takes it
        const int type = SetPieceState_GetRestartType();
        if (type == RESTART_KICKOFF_AFTER_GOAL || type == RESTART_NONE) return;
        const int *order = nullptr;
        if (StateOrderOf(type, &order) == 0) return;
        Start();
    }
    // Several states can run in one frame: start, choose and kind pass on at once, and any other
    // state ends the frame after one run. The count of 16 bounds the loop.
    for (int guard = 0; guard < 16 && b.active; guard++) {
        // The state changes here, before the run, so the brain still shows the finished state
        // between frames.
        if (b.stateDone) {
            b.state = SetPieceTaker_NextState(b.restartType, b.state);
            b.stateDone = 0;
        }
        const int state = b.state;
        // When the run was the reset, the brain is already cleared at this point, and the value
        // written here is wiped by the next Start.
        b.stateDone = RunState(state);
        if (state != SPTAKER_START && state != SPTAKER_CHOOSE && state != SPTAKER_KIND) break;
    }
}

int SetPieceTaker_StartCross(const SetPieceCrossRequest *q) { return StartMachine(&s_cross, q); }

// Has to be called repeatedly while a cross is searched for, as each call does one step. Choosing
// the target takes a call of its own.
void SetPieceTaker_UpdateCross()
{
    TargetMachine *m = &s_cross;
    if (m->step == MSTEP_TARGET) {
        CrossTarget(m);
        return;
    }
    const SetPieceCrossRequest &q = m->request;
    const int h = q.flightHeight != 0.0f;
    // Two questions pick the search: whether the ball must clear a line, and whether it should
    // pass the target at a height or land there.
    const int kind = q.hasCrossingLine ? (h ? SETPIECEEXEC_PASS_OVER_LINE : SETPIECEEXEC_LAND_OVER_LINE)
                                       : (h ? SETPIECEEXEC_PASS_AT_HEIGHT : SETPIECEEXEC_LAND);
    const int builder = SetPieceKick_TableOfKind(q.kickKind);
    StepRequestAndWait(m, kind, builder);
    // A bent cross that swings out of play before it reaches its target is
    // asked for again straight (a straight ball between two points on the
    // pitch stays on it); a straight one that still leaves fails.
    if (m->step == MSTEP_FINISHED && !m->failed && KickAim_LeavesPlayBefore(&m->trial, builder, &m->target)) {
        // Only a kick with a bend gets the second try, which keeps its target and crossing line.
        if (m->trial.bend != 0.0f) {
            m->bend = 0.0f;
            m->step = MSTEP_REQUEST;
        } else {
            m->failed = 1;
        }
    }
}

// The success value counts only when 1 is returned; during the search it already reads as success,
// because nothing has failed yet.
int SetPieceTaker_QueryCross(int *outSuccess)
{
    if (outSuccess) *outSuccess = !s_cross.failed;
    return s_cross.step == MSTEP_FINISHED;
}

void SetPieceTaker_GetCrossResult(KickTrial *outTrial, Vector4 *outTarget)
{
    if (outTrial) *outTrial = s_cross.trial;
    if (outTarget) *outTarget = s_cross.target;
}

int SetPieceTaker_StartShot(const SetPieceCrossRequest *q) { return StartMachine(&s_shot, q); }

// A shot is searched for over a line with the free-kick table. Unlike the cross it has no second
// try with a straight ball.
void SetPieceTaker_UpdateShot()
{
    TargetMachine *m = &s_shot;
    if (m->step == MSTEP_TARGET) {
        ShotTarget(m);
        return;
    }
    StepRequestAndWait(m, SETPIECEEXEC_PASS_OVER_LINE, SETPIECEKICK_TABLE_FREE_KICK);
}

// As with the cross, the success value is to be read only after a return of 1.
int SetPieceTaker_QueryShot(int *outSuccess)
{
    if (outSuccess) *outSuccess = !s_shot.failed;
    return s_shot.step == MSTEP_FINISHED;
}

void SetPieceTaker_GetShotResult(KickTrial *outTrial, Vector4 *outTarget)
{
    if (outTrial) *outTrial = s_shot.trial;
    if (outTarget) *outTarget = s_shot.target;
}

// Tells whether the pending restart concerns this team. A kick-off that starts a period concerns
// both teams; free kicks and a ball in the keeper's hands concern the taking team.
int SetPieceTaker_IsSetPieceForTeam(int team)
{
    if (MatchPhase_GetState() != MATCHSTATE_RESTART_PENDING) return 0;
    const int type = SetPieceState_GetRestartType();
    const int taking = SetPieceState_GetTeam() == team;
    if (type == RESTART_KICKOFF_PERIOD) return 1;
    if (type == RESTART_FREE_KICK || type == RESTART_KEEPER_HOLDS) return taking;
    // These three count for the taking team only when its slot 0, the keeper, is the taker or the
    // receiver.
    if (type == RESTART_KICKOFF_AFTER_GOAL || type == RESTART_GOAL_KICK || type == RESTART_THROW_IN)
        return taking && (SetPieceState_GetTaker() == 0 || SetPieceState_GetReceiver() == 0);
    return 0;
}

// Decides on a long throw and stores the answer, also when it is no, so that an earlier yes does
// not remain. A tuned value of 0 turns long throws off, and is tested before the remainder is
// taken.
int SetPieceTaker_ChooseLongThrow(int team, const Vector4 *ball)
{
    const SetPieceAITuning *t = SetPieceAITuning_Get();
    const int sign = MatchEntities_GetAttackSign(team) >= 0 ? 1 : -1;
    const int chosen = ball && (float)sign * ball->x > kThirdX && t->longThrow1In > 0 &&
                       Random_Get(0) % t->longThrow1In == 0;
    SetPieceState_SetThrowerPlacedAtContact(chosen);
    return chosen;
}

float SetPieceTaker_PickBend(int team, int taker, const BendPickTable *table)
{
    if (!table || table->count <= 0) return 0.0f;
    // The index picks a band and a random fraction the place in it: with min 0.2, max 1.0 and 4
    // entries a band is 0.2 wide, so index 2 gives 0.4 to 0.6.
    int index = PassGrid_WeightedPick(table->weights, table->total, table->count);
    if (index < 0) index = 0;
    // The band spans from 0, not from the table's minimum.
    float bend = (table->max - table->min) / (float)table->count * ((float)index + Fraction0());
    // The tables describe one foot; the other foot's bend is the mirror image.
    if (MatchPlayer_GetFoot(team, taker) == 0) bend = -bend;
    // At this difficulty the kicks are always straight. The random numbers have been drawn by
    // then, so the stream moves on as at other levels.
    if (Difficulty(team) == 1) bend = 0.0f;
    return bend;
}

// Asks whether a bent kick keeps away from the lines, judging by its two ends only. A straight
// kick, a missing point or a kick of no length passes.
int SetPieceTaker_IsBendSafe(const Vector4 *ball, const Vector4 *target, float bend, float swingPosZ, float swingNegZ)
{
    if (bend == 0.0f || !ball || !target) return 1;
    // The swing to the side the bend curls to, widened by a tuned distance.
    const float margin = (bend > 0.0f ? swingPosZ : swingNegZ) + SetPieceAITuning_Get()->applyNoDangerousBendZoneLength;
    // The kick's frame: x along the kick, z to its left; a positive bend
    // curls toward +z of that frame.
    const float dx = target->x - ball->x, dz = target->z - ball->z, len = std::sqrt(dx * dx + dz * dz);
    if (len <= 0.0f) return 1;
    const float sx = (bend > 0.0f ? -dz : dz) / len, sz = (bend > 0.0f ? dx : -dx) / len; // the curl's side
    for (const Vector4 *p : {ball, target}) {
        // Moves the end sideways by the margin: for a kick along +x with a positive bend, a ball
        // at z 33 and a margin of 3 gives z 36, beyond the touchline at 34.80, and the bend is
        // refused.
        const float ex = p->x + sx * margin, ez = p->z + sz * margin;
        if (std::fabs(ez) > kTouchLineZ || std::fabs(ex) > kGoalLineX) return 0;
    }
    return 1;
}

// The last state of a list, a state not in it and an unknown restart type all lead to idle.
int SetPieceTaker_NextState(int type, int state)
{
    const int *order = nullptr;
    const int n = StateOrderOf(type, &order);
    for (int i = 0; i + 1 < n; i++)
        if (order[i] == state) return order[i + 1];
    return SPTAKER_IDLE;
}

// Two limits frame the release: nothing goes before the least time, and after the latest time the
// kick goes whatever the men do. Between them the release kind decides.
int SetPieceTaker_IsReleaseDue(int kind, float timerMs, int menCondition)
{
    if (timerMs > (float)SPRELEASE_LATEST_MS) return 1;
    if (!(timerMs > (float)SPRELEASE_LEAST_MS)) return 0;
    switch (kind) {
    case SPRELEASE_AT_ONCE: return 1;
    case SPRELEASE_LATE: return timerMs > (float)SPRELEASE_LATE_MS;
    default: return menCondition ? 1 : 0;
    }
}

// The score matters only near the end of the match. At least 1 is returned, so the caller can
// divide by it.
int SetPieceTaker_CornerShortDivisor(int late, int winning)
{
    const SetPieceAITuning *t = SetPieceAITuning_Get();
    int n = t->normalShortPassFromCorner1In;
    if (late) n = winning ? t->winningShortPassFromCorner1In : t->loosingShortPassFromCorner1In;
    return n > 0 ? n : 1;
}

// Sorts a free kick by distance first. Within shooting range it is a cross from a narrow angle,
// otherwise a shot, unless a weak taker passes it up. Farther out the third of the pitch decides.
int SetPieceTaker_ChooseFreeKickOption(int type, int team, int taker, const Vector4 *ball, int attackSign)
{
    const SetPieceAITuning *t = SetPieceAITuning_Get();
    const float gx = (float)attackSign * kGoalLineX;
    const float dx = gx - ball->x, dz = -ball->z;
    const float d = std::sqrt(dx * dx + dz * dz);
    // 90 degrees straight in front of the goal, falling toward 0 near the goal line: 20 m out and
    // 10 m to the side gives 63 degrees. The branch keeps a ball on the middle line from dividing
    // by zero.
    const float angle = std::fabs(dz) <= 0.001f ? kHalfPi : std::atan(std::fabs(dx) / std::fabs(dz));
    const int noShot = type == RESTART_FREE_KICK_NEAR ? SPFK_RECEIVER : SPFK_PASS_IN_FRONT;
    if (d < t->fkMaxShotDistance) {
        if (angle < t->freeKickNoShotAngleCutOff * 0.017453292f) return SPFK_CROSS;
        // Only far out, and with both attributes below the limit, does the taker usually decline;
        // one time in the tuned number he shoots all the same.
        if (d > t->freeKickNoShotPossibleDistance &&
            MatchPlayer_GetAttribute(team, taker, kAttributeFreeKickA) < t->freeKickNoShotPossibleSkillCutOff &&
            MatchPlayer_GetAttribute(team, taker, kAttributeShot) < t->freeKickNoShotPossibleSkillCutOff &&
            Random_Get(0) % (uint32_t)t->freeKickShotOneInChance != 0)
            return noShot;
        return SPFK_SHOT;
    }
    // Positive in the half being attacked. The own half gets a short pass and the last third a
    // cross, while the strip between has a chance of the option without a shot.
    const float own = (float)attackSign * ball->x;
    if (own < 0.0f) return SPFK_SHORT_PASS;
    if (own > kThirdX) return SPFK_CROSS;
    if (Random_Get(0) % (uint32_t)t->freeKickFarLowPassOneInChance == 0) return noShot;
    return SPFK_SHORT_PASS;
}

void SetPieceTaker_ShortThrowLimits(const Vector4 *ball, int attackSign, int stealYards, float *outForward,
                                    float *outBackward)
{
    const SetPieceAITuning *t = SetPieceAITuning_Get();
    const float d = ball->x > 0.0f ? std::fabs(ball->x - kGoalLineX) : std::fabs(ball->x + kGoalLineX);
    // The widest lean at which a 20 m throw stays short of the goal line: 10 m away it is
    // asin(0.5), 30 degrees. From 20 m on there is no limit.
    const float e = d >= kShortThrowReach ? kHalfPi : std::asin(d / kShortThrowReach);
    const int attackingHalf = (float)attackSign * ball->x > 0.0f;
    float fwd, backw;
    // The goal-line limit applies on the side of the nearer goal line, which is forward in the
    // attacking half and backward in the own half.
    if (attackingHalf) {
        fwd = std::fmin(e, t->throwInShortAngleAttackLimit);
        backw = t->throwInShortAngleDefendLimit;
    } else {
        fwd = t->throwInShortAngleAttackLimit;
        backw = std::fmin(e, t->throwInShortAngleDefendLimit);
    }
    // With yards stolen the backward limit becomes negative, so the range begins forward of
    // straight across. If the forward limit is too small for that, it begins at straight across.
    if (stealYards)
        backw = fwd < t->throwInShortAngleStolenYardsDefendLimit ? 0.0f : -t->throwInShortAngleStolenYardsDefendLimit;
    *outForward = fwd;
    *outBackward = backw;
}

int SetPieceTaker_StealYards(const Vector4 *ball, int attackSign, float *outRunUp)
{
    const SetPieceAITuning *t = SetPieceAITuning_Get();
    if (outRunUp) *outRunUp = 0.0f;
    // No run-up within 5.5 m of the attacked goal line; the signs make this work in both
    // directions.
    if (!((float)attackSign * kThrowStealLineX > (float)attackSign * ball->x)) return 0;
    // Shifting the range down gives the chance of no run-up: with max 3 and none 1 the draw runs
    // from -1 to 3, so a quarter of the throws steal nothing.
    const float r = Geom_RandFloat(0.0f, t->throwInStealMax + t->throwInStealNone) - t->throwInStealNone;
    if (r <= 0.0f) return 0;
    if (outRunUp) *outRunUp = r;
    return 1;
}

// The aim held during the run-up, 25 degrees off upfield toward the near touchline: 0.436 when
// attacking +x from positive z, and 2.705 when attacking -x from there.
float SetPieceTaker_RunUpDirection(int attackSign, int zSign)
{
    const float ahead = attackSign >= 0 ? 1.0f : -1.0f, side = zSign > 0 ? 1.0f : -1.0f;
    return std::atan2(side * std::sin(kThrowRunUpAngle), ahead * std::cos(kThrowRunUpAngle));
}

// The mean of both attributes plus 20, held to 100 and divided by 20: 50 and 60 give 75, so level
// 3.
int SetPieceTaker_PenaltyLevel(int a6, int a7)
{
    const float m = std::fmin((float)(a6 + a7) / 2.0f + 20.0f, 100.0f);
    const int level = (int)(m * 0.05f);
    return level < 0 ? 0 : (level > SETPIECEAI_PENALTY_LEVELS ? SETPIECEAI_PENALTY_LEVELS : level);
}

// The remainder by 3 is the zone's height band, just as the group of three is its column in
// Penalty: zone 7 is in the column at +1, with remainder 1.
float SetPieceTaker_PenaltyBasePower(int zone)
{
    switch (zone % 3) {
    case SPPENALTY_BAND_LOW: return 0.09166666f + 0.1f;
    case SPPENALTY_BAND_MIDDLE: return 0.275f + 0.1f;
    default: return 0.4583333f + 0.1f;
    }
}

// Goes in a straight line from the lower to the upper time with the attribute: difficulty 2 and
// attribute 50 give 0.3 + 0.7 * 0.5 = 0.65.
float SetPieceTaker_PenaltyLookTime(int difficulty, int attribute9)
{
    const int d = difficulty < 0 ? 0 : (difficulty > 4 ? 4 : difficulty);
    return kLookTime[d][0] + (kLookTime[d][1] - kLookTime[d][0]) * (float)attribute9 / 100.0f;
}

// At the target point half the wait is enough; at 1.0 he goes on from wherever he is, so an
// unreachable point cannot hold him.
int SetPieceTaker_KeeperMayChoose(float held, int atTarget) { return (held >= 0.5f && atTarget) || held >= 1.0f; }

// Spoils a searched kick in power and direction. The size of the errors depends on difficulty and
// on one accuracy roll, made with the passing attribute for passes and the shooting attribute
// otherwise.
void SetPieceTaker_ApplyErrors(KickTrial *trial, int use, int team, int taker, float targetZ)
{
    if (!trial) return;
    const int attribute = use == SPERROR_FREE_KICK_PASS ? kAttributeShortPass : kAttributeShot;
    float dirEntry, powerEntry;
    ErrorsTables(use, Difficulty(team), Accurate(team, taker, attribute), &dirEntry, &powerEntry);
    // The table holds percent: an entry of 15 gives an error of up to 0.15 in power.
    const float p = Geom_RandFloat(0.0f, powerEntry) * 0.01f;
    trial->power = Clamp((Random_Get(0) & 1u) ? trial->power - p : trial->power + p, 0.0f, 1.0f);
    float cw = 1.0f, bw = 1.0f;
    if (use == SPERROR_FREE_KICK_SHOT) {
        // cw scales an error that lowers the angle and bw one that raises it. For a shot they are
        // set by the target's side, so that a miss wide of the goal is three times as large as one
        // toward its middle.
        cw = targetZ > 0.0f ? 3.0f : 1.0f;
        bw = targetZ > 0.0f ? 1.0f : 3.0f;
    } else if (use == SPERROR_CORNER_CROSS) {
        cw = 1.0f;
        bw = 3.0f;
    }
    const float d = Wrap(trial->direction);
    // When kicking toward +x a growing angle turns toward +z, when kicking toward -x it turns
    // toward -z. The weights change places here so that the larger error stays on the intended
    // side.
    if (use != SPERROR_FREE_KICK_PASS && d >= -kHalfPi && d <= kHalfPi) {
        const float x = cw;
        cw = bw;
        bw = x;
    }
    const float f = Geom_RandFloat(0.0f, dirEntry);
    // The coin toss picks the side and with it the weight: a drawn error of 0.01 turns the kick by
    // 0.01 one way or by 0.03 the other.
    trial->direction = Wrap((Random_Get(0) & 1u) ? d - f * cw : d + f * bw);
}

// Returns 1 when the direction had to be put back. The check runs on the erred kick, so one that
// stays in play keeps its errors.
int SetPieceTaker_KeepCrossInPlay(KickTrial *erred, const KickTrial *searched, int builderKind, const Vector4 *target)
{
    if (!erred || !searched || !target) return 0;
    if (!KickAim_LeavesPlayBefore(erred, builderKind, target)) return 0;
    // From the corner spot a small turn toward the goal line puts the ball
    // out at once: the taker's aim stays, his power error stands.
    erred->direction = searched->direction;
    return 1;
}

// Copies the brain and the choices out for reading. Changing the copy has no effect on the brain,
// and the pointer must not be null.
void SetPieceTaker_GetView(SetPieceTakerView *out)
{
    *out = SetPieceTakerView{};
    out->active = b.active;
    out->state = b.state;
    out->restartType = b.restartType;
    out->team = b.team;
    out->taker = b.taker;
    out->receiver = b.receiver;
    out->attackSign = b.attackSign;
    out->kickKind = b.kickKind;
    out->releaseKind = b.releaseKind;
    out->releaseTimerMs = b.releaseTimer;
    out->request = b.request;
    out->target = b.target;
    out->throwTarget = c.throwTarget;
    out->cornerShort = c.cornerShort;
    out->late = c.late;
    out->winning = c.winning;
    out->freeKickOption = c.freeKickOption;
    out->goalKickShort = c.goalKickShort;
    out->throwOption = c.throwOption;
    out->stealYards = c.stealYards;
    out->keeperChoice = c.keeperChoice;
    out->penaltyZone = c.penaltyZone;
    out->lookTime = c.lookTime;
}
