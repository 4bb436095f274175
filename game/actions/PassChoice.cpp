/*
 * Prepares two pass candidates for a ball holder, a primary and a secondary, and turns them into
 * kicks and animations. PassChoice_UpdateCandidates looks for a receiver for both, predicts where
 * his run meets the ball, and stores the results in the shared state s. The two executors read
 * that state without recomputing it, so the update has to run first and for the same man. The
 * module also remembers a one-two: PassChoice_PassToTarget records passer and receiver,
 * PassChoice_CommitReceiver switches touch mode on and starts the clock, and an update in touch
 * mode 2 aims back at the recorded passer.
 */
#include "game/actions/PassChoice.h"

#include "Core/math/MathFunctions.h"
#include "game/match/ActionPlan.h"
#include "game/actions/ActionHooks.h"
#include "game/actions/KickExec.h"
#include "game/characters/AnimInfo.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/Footballer.h"
#include "game/match/Geom.h"
#include "game/match/MatchClock.h"
#include "game/match/Mechanics.h"
#include "game/match/PitchGeom.h"
#include "game/match/Possession.h"

#include <cmath>

namespace {

constexpr float kBoxHalfWidth = 19.8025f;

constexpr PassChoiceConstants kConstants = {
    0.0f, 2.25f, 3.5f, // lead speed curve at 0, 10 and 30 m
    0.85f,             // secondary
    0.7f,              // short passes while a one-two runs
    0.45f, 0.081f, 1.0f,
    1.0f, 0.77f,
    30.0f,
    3000,
    10.0f, 3.0f,
    7.5f, 8.5f,
    10.0f,
};

// One instance serves the whole match, so an update for another man overwrites the candidates of
// the last one.
struct Module {
    PassChoiceConstants k;
    // Index 0 is the primary pass, 1 the secondary; aim below uses the same index.
    PassCandidate cand[2];
    Vector4 aim[2];
    int timing;
    int ready;
    ManRef passer, receiver;
    // Tick in milliseconds from which the one-two timeout is counted.
    int32_t stamp;
    int pending; // a code-3 pass found a receiver
};
Module s = {kConstants, {}, {}, 0, 0, {-1, -1}, {-1, -1}, 0, 0};

float Fixed(int i) { return Attributes_GetFixedValue(i); }

// Squared metres on the ground plane; a man who cannot be found gives 0, which makes the error
// spread of the callers 0 too.
float SquaredDistanceTo(const Footballer *kicker, ManRef r)
{
    const Footballer *m = MatchEntities_GetManChecked(r.team, r.slot);
    if (!m) return 0.0f;
    const Vector4 *a = Footballer_GetPosition(kicker), *b = Footballer_GetPosition(m);
    const float dx = b->x - a->x, dz = b->z - a->z;
    return dx * dx + dz * dz;
}

// Empties a candidate but keeps the team; slot -1 is what the later steps test to see that there
// is no receiver.
void ClearCandidate(PassCandidate *c, int team)
{
    *c = PassCandidate{};
    c->receiver = ManRef{team, -1};
    c->lead = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    c->powerFactor = 1.0f;
}

// Leads the receiver along his expected run and aims at the meeting point. Without a usable
// receiver the candidate stays invalid and points along the searched sector; the range test comes
// first because receiver indexes t->valid.
void BuildCandidate(int which, Footballer *f, const KickMateGeometry *t, int receiver, float sectorAngle,
                    int touchMode)
{
    PassCandidate *c = &s.cand[which];
    const int team = Footballer_GetTeam(f);
    ClearCandidate(c, team);
    const Vector4 *k = Footballer_GetPosition(f);
    if (receiver < 0 || receiver > 10 || !t->valid[receiver]) {
        c->direction = sectorAngle;
        return;
    }
    const Vector4 r = *Footballer_GetPosition(MatchEntities_GetMan(team, receiver));
    const float sign = (float)MatchEntities_GetAttackSign(team);
    Vector4 aim = {sign * PITCHGEOM_GOAL_LINE_X, 0.0f, r.z, 1.0f};
    // By default he runs straight at the goal line, keeping his z. In the attacking half, level
    // with the box and with no touch mode on, he heads for the middle of the goal instead.
    if (r.x * sign > 0.0f && std::fabs(r.z) <= kBoxHalfWidth && touchMode == 0) aim.z = 0.0f;
    Vector4 run;
    PassChoice_RunDirection(&run, &r, &aim, k);
    // A point 100 m along the run, which may lie far outside the pitch; it gives a heading, not a
    // place to reach.
    s.aim[which] = Vector4{r.x + 100.0f * run.x, 0.0f, r.z + 100.0f * run.z, 1.0f};
    const Vector4 offset = {r.x - k->x, 0.0f, r.z - k->z, 0.0f};
    const float d = std::sqrt(offset.x * offset.x + offset.z * offset.z);
    const float v = PassChoice_SpeedForDistance(d, touchMode, which);
    const float time = PassChoice_LeadTime(&offset, &run, v);
    // The run is a unit vector, so the time is also the length of the lead in metres.
    c->lead = Vector4{run.x * time, 0.0f, run.z * time, 1.0f};
    // Direction and distance use the point held inside the pitch, while c->lead keeps its full
    // length, and the run timing is later taken from that.
    const float tx = MathFunctions_Clamp(r.x + c->lead.x, -PITCHGEOM_GOAL_LINE_X, PITCHGEOM_GOAL_LINE_X), tz = MathFunctions_Clamp(r.z + c->lead.z, -PITCHGEOM_TOUCH_LINE_Z, PITCHGEOM_TOUCH_LINE_Z);
    c->direction = std::atan2(tz - k->z, tx - k->x);
    c->distance = std::sqrt((tx - k->x) * (tx - k->x) + (tz - k->z) * (tz - k->z));
    c->receiver = ManRef{team, receiver};
    c->valid = 1;
}

// Both candidates' power factors on their own bases; each power step draws
// for both.
void PowerStep(const Footballer *f, float out[2])
{
    const float attribute = (float)Attributes_Get(Footballer_GetId(f), 8, 1);
    for (int i = 0; i < 2; i++) {
        PassCandidate *c = &s.cand[i];
        float b;
        if (c->receiver.slot < 0) {
            b = 1.0f;
            // Gives the executors a kick length when nobody receives: the candidate is struck as
            // an 18 m pass at factor 1.
            c->distance = 18.0f;
        } else {
            b = MathFunctions_Clamp(s.k.powerBase + s.k.powerStep * c->distance, s.k.powerBase, s.k.powerCap);
        }
        const int first = i == 0 ? 8 : 16;
        // A successful attribute roll leaves the factor exact. A failed one jitters it by a share
        // that grows with the squared distance, up to the cap.
        if (!Attributes_RollChance(Fixed(first), Fixed(first + 1), attribute)) {
            const float q = c->receiver.slot < 0 ? 0.0f : SquaredDistanceTo(f, c->receiver);
            float spread = q * Fixed(first + 2);
            if (spread > Fixed(first + 3)) spread = Fixed(first + 3);
            b = Attributes_Jitter(b, 0.0f, b * spread);
        }
        out[i] = b;
    }
}

// The kick arrives with a direction relative to the pass line. The foot flip has to act on that
// small offset before the pass direction is added, or it would work on the absolute angle.
void ApplyKickOffset(KickParams *kick, float direction, int foot, int cross)
{
    KickExec_FlipByFoot(kick, foot, cross);
    kick->direction = Angle_Wrap(direction + kick->direction);
}

} // namespace

// Also drops any recorded one-two, unlike PassChoice_Reset, which clears just the ready flag and
// leaves candidates and pair as they were.
void PassChoice_Init()
{
    s.k = kConstants;
    s.aim[0] = s.aim[1] = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    ClearCandidate(&s.cand[0], 0);
    ClearCandidate(&s.cand[1], 0);
    s.timing = 0;
    s.ready = 0;
    s.passer = s.receiver = ManRef{-1, -1};
    s.stamp = 0;
    s.pending = 0;
}

void PassChoice_Reset() { s.ready = 0; }

const PassChoiceConstants *PassChoice_GetConstants() { return &s.k; }

// Ball speed relative to a runner who covers one metre per time unit, linear between the three
// curve points. At 20 m it is 2.25 + 1.25 * 10 / 20 = 2.875, or about 2.44 for the secondary pass.
float PassChoice_SpeedForDistance(float d, int touchMode, int secondary)
{
    float v;
    if (d <= 10.0f) {
        v = MathFunctions_Clamp(s.k.speedAt0 + d * (s.k.speedAt10 - s.k.speedAt0) / 10.0f, s.k.speedAt0, s.k.speedAt10);
        // Touch mode slows passes up to and including 10 m; at 10 m the primary speed drops from
        // 2.25 to 1.575.
        if (touchMode != 0) v *= s.k.touchModeSpeedFactor;
    } else {
        v = MathFunctions_Clamp(s.k.speedAt10 + (s.k.speedAt30 - s.k.speedAt10) * (d - 10.0f) / 20.0f, s.k.speedAt10,
                  s.k.speedAt30);
    }
    return secondary ? v * s.k.secondarySpeedFactor : v;
}

// Solves |d + run * t| = v * t for the moment ball and runner meet, divided through by v squared.
// With d 20 m, a run square to it and v 2.875, t is 20 / sqrt(2.875 * 2.875 - 1), about 7.4. No
// positive solution gives 0, a pass to his feet.
float PassChoice_LeadTime(const Vector4 *d, const Vector4 *run, float v)
{
    if (!d || !run) return 0.0f;
    // A zero speed, which the curve gives at distance 0, is treated as 1 to avoid dividing by
    // zero.
    const float inv = v == 0.0f ? 1.0f : 1.0f / (v * v);
    const float a = inv - 1.0f;
    const float b = 2.0f * inv * (d->x * run->x + d->z * run->z);
    const float c = inv * (d->x * d->x + d->z * d->z);
    // Ball and runner are equally fast, so the squared term vanishes and the equation is linear.
    if (a == 0.0f) {
        if (b == 0.0f) return 0.0f;
        const float t = -c / b;
        return t > 0.0f ? t : 0.0f;
    }
    float lo, hi;
    if (!Geom_SolveQuadratic(&lo, &hi, a, b, c)) return 0.0f;
    if (lo > 0.0f) return lo;
    if (hi > 0.0f) return hi;
    return 0.0f;
}

// Unit direction from the receiver to his aim, turned aside when it nearly follows the pass line
// from k. A null argument leaves out untouched. out is written before r and k are read again, so
// it must not alias them.
void PassChoice_RunDirection(Vector4 *out, const Vector4 *r, const Vector4 *aim, const Vector4 *k)
{
    if (!out || !r || !aim || !k) return;
    const Vector4 toward = {aim->x - r->x, 0.0f, aim->z - r->z, 0.0f};
    Geom_NormaliseXZ(out, &toward);
    out->y = 0.0f;
    out->w = 0.0f;
    const int runSector = Angle_VectorToSector(out, 16);
    const int line = Angle_ToSector16(std::atan2(r->z - k->z, r->x - k->x));
    const int delta = Angle_SectorDelta(runSector, line);
    // Sectors are 22.5 degrees wide. With the line in sector 4, a run in sector 6 is kept as it
    // is, one in 5 becomes 3, and one in 4 becomes 5.
    if (delta < -1 || delta > 1) return;
    // Off the pass line by one sector, away from the side the run lies on;
    // the sector wraps, so 15 + 1 is 0 and 0 - 1 is 15.
    const int nudged = line < runSector ? (line + 15) % 16 : (line + 1) % 16;
    Angle_ToUnitVector(out, Angle_FromSector(nudged));
    out->w = 0.0f;
}

// Scales the run animation's frame count to the wanted length: if it covered 2 m in 20 frames, a 5
// m run would give 50. The result is truncated.
int PassChoice_TimingForRun(float runLength)
{
    AnimInfo info;
    if (!AnimBank_GetInfo(&info, PASSCHOICE_ANIM_RUN_TIMING)) return 0;
    // A still or missing animation gives no timing rather than a division by 0.
    if (!(info.distance > 0.0f)) return 0;
    const float frames = runLength / info.distance * (float)info.frameCount;
    // Converting an infinite or NaN float to int is undefined, so such a result becomes 0.
    return std::isfinite(frames) ? (int)frames : 0;
}

void PassChoice_UpdateCandidates(Footballer *holder)
{
    if (holder) PassChoice_UpdateCandidatesForHeading(holder, Footballer_GetHeading(holder));
}

// Runs in a fixed order: receivers, leads, obstacle check, own-goal check, then line end, turn
// class, timing and power, which depend on the directions and receivers settled before them.
void PassChoice_UpdateCandidatesForHeading(Footballer *f, float heading)
{
    if (!f) return;
    const Vector4 *k = Footballer_GetPosition(f);
    const int team = Footballer_GetTeam(f);
    const int sign = MatchEntities_GetAttackSign(team);
    const int touchMode = MatchEntities_GetTouchMode();
    const int sector = ActionHooks_Get()->passTargetSectorForDirection(f, heading, 1);
    const float sectorAngle = Angle_FromSector(sector);
    KickMateGeometry t;
    KickExec_MateGeometry(&t, f, k, sectorAngle);

    // These tunings belong to the pass target module, so they are saved, replaced for the two fan
    // builds and put back straight after.
    const float keep1 = ActionHooks_Get()->passTargetGetTuning(1), keep6 = ActionHooks_Get()->passTargetGetTuning(6);
    ActionHooks_Get()->passTargetSetTuning(1, s.k.searchFanDistance);
    ActionHooks_Get()->passTargetSetTuning(6, s.k.searchFanDistance);
    PassFan fans[2];
    ActionHooks_Get()->passTargetBuildFans(&fans[0], &t, sector, f, PASSDISTANCE_PRIMARY, 0.0f);
    ActionHooks_Get()->passTargetBuildFans(&fans[1], &t, sector, f, PASSDISTANCE_SECONDARY, 10.0f);
    ActionHooks_Get()->passTargetSetTuning(1, keep1);
    ActionHooks_Get()->passTargetSetTuning(6, keep6);

    int receivers[2];
    if (touchMode == 2) {
        // The return pass goes to the recorded passer for both candidates, unless he is on the
        // other team or is the holder himself; then there is no receiver.
        const int back = s.passer.team == team && s.passer.slot != Footballer_GetSlot(f) ? s.passer.slot : -1;
        receivers[0] = receivers[1] = back;
    } else {
        for (int i = 0; i < 2; i++) receivers[i] = ActionHooks_Get()->passTargetChooseReceiver(&fans[i], &t, sector, f);
    }
    for (int i = 0; i < 2; i++) BuildCandidate(i, f, &t, receivers[i], sectorAngle, touchMode);

    PassCandidate *p = &s.cand[0];
    if (p->valid) {
        const PassAim aim = {p->direction, p->distance * p->distance, 1};
        PassLine line;
        ActionHooks_Get()->passTargetMakePassLine(&line, &aim, k);
        ObstacleList list;
        ActionHooks_Get()->passTargetCollectObstacles(&list, f, s.k.obstacleWidth, s.k.obstacleAngle, &line);
        const float free = ActionHooks_Get()->passTargetFindGap(&list, &line, s.k.obstacleAngle);
        // An unchanged direction means the line is already open. Otherwise just a receiver in slot
        // 0 is given the gap's direction.
        if (free != p->direction) {
            if (p->receiver.slot != 0) {
                // A field player is passed to along his lead, with the error.
                const float attribute = (float)Attributes_Get(Footballer_GetId(f), 8, 1);
                // A failed roll turns the pass by an error that grows with the squared distance,
                // up to the cap.
                if (!Attributes_RollChance(Fixed(12), Fixed(13), attribute) && p->receiver.slot >= 0) {
                    float spread = SquaredDistanceTo(f, p->receiver) * Fixed(14);
                    if (spread > Fixed(15)) spread = Fixed(15);
                    p->direction = Attributes_JitterAngleSigned(p->direction, 0.0f, spread);
                }
            } else {
                p->direction = free;
            }
        }
    }
    for (int i = 0; i < 2; i++) {
        int changed = 0;
        KickExec_KeepOutOfOwnGoal(k, s.cand[i].direction, sign, s.k.ownGoalRadius, s.k.ownGoalMargin, &changed,
                                  &s.cand[i].direction);
        // A primary pass turned away from the own goal no longer leads to its receiver, so it
        // loses him and becomes an 18 m ball in PowerStep. The secondary keeps its receiver.
        if (i == 0 && changed) {
            p->receiver = ManRef{-1, -1};
            p->valid = 0;
        }
    }

    const float end = Footballer_GetEndHeading(f);
    for (int i = 0; i < 2; i++) {
        PassCandidate *c = &s.cand[i];
        const PassAim aim = {c->direction, c->distance * c->distance, 0};
        PassLine line;
        ActionHooks_Get()->passTargetMakePassLine(&line, &aim, k);
        c->lineEnd = line.end;
        c->turnClass = KickExec_ClassifyTurn(end, c->direction, 0);
    }
    float factors[2];
    s.timing = 0;
    for (int i = 0; i < 2; i++) {
        PassCandidate *c = &s.cand[i];
        // One timing value: the secondary's wins when it has a receiver.
        if (c->receiver.slot >= 0)
            s.timing = PassChoice_TimingForRun(std::sqrt(c->lead.x * c->lead.x + c->lead.z * c->lead.z));
        // Both calls recompute both factors, and candidate i keeps the value from call i. Calling
        // it once would change how many random draws are made.
        PowerStep(f, factors);
        c->powerFactor = factors[i];
    }
    s.cand[0].timing = s.timing;
    s.ready = 1;
}

// ---- executors ------------------------------------------------------------------

int PassChoice_ExecPrimaryPass(ActionPlan *plan, BallState *, Footballer *f)
{
    // Nothing is written to the plan when an argument is null.
    if (!plan || !f) return ACTION_NO_ANIM;
    const PassCandidate *c = &s.cand[0];
    KickParams kick;
    Mechanics_GetKickByDistance(&kick, (int)c->distance, s.timing, 0, Mechanics_RandomVariant(1));
    int32_t cross = 0;
    const int foot = Attributes_ChooseKickFoot(c->direction, c->powerFactor, Footballer_GetId(f), &cross);
    ApplyKickOffset(&kick, c->direction, foot, cross);
    kick.power *= c->powerFactor;
    if (kick.power > 50.0f) kick.power = 50.0f;
    plan->kick = kick;
    plan->kickClass = KICKCLASS_PASS;
    plan->actionKind = KICKKIND_PRIMARY_PASS;
    // The animation choice is given the plan, so kick, class and kind are filled in first.
    const int anim = ActionHooks_Get()->passTargetChoosePassAnim(plan, f, kick.direction, foot, 0);
    // The backward passes stay soft.
    const bool back = anim == PASSCHOICE_ANIM_BACK_PASS || anim == PASSCHOICE_ANIM_BACK_PASS_OTHER_FOOT ||
                      anim == PASSCHOICE_ANIM_BACK_PASS_RUNNING || anim == PASSCHOICE_ANIM_BACK_PASS_OTHER_FOOT_RUNNING;
    // The animation is known only now, so the softer limit is applied to the plan's copy of the
    // kick.
    if (back && plan->kick.power > 10.0f)
        plan->kick.power = 10.0f;
    return anim;
}

// Kicks by range, held to 10 to 40 m, then adds random power and spread that grow with distance.
int PassChoice_ExecSecondaryPass(ActionPlan *plan, BallState *, Footballer *f)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    const PassCandidate *c = &s.cand[1];
    const float distance = MathFunctions_Clamp(c->distance, 10.0f, 40.0f);
    KickParams kick;
    Mechanics_GetKickByRange(&kick, (int)distance, Mechanics_RandomVariant(1));
    kick.power *= c->powerFactor;
    int32_t cross = 0;
    const int foot = Attributes_ChooseKickFoot(c->direction, c->powerFactor, Footballer_GetId(f), &cross);
    ApplyKickOffset(&kick, c->direction, foot, cross);
    // The attribute shortens the distance used for the error by a hundredth of a metre per point:
    // 25 m with attribute 80 gives 24.2, so u is about 0.47.
    const float m = MathFunctions_Clamp(distance - (float)Attributes_Get(Footballer_GetId(f), 8, 1) * 0.01f, 10.0f, 40.0f);
    const float u = (m - 10.0f) / 30.0f;
    // Added after the power factor, so the factor does not scale it.
    kick.power += Geom_RandFloat(0.0f, s.k.secondaryPowerJitter * u);
    const float w = (s.k.secondarySpreadLowDeg + u * (s.k.secondarySpreadHighDeg - s.k.secondarySpreadLowDeg)) * MATHFUNCTIONS_DEG;
    kick.direction = Angle_Wrap(kick.direction + Geom_RandFloat(-w, w));
    plan->kick = kick;
    plan->kickClass = KICKCLASS_PASS;
    plan->actionKind = KICKKIND_SECONDARY_PASS;
    // Foot class 4, power and play masks 4.
    return KickExec_ChooseKickAnim(plan, f, kick.direction, foot, 2, 4, 4);
}

// Passes through the pass target module with the evaluation flag raised for just the update and
// the execution. If a receiver is found, the pair is recorded and waits for
// PassChoice_CommitReceiver.
int PassChoice_PassToTarget(ActionPlan *plan, BallState *ball, Footballer *f)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    MatchEntities_SetPassEvalFlag(1);
    ActionHooks_Get()->passTargetUpdateForHolder(f);
    const int anim = ActionHooks_Get()->passTargetExecPass(plan, ball, f);
    MatchEntities_SetPassEvalFlag(0);
    // Cleared first, so a pass without a receiver cannot leave an earlier one waiting.
    s.pending = 0;
    if (ActionHooks_Get()->passTargetHasReceiver()) {
        s.passer = Footballer_GetId(f);
        s.receiver = *ActionHooks_Get()->passTargetGetReceiver();
        s.pending = 1;
    }
    return anim;
}

// Takes effect once per recorded pass: pending is cleared, so a repeated call neither restarts the
// timeout nor sets the touch mode again.
void PassChoice_CommitReceiver(Footballer *)
{
    if (!s.pending || s.receiver.slot < 0) return;
    s.pending = 0;
    MatchEntities_SetTouchMode(1);
    PassChoice_StampNow();
}

// Hands over the primary receiver as it stands now, slot -1 if there is none, so it belongs before
// the next candidate update.
void PassChoice_StartPass(Footballer *f)
{
    if (f) Possession_StartPassOrClear(Footballer_GetId(f), s.cand[0].receiver, POSSESSION_PASS);
}

void PassChoice_QueuePass(Footballer *f)
{
    if (f) Possession_QueuePass(Footballer_GetId(f), s.cand[0].receiver, POSSESSION_PASS);
}

void PassChoice_KickByDistance(KickParams *out, int distance, int power)
{
    if (out) Mechanics_GetKickByDistance(out, distance, power, 0, Mechanics_RandomVariant(1));
}

// ---- accessors --------------------------------------------------------------------

const PassCandidate *PassChoice_GetPrimary() { return &s.cand[0]; }
const PassCandidate *PassChoice_GetSecondary() { return &s.cand[1]; }
float PassChoice_GetPrimaryDirection() { return s.cand[0].direction; }
int PassChoice_GetPrimaryTurnClass() { return s.cand[0].turnClass; }
int PassChoice_IsPrimaryValid() { return s.cand[0].valid; }

// An index other than 1 gives the primary aim.
void PassChoice_GetAim(int which, Vector4 *out)
{
    if (out) *out = s.aim[which == 1 ? 1 : 0];
}

void PassChoice_GetSummary(PassChoiceSummary *out)
{
    if (!out) return;
    out->primary = s.cand[0];
    out->direction = s.cand[0].direction;
    out->turnClass = s.cand[0].turnClass;
    out->lineEnd = s.cand[0].lineEnd;
}

// Replaces the pair alone; the time stamp and the pending mark stay as they are.
void PassChoice_SetOneTwo(ManRef passer, ManRef receiver)
{
    s.passer = passer;
    s.receiver = receiver;
}
ManRef PassChoice_GetOneTwoPasser() { return s.passer; }
ManRef PassChoice_GetOneTwoReceiver() { return s.receiver; }
void PassChoice_StampNow() { s.stamp = MatchClock_GetTickMs(); }
// The limit itself still counts as running: with a stamp of 12000 and the 3000 ms timeout, tick
// 15000 gives 0 and 15001 gives 1.
int PassChoice_IsOneTwoExpired() { return MatchClock_GetTickMs() > s.stamp + s.k.oneTwoTimeoutMs ? 1 : 0; }
