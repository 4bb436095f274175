/*
 * Plans how a footballer gets to the ball and takes it. A planner picks a step of the predicted
 * ball path he can reach in time and stores it in his record; the think functions count that
 * record down, choose the animation chain that meets the ball, keep him moving, and request
 * control once the frames left no longer exceed the frames to contact. They share the records, one
 * planning claim per frame, the path facts and the ball race. PlayerAI_InitAll must come first,
 * since it measures the run animations; PlayerAI_StartFrame renews the claim, and
 * PlayerAI_UpdatePathFacts must follow a new path before a search.
 */
#include "game/ai/PlayerAI.h"

#include <cmath>

#include "game/actions/Action.h"
#include "game/actions/ActionAnim.h"
#include "game/actions/ActionAnimData.h"
#include "game/actions/ActionChain.h"
#include "game/actions/ActionExec.h"
#include "game/actions/ActionRequest.h"
#include "game/actions/AnimProp.h"
#include "game/actions/BallContact.h"
#include "game/actions/KickAction.h"
#include "game/actions/KickExec.h"
#include "game/actions/ManAction.h"
#include "game/actions/ManState.h"
#include "game/actions/PassChoice.h"
#include "game/actions/PowerKick.h"
#include "game/actions/Run.h"
#include "game/ai/ContactWindows.h"
#include "game/ai/MoveTable.h"
#include "game/ai/PitchZone.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/Aftertouch.h"
#include "game/control/OnBallEval.h"
#include "game/control/PadInput.h"
#include "game/control/PadSlot.h"
#include "game/control/PassTarget.h"
#include "game/control/PowerBar.h"
#include "game/control/Selection.h"
#include "game/control/ShotAim.h"
#include "game/control/Support.h"
#include "game/keeper/GKShotWatch.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/Ball.h"
#include "game/match/BallGuide.h"
#include "game/match/BallPath.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/FootballerAnim.h"
#include "game/match/FrameTiming.h"
#include "game/match/GameRandom.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchStats.h"
#include "game/match/PitchGeom.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"

namespace {

// Teams are numbered 0 and 1; the code below finds the opposing team as 1 - team, so this count
// cannot grow on its own.
constexpr int kTeams = 2;
constexpr int kSlots = 11;
// Brain states whose men may lead their team's chase.
constexpr int32_t kLeadStates = BRAIN_RECEIVER | BRAIN_AIR | BRAIN_CHASER | BRAIN_HUMAN_CHASER;

// The result of one walk along the ball path. PlayerAI_UpdatePathFacts builds it in a local and
// assigns it whole, so the getters do not see a mix of two paths.
struct PathFacts {
    int risesAbove2;
    // Index of the last point before the vertical speed turns from falling to rising or level; the
    // last path index when no such turn was recorded.
    int firstBounce;
    // Last index that still counts for planning. PlayerAI_SearchPath gives up beyond it.
    int lastUsable;
};

// The man who planned last in this frame. A later claim replaces an earlier one, so this remembers
// one man and not a list.
struct Claim {
    int claimed;
    int team;
    int slot;
};

// Everything PlayerAI_InitAll can reset with a single assignment. The ball race and the think
// latches live separately in the variable think and are not part of it.
struct Module {
    PlayerAIRecord records[kTeams][kSlots];
    // Advanced once per PlayerAI_StartFrame. Plan stamps and the taker latch compare against it to
    // tell this frame from an older one.
    int frameCounter;
    Claim claim;
    // A cached answer, refreshed by PlayerAI_UpdateLeadChasers. Null when no man of the team in a
    // lead state has a reachable plan below index 128.
    Footballer *leadChaser[kTeams];
    // Slot of the man the team's last planned pass goes to, or -1 for none. Slot 0 is a real man,
    // so zero cannot stand for "nobody".
    int passReceiver[kTeams];
    ChainMeasure runMeasure[2]; // [0] run, [1] sprint
    // Distance, time and speed drawn from runMeasure. The time is in milliseconds, so this speed
    // is metres per millisecond; MakeLeg computes its own speed in metres per second.
    PlayerAIRunMetrics runMetrics[2];
    PathFacts facts;
};

// Some functions below have a local also named s that hides this one, for example in TryLeg and
// PlayerAI_SearchPath. They reach the module state through the getters instead.
Module s;

bool InStore(int team, int slot) { return team >= 0 && team < kTeams && slot >= 0 && slot < kSlots; }

// The one place where team and slot turn into a record. Numbers outside the arrays give null,
// which the public functions test for, so a man without a valid slot simply has no plan.
PlayerAIRecord *RecordAt(int team, int slot) { return InStore(team, slot) ? &s.records[team][slot] : nullptr; }

// The reset value of target points. Its w of 1 marks a position, while directions in this code
// mostly carry w 0.
const Vector4 kOrigin = {0.0f, 0.0f, 0.0f, 1.0f};

// The pitch is symmetric about its centre, so one test of the absolute value covers both ends.
// Height is ignored and the bounds themselves count as outside.
bool OnPitch(const Vector4 &p) { return std::fabs(p.x) < 52.66f && std::fabs(p.z) < 35.002502f; }

// The chain of one animation at rate 1 for a man of 1.8 m: where it takes
// him and in what time.
void TakeRunMeasure(int which, int anim)
{
    ActionChain chain{};
    ActionChain_Clear(&chain);
    ChainMeasure &m = s.runMeasure[which];
    m = ChainMeasure{};
    // If the animation cannot be added, the measure stays all zero. The fits below demand a
    // positive distance and time, so they then refuse this leg instead of planning with it.
    if (ActionChain_AddAnimAtRate(&chain, anim, 1.0f)) ActionChain_Measure(&m, &chain, 1.8f);
    PlayerAIRunMetrics &r = s.runMetrics[which];
    // Length on the ground plane only; the height the animation gains or loses does not count as
    // distance run.
    r.distance = std::sqrt(m.totalDisplacement.x * m.totalDisplacement.x +
                           m.totalDisplacement.z * m.totalDisplacement.z);
    r.time = m.totalTime;
    // An animation that is not loaded has no time: no speed rather than a
    // division by zero.
    r.speed = r.time > 0.0f ? r.distance / r.time : 0.0f;
}

// Picks the man whose reachable plan meets the ball at the lowest path index. With anyState he
// needs some brain state, otherwise one that shares a bit with the mask. The comparison is strict,
// so on a tie the lower slot wins: slots 3 and 7 both at index 40 give slot 3.
Footballer *FindChaser(int team, int32_t mask, bool anyState)
{
    if (team < 0 || team >= kTeams) return nullptr;
    Footballer *best = nullptr;
    // Also acts as a cap: a man whose plan meets the ball at index 128 or later is not chosen,
    // even if nobody else has a plan.
    int bestIndex = 128;
    for (int slot = 0; slot < kSlots; slot++) {
        Footballer *f = MatchEntities_GetMan(team, slot);
        if (!f) continue;
        const int32_t state = Footballer_GetBrainState(f);
        if (anyState ? state == 0 : (state & mask) == 0) continue;
        const PlayerAIRecord &r = s.records[team][slot];
        if (!r.reachable || r.reachIndex >= bestIndex) continue;
        best = f;
        bestIndex = r.reachIndex;
    }
    return best;
}

} // namespace

PlayerAIRecord *PlayerAI_GetRecord(const Footballer *f)
{
    return f ? RecordAt(Footballer_GetTeam(f), Footballer_GetSlot(f)) : nullptr;
}

// Puts the plan fields back to "no plan". It leaves team, slot, plannedThisEpisode, planStamp, the
// ball velocity and the two headings written by PlayerAI_SetReachHeadings as they are, so callers
// that need those cleared must do it themselves. PlayerAI_InitAll does so by replacing the whole
// module first.
void PlayerAI_ResetRecord(PlayerAIRecord *r)
{
    if (!r) return;
    r->moveScales = PlayerAIMoveScales{0, 1.0f, 1.0f};
    KickAction_ResetActionPlan(&r->plan);
    r->thought = 0;
    r->fresh = 0;
    r->reachable = 0;
    r->timeToReach = 0.0f;
    r->reachIndex = 0;
    r->actionFrames = 0;
    r->reachPoint = kOrigin;
    r->planKind = 0;
    r->plannedAnim = ACTION_NO_ANIM;
    r->assistCooldown = 0;
    r->heightClass = PLAYERAI_PLAIN_CLASS;
    r->headingValid = 0;
    r->heading = 0.0f;
    r->crossingFlag = 0;
    r->approachFrames = 0;
    r->moveTarget = kOrigin;
    r->extraFrames = 0;
    r->rememberedRequest = 0;
    r->noPlan = 0;
    r->waiting = 0;
}

// Copies a plan into the record and marks its flags.
void PlayerAI_StorePlan(PlayerAIRecord *r, const ActionPlan *plan)
{
    if (!r || !plan) return;
    // PlayerAI_StoreEvaluatedPlan builds directly inside the record and passes that same plan in;
    // the copy is skipped then and only the flags change.
    if (&r->plan != plan) r->plan = *plan;
    // The mask clears bits 6 to 12 and keeps the rest, then bits 4 and 5 are set. A value of
    // 0x1FC1 becomes 0x0001 under the mask and 0x0031 after the OR.
    r->plan.flags = (uint16_t)((r->plan.flags & 0xE03F) | 0x30);
}

void PlayerAI_ResetAll()
{
    for (auto &team : s.records)
        for (PlayerAIRecord &r : team) PlayerAI_ResetRecord(&r);
}

void PlayerAI_InitAll()
{
    // Wipes the records, counter, claim and run measures in one go. The rest of this function must
    // come after it, since anything set earlier would be lost.
    s = Module{};
    for (int t = 0; t < kTeams; t++) {
        // The wipe left 0 here, which would name slot 0 as the receiver.
        s.passReceiver[t] = -1;
        for (int m = 0; m < kSlots; m++) {
            PlayerAIRecord &r = s.records[t][m];
            PlayerAI_ResetRecord(&r);
            r.team = t;
            r.slot = m;
            r.plannedThisEpisode = 0;
            r.planStamp = 0;
        }
    }
    // Measured once and then only read. The fits, searches and crossing plans take stride length,
    // time and contact frames from these two measures, so nothing can be planned before this has
    // run.
    TakeRunMeasure(0, ACTION_ANIM_MEET_RUN);
    TakeRunMeasure(1, ACTION_ANIM_MEET_SPRINT);
}

// Advancing the counter makes last frame's taker latch stop matching, and emptying the claim lets
// a man plan again. Without this call the first claimer would go on blocking the ordinary men.
void PlayerAI_StartFrame()
{
    s.frameCounter++;
    s.claim = Claim{};
}

// Stamps and counter return to 0 together, so no record is left with a stamp ahead of the counter.
void PlayerAI_ClearPlanStamps()
{
    s.frameCounter = 0;
    for (auto &team : s.records)
        for (PlayerAIRecord &r : team) r.planStamp = 0;
}

int PlayerAI_GetFrameCounter() { return s.frameCounter; }

// Limits planning per frame. Nobody may plan during aftertouch. A supporter or the controlled man
// may plan even after someone else did; any other man only while the claim is empty. So if slot 4
// has claimed, slot 9 is refused unless he is a supporter or controlled.
int PlayerAI_MayPlan(const Footballer *f)
{
    if (!f || Aftertouch_IsActive()) return 0;
    const int team = Footballer_GetTeam(f), slot = Footballer_GetSlot(f);
    // Tested before the exceptions below, so even a supporter or the controlled man cannot plan
    // again while he himself holds the claim.
    if (s.claim.claimed && s.claim.team == team && s.claim.slot == slot) return 0;
    if (Support_IsSupporter(team, slot) || Selection_IsControlled(f)) return 1;
    return s.claim.claimed ? 0 : 1;
}

// Planners call this before or after their search whether or not the search succeeds, so a failed
// attempt uses up the frame's turn as well.
void PlayerAI_ClaimPlanner(const Footballer *f)
{
    if (!f) return;
    s.claim = Claim{1, Footballer_GetTeam(f), Footballer_GetSlot(f)};
}

Footballer *PlayerAI_FindLeadChaser(int team, int32_t stateMask) { return FindChaser(team, stateMask, false); }

// Unlike the lead chaser this accepts any non-zero brain state, and it is computed afresh on each
// call instead of being read from a cache.
Footballer *PlayerAI_FindEarliestChaser(int team) { return FindChaser(team, 0, true); }

void PlayerAI_UpdateLeadChasers()
{
    for (int t = 0; t < kTeams; t++) s.leadChaser[t] = PlayerAI_FindLeadChaser(t, kLeadStates);
}

// Returns the cached man. He may have lost his plan or changed state since
// PlayerAI_UpdateLeadChasers last ran.
Footballer *PlayerAI_GetLeadChaser(int team) { return team >= 0 && team < kTeams ? s.leadChaser[team] : nullptr; }

// The state must match exactly, not just share a bit; PlayerAI_FindFirstInMask does the bit test.
// Asking for state 0 finds the first man without a job.
Footballer *PlayerAI_FindFirstInState(int team, int32_t state)
{
    if (team < 0 || team >= kTeams) return nullptr;
    for (int slot = 0; slot < kSlots; slot++) {
        Footballer *f = MatchEntities_GetMan(team, slot);
        if (f && Footballer_GetBrainState(f) == state) return f;
    }
    return nullptr;
}

// Starts a man on a new job. The fresh mark makes PlayerAI_ReceiverThink begin with its opening
// run and forget an earlier turn. Clearing the episode lets PlayerAI_PlanChase try its paired plan
// again, which it otherwise skips right after using it.
void PlayerAI_ResetForState(const Footballer *f, int clearEpisode)
{
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    if (!r) return;
    PlayerAI_ResetRecord(r);
    r->fresh = 1;
    if (clearEpisode) r->plannedThisEpisode = 0;
}

// Clears only the reach part and keeps the stored action plan. PlayerAI_HolderThink compares its
// new chain with that stored one, so a stale chain with the same last animation would count as
// unchanged.
void PlayerAI_ResetForHolder(const Footballer *f)
{
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    if (!r) return;
    r->reachable = 0;
    r->timeToReach = 0.0f;
    r->plannedAnim = ACTION_NO_ANIM;
    r->reachIndex = -1;
    r->reachPoint = kOrigin;
}

void PlayerAI_ResetMan(int team, int slot) { PlayerAI_ResetRecord(RecordAt(team, slot)); }

// First of three clears that build on one another: spent drops the reach, taken also drops the
// cooldown and the plan kind, finished then marks the kind. None of them touches the stored action
// plan or the planned animation.
void PlayerAI_ClearSpent(PlayerAIRecord *r)
{
    if (!r) return;
    r->reachable = 0;
    r->timeToReach = 0.0f;
    r->actionFrames = 0;
    r->reachIndex = 0;
    r->reachPoint = kOrigin;
}

void PlayerAI_ClearTaken(PlayerAIRecord *r)
{
    if (!r) return;
    PlayerAI_ClearSpent(r);
    r->assistCooldown = 0;
    r->planKind = 0;
}

void PlayerAI_ClearFinished(PlayerAIRecord *r)
{
    if (!r) return;
    PlayerAI_ClearTaken(r);
    // Must follow the clear, which sets the kind to 0.
    r->planKind = PLAYERAI_KIND_FINISHED;
}

// Gives a copy of the stored plan and the animation to play. For the play-option code with a built
// chain that is the chain's first requested animation, otherwise the remembered planned one.
// Without a record or a plan to fill it returns ACTION_NO_ANIM and writes nothing.
int PlayerAI_HandOverAction(ActionPlan *plan, Footballer *f, int code)
{
    const PlayerAIRecord *r = PlayerAI_GetRecord(f);
    if (!r || !plan) return ACTION_NO_ANIM;
    *plan = r->plan;
    if (code == ACTION_BRAIN_PLAY_OPTION && plan->chain.built && plan->chain.count > 0)
        return plan->chain.entries[0].requestedId;
    return r->plannedAnim;
}

// Without a record this writes the origin and 0. A reset record also holds the origin, so the
// point means something only when the valid flag is set.
void PlayerAI_GetReachTarget(const Footballer *f, Vector4 *out, int *outValid)
{
    const PlayerAIRecord *r = PlayerAI_GetRecord(f);
    if (out) *out = r ? r->reachPoint : kOrigin;
    if (outValid) *outValid = r ? r->reachable : 0;
}

// The receiver, loose-ball and holder getters answer alike, because whatever role a man has, his
// plan sits in the same reach fields.
void PlayerAI_GetReceiverTarget(const Footballer *f, Vector4 *out, int *outValid)
{
    PlayerAI_GetReachTarget(f, out, outValid);
}

void PlayerAI_GetLooseBallTarget(const Footballer *f, Vector4 *out, int *outValid)
{
    PlayerAI_GetReachTarget(f, out, outValid);
}

void PlayerAI_GetHolderTarget(const Footballer *f, Vector4 *out, int *outValid)
{
    PlayerAI_GetReachTarget(f, out, outValid);
}

// Gives 0 both for "no record" and for a freshly reset one. Check PlayerAI_IsReachable before
// comparing indices, or a man without a plan looks like the earliest.
int PlayerAI_GetReachIndex(const Footballer *f)
{
    const PlayerAIRecord *r = PlayerAI_GetRecord(f);
    return r ? r->reachIndex : 0;
}

int PlayerAI_GetPassReceiver(int team) { return team >= 0 && team < kTeams ? s.passReceiver[team] : -1; }

void PlayerAI_SetPassReceiver(int team, int slot)
{
    if (team >= 0 && team < kTeams) s.passReceiver[team] = slot;
}

const ChainMeasure *PlayerAI_GetRunMeasure(int sprint) { return &s.runMeasure[sprint ? 1 : 0]; }

const PlayerAIRunMetrics *PlayerAI_GetRunMetrics(int sprint) { return &s.runMetrics[sprint ? 1 : 0]; }

int PlayerAI_GetReleaseFrame(const Footballer *f) { return PlayerAI_GetReachIndex(f); }

int PlayerAI_GetPlanKind(const Footballer *f)
{
    const PlayerAIRecord *r = PlayerAI_GetRecord(f);
    return r ? r->planKind : 0;
}

void PlayerAI_SetPlanKind(const Footballer *f, int kind)
{
    if (PlayerAIRecord *r = PlayerAI_GetRecord(f)) r->planKind = kind;
}

int PlayerAI_IsReachable(const Footballer *f)
{
    const PlayerAIRecord *r = PlayerAI_GetRecord(f);
    return r ? r->reachable : 0;
}

// Changes the flag alone. Index, time and point keep their old values, so turning it on is
// sensible only when those still describe a real plan.
void PlayerAI_SetReachable(const Footballer *f, int reachable)
{
    if (PlayerAIRecord *r = PlayerAI_GetRecord(f)) r->reachable = reachable ? 1 : 0;
}

// On a 0 result the output is left untouched, so the caller must set its own default.
int PlayerAI_GetLookTarget(const Footballer *f, Vector4 *out)
{
    const PlayerAIRecord *r = PlayerAI_GetRecord(f);
    if (!r || !r->reachable) return 0;
    if (out) *out = r->reachPoint;
    return 1;
}

// Uses the same reach point and flag as the ball plan. Setting a target therefore replaces the
// planned point while index, time and kind stay, and passing null cancels the reach altogether.
void PlayerAI_SetLookTarget(const Footballer *f, const Vector4 *target)
{
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    if (!r) return;
    r->reachable = target ? 1 : 0;
    r->reachPoint = target ? Vector4{target->x, target->y, target->z, 1.0f} : kOrigin;
}

void PlayerAI_GetFacingTarget(const Footballer *f, Vector4 *out)
{
    if (!out) return;
    *out = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    // The result is not checked; the zero vector from above remains if the call writes nothing.
    if (f) Selection_GetTargetPoint(f, out);
}


void PlayerAI_ClearPassReceivers()
{
    for (int &slot : s.passReceiver) slot = -1;
}

void PlayerAI_RestartReset() { PlayerAI_ResetAll(); }
void PlayerAI_InitFrameConstants() {}
void PlayerAI_ControlGained() {}

// Walks the path once and gathers what planners ask of it. Points before the ball first enters the
// pitch count as usable, so a ball starting outside, as at a throw-in, is not discarded at once.
void PlayerAI_UpdatePathFacts()
{
    const int length = BallPath_GetLength();
    // Vertical speed below which the ball counts as having stopped bouncing, scaled with the frame
    // length.
    const float still = 0.0001f * FrameTiming_GetFrameScale();
    // With no bounce found, the first bounce reads as the last index; the last usable index starts
    // at 1.
    PathFacts f{0, length - 1, 1};
    // Higher than any real arc, so the ball does not count as settled by its apex until a first
    // apex has been seen.
    float apex = 1000.0f;
    bool entered = false, leftPitch = false, bounced = false;
    for (int i = 1; i < length; i++) {
        // The path came back after leaving the pitch: nothing after counts.
        if (leftPitch) break;
        const BallPathPoint *prev = BallPath_GetPoint(i - 1);
        const BallPathPoint *p = BallPath_GetPoint(i);
        const bool on = OnPitch(p->position);
        // Only a point off the pitch after one on it counts as leaving. The flag ends the loop at
        // the next step, so the leaving point itself still takes part in the height test.
        if (on) entered = true;
        else if (entered) leftPitch = true;
        if (p->position.y > 2.0f) f.risesAbove2 = 1;
        // Settled means that the last arc peaked at 2.8 or lower, or that the ball is low with
        // next to no vertical speed. From then on neither apex nor bounce is updated, so a rolling
        // ball reports no bounce.
        const bool settled = apex <= 2.8f || (p->position.y <= 2.8f && std::fabs(p->velocity.y) < still);
        if (!settled && (on || !entered)) {
            // Rising before and not rising now: the previous point was the top of the arc.
            if (prev->velocity.y > 0.0f && p->velocity.y <= 0.0f) apex = prev->position.y;
            if (!bounced && prev->velocity.y < 0.0f && p->velocity.y >= 0.0f) {
                bounced = true;
                // The point before the turn is the one nearest the ground. With vertical speeds of
                // -3 at index 10 and +2 at index 11 this stores 10.
                f.firstBounce = i - 1;
            }
        }
        if (on || !entered) f.lastUsable = i;
    }
    s.facts = f;
}

int PlayerAI_PathRisesAbove2() { return s.facts.risesAbove2; }
int PlayerAI_GetFirstBounceIndex() { return s.facts.firstBounce; }
int PlayerAI_GetLastUsableIndex() { return s.facts.lastUsable; }

namespace {

constexpr float kPi = 3.14159265f;
// Without a snapshot the run fit allows up to 5.5 m/s.
constexpr float kDefaultRunSpeedSq = 30.25f;
// Below 4.5 m/s a run does as well as a sprint.
constexpr float kMinSprintSpeedSq = 20.25f;
// Brain states whose men may start as soon as their animation allows it.
constexpr int32_t kEarlyStartStates = BRAIN_RECEIVER | BRAIN_LOOSE | BRAIN_LOOSE_ASSIST | BRAIN_LOOSE_KEEPER |
                                      BRAIN_CHASER | BRAIN_AFTER_TOUCH | BRAIN_SHORT_LIST | BRAIN_HUMAN_CHASER;

// Angle on the ground plane from the x axis towards z. Two points at the same place give 0, since
// atan2f(0, 0) is 0.
float Bearing(const Vector4 &from, const Vector4 &to) { return Angle_Wrap(atan2f(to.z - from.z, to.x - from.x)); }

// Does not test for a missing point, so callers keep the index inside the path.
const Vector4 &PathPosition(int index) { return BallPath_GetPoint(index)->position; }

// The leg of one animation at the man's rate.
PlayerAIMoveLeg MakeLeg(const PlayerAIRunMetrics *metrics, float rate)
{
    PlayerAIMoveLeg leg{};
    leg.distance = metrics->distance;
    // A faster pace plays the same stride in less time: 800 ms at a rate of 1.25 become 640 ms. A
    // rate of zero or less is ignored so that it cannot divide by zero.
    leg.time = rate > 0.0f ? metrics->time / rate : metrics->time;
    const float seconds = FrameTiming_GetSecondsPerMs() * leg.time;
    // Metres per second, from now on comparable with the path distances: 3.2 m in 640 ms give 5
    // m/s.
    leg.speed = seconds > 0.0f ? leg.distance / seconds : 0.0f;
    leg.speedSq = leg.speed * leg.speed;
    return leg;
}

// The leg the fit uses without a snapshot: the module's metrics, capped.
PlayerAIMoveLeg DefaultLeg(int sprint)
{
    PlayerAIMoveLeg leg = MakeLeg(PlayerAI_GetRunMetrics(sprint), 1.0f);
    // Only the speed is replaced; distance and time stay those of the animation. For this leg the
    // speed is therefore a limit and no longer distance divided by time.
    leg.speedSq = kDefaultRunSpeedSq;
    leg.speed = std::sqrt(kDefaultRunSpeedSq);
    return leg;
}

// The blend shared by the run and sprint fits: half-way between the leg's
// own time and the time the required speed gives.
void BlendScales(PlayerAIMoveScales *out, const PlayerAIMoveLeg &leg, float q, float closeDistance)
{
    // The incoming q is the square of the speed he needs. T must be positive, which both fits
    // check before calling.
    const float T = leg.time;
    const float need = std::sqrt(q);
    float blended = T;
    // A point already under his feet needs no speed: keep the leg's time
    // rather than divide by zero.
    if (need > 0.0f && leg.speed > 0.0f) blended = T + (T / (need / leg.speed) - T) * 0.5f;
    // Despite its name a ratio of durations: 675 over 600 gives 1.125, so values above 1 mean a
    // slower stride.
    float speed = blended / T;
    // A scale of exactly 1 reads as "no scale" downstream.
    if (speed == 1.0f) speed = 0.999f;
    const float l = leg.distance;
    // How far he moves relative to the animation's own distance. At 4 m/s the 675 ms cover 2.7 m,
    // and on a 3 m leg that gives 0.9. With a close distance, that distance is used directly: 0.6
    // m gives 0.2.
    const float second =
        closeDistance >= 0.0f ? closeDistance / l : (l + (blended * need * FrameTiming_GetSecondsPerMs() - l)) / l;
    out->set = 1;
    out->speed = speed;
    out->second = second;
}

// Where the man's approach toward the point ends and how long it takes: he
// runs straight at the point at the leg's speed and keeps the last leg (or
// the whole way when it is shorter) for the timed arrival. Fails when the
// run before it does not fit the time.
int FitApproach(const ManMotion *m, const PlayerAIMoveLeg &leg, const Vector4 &target, float limitMs,
                Vector4 *outArrival, float *outDuration)
{
    // A leg without distance or time comes from an animation that was not measured, and the
    // divisions below would fail on it.
    if (leg.distance <= 0.0f || leg.time <= 0.0f) return 0;
    const float dist = std::sqrt(ActionAnimData_DistanceSqXZ(&m->start, &target));
    const float run = dist > leg.distance ? dist - leg.distance : 0.0f;
    // With a 3 m leg of 600 ms and a target 10 m away, 7 m are run first, which takes 1400 ms. The
    // arrival point then lies 70 percent of the way along the line.
    const float duration = run * leg.time / leg.distance;
    if (duration > limitMs) return 0;
    Vector4 arrival = m->start;
    // Standing on the target already, there is no direction to move in; the arrival point stays
    // the start.
    if (dist > 0.0f) {
        arrival.x += (target.x - m->start.x) * run / dist;
        arrival.z += (target.z - m->start.z) * run / dist;
    }
    arrival.w = 1.0f;
    *outArrival = arrival;
    *outDuration = duration;
    return 1;
}

// One leg of the reach test (sprint or run).
int TryLeg(const ManMotion *m, int index, bool sprint, PlayerAIMoveScales *outScales, Vector4 *outArrival)
{
    // Tests in order of cost: could he cover the distance at all, does his current animation end
    // in time, does the run-up fit, and do the remaining metres fit the remaining time. Outputs
    // are written only after the last test, so a failure leaves the caller's earlier values alone.
    const PlayerAIMoveLeg &leg = sprint ? m->sprint : m->run;
    const Vector4 &point = PathPosition(index);
    const float T = FrameTiming_GetSecondsPerFrame() * index;
    const float reach = leg.speed * T;
    // A rough bound that still ignores the start delay and the contact time. It compares squares
    // to avoid a square root for hopeless points.
    if (ActionAnimData_DistanceSqXZ(&m->start, &point) > reach * reach) return 0;
    const float available = index * m->frameMs;
    // The ball arrives no later than the moment his current animation releases him.
    if (!(available > m->startDelay)) return 0;
    Vector4 arrival;
    float duration;
    if (!FitApproach(m, leg, point, available - m->startDelay, &arrival, &duration)) return 0;
    // Time left for the last leg. With 20 ms frames, index 60, no delay, a 3 m leg of 600 ms and a
    // point 5 m away, the run-up takes 400 ms and 800 ms remain.
    const float slack = available - (duration + m->startDelay);
    // The last leg has to contain the animation's lead-in up to ball contact, so less time than
    // that cannot work.
    if (!(slack > m->contactFrames * m->frameMs)) return 0;
    PlayerAIMoveScales scales{};
    // Squared distance left after the run-up, at most one leg long. In the same example, 3 m in
    // 800 ms ask for 3.75 m/s.
    const float s = ActionAnimData_DistanceSqXZ(&arrival, &point);
    if (sprint ? !PlayerAI_FitSprintScales(&scales, s, slack, m) : !PlayerAI_FitRunScales(&scales, s, slack, m))
        return 0;
    if (outScales) *outScales = scales;
    if (outArrival) *outArrival = arrival;
    return sprint ? PLAYERAI_REACH_SPRINT : PLAYERAI_REACH_RUN;
}

// Length (ms) of a move played once at rate 1.
float MoveTime(int move, float height)
{
    ActionChain chain;
    ActionChain_Clear(&chain);
    // An animation that cannot be added counts as taking no time.
    if (!ActionChain_AddAnimAtRate(&chain, move, 1.0f)) return 0.0f;
    ChainMeasure m{};
    ActionChain_Measure(&m, &chain, height);
    return m.totalTime;
}

// The first step of the path across the line (axis 0: x = value, axis 2:
// z = value) from index `from` up to `last`, stopping where the path leaves
// the pitch. Writes the crossing's index and its position within the step.
int CrossLine(int axis, float value, int from, int last, int *outIndex, float *outT)
{
    const int length = BallPath_GetLength();
    // Callers may pass a last index beyond the path; it is cut to the final point.
    if (last > length - 1) last = length - 1;
    // Starts at 1 at the earliest, because each step is looked at together with the point before
    // it.
    for (int i = from < 1 ? 1 : from; i <= last; i++) {
        const Vector4 &a = PathPosition(i - 1);
        const Vector4 &b = PathPosition(i);
        // A crossing after the ball has left the pitch is of no use, so the walk ends with failure
        // here.
        if (!Ball_IsPointOnPitch(&b)) return 0;
        const float va = axis == 0 ? a.x : a.z;
        const float vb = axis == 0 ? b.x : b.z;
        // The two ends lie on different sides, or the step ends exactly on the line. The second
        // part catches a ball that arrives on the line from above without passing it.
        const bool crosses = (va < value) != (vb < value) || vb == value;
        if (!crosses) continue;
        float t = 1.0f;
        // A step that does not move, or has no movement on this axis, would divide by zero; it
        // keeps 1, the step's end. From 2 to -1 across 0 the share is -2 / -3, about 0.67.
        if ((std::fabs(b.x - a.x) >= 0.00001f || std::fabs(b.z - a.z) >= 0.00001f) && vb != va)
            t = (value - va) / (vb - va);
        *outIndex = i;
        *outT = t;
        return 1;
    }
    return 0;
}

Vector4 Lerp(const Vector4 &a, const Vector4 &b, float t)
{
    return Vector4{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, 1.0f};
}

// Finds where the ball crosses the line through the man along one axis, and a second point before
// it on the path from which he can come in. The result may hold the first without the second;
// PlayerAI_PlanByCrossing needs both.
void FindCrossing(PathCrossing *c, const Vector4 &from, int axis)
{
    *c = PathCrossing{};
    c->index = PLAYERAI_NO_INDEX;
    c->approachIndex = PLAYERAI_NO_INDEX;
    const int length = BallPath_GetLength();
    int index;
    float t;
    if (!CrossLine(axis, axis == 0 ? from.x : from.z, 1, length - 1, &index, &t)) return;
    const Vector4 &a = PathPosition(index - 1);
    const Vector4 &b = PathPosition(index);
    c->found = 1;
    c->point = Lerp(a, b, t);
    c->step = Vector4{b.x - a.x, b.y - a.y, b.z - a.z, 0.0f};
    c->index = index;
    // The crossing lies between two points, so its time counts whole frames up to the earlier
    // point plus the share of the step: index 12 with a share of 0.25 is 11.25 frames.
    c->time = (index - 1 + t) * FrameTiming_GetFrameMs();
    // Step back by the approach distance against the ball and find where
    // the path crosses the parallel line there: the man comes in from it.
    const ChainMeasure *measure = PlayerAI_GetRunMeasure(1);
    c->lateral = measure->contactDisplacement.x >= 0.0f;
    // A ball moving only vertically has no direction on the ground; the point is then not moved
    // back.
    const float len = std::sqrt(c->step.x * c->step.x + c->step.z * c->step.z);
    Vector4 back = c->point;
    if (len > 0.0f) {
        back.x -= c->step.x / len * measure->contactDistance;
        back.z -= c->step.z / len * measure->contactDistance;
    }
    int aIndex;
    float aT;
    // Searched only up to the crossing's own index, since the man must come in from a part of the
    // path the ball passes earlier.
    if (!CrossLine(axis, axis == 0 ? back.x : back.z, 1, index, &aIndex, &aT)) return;
    c->approachFound = 1;
    c->approachIndex = aIndex;
    c->approachPoint = Lerp(PathPosition(aIndex - 1), PathPosition(aIndex), aT);
}

// Turns a reach result into a plan kind. The NOW variants lead to actions that cut into the
// current animation, so they are chosen only when the motion snapshot says he can start at once.
// An unknown or zero result gives no kind.
int KindForResult(int result, int canStartNow)
{
    switch (result) {
    case PLAYERAI_REACH_SPRINT: return canStartNow ? PLAYERAI_KIND_SPRINT_NOW : PLAYERAI_KIND_SPRINT;
    case PLAYERAI_REACH_RUN: return canStartNow ? PLAYERAI_KIND_RUN_NOW : PLAYERAI_KIND_RUN;
    case PLAYERAI_REACH_STANDING: return canStartNow ? PLAYERAI_KIND_WAIT_NOW : PLAYERAI_KIND_WAIT;
    default: return PLAYERAI_KIND_NONE;
    }
}

// The point reach test at one path index, stored as a direct reach of the
// path point with the run measure's contact frames; the test's result (0:
// not reachable, the record untouched).
int StoreDirectReach(Footballer *f, PlayerAIRecord *r, int index, ManMotion *m)
{
    const ChainMeasure *measure = PlayerAI_GetRunMeasure(0);
    // The run measure supplies contact time and frames even if the sprint later turns out to be
    // the way he gets there.
    PlayerAI_BuildMotion(m, f, measure);
    PlayerAIMoveScales scales{};
    Vector4 arrival{};
    const int result = PlayerAI_CanReachIndex(f, index, m, PLAYERAI_TRY_EITHER, &scales, &arrival);
    if (!result) return 0;
    r->reachIndex = index;
    r->timeToReach = m->frameMs * index;
    r->reachPoint = PathPosition(index);
    r->reachPoint.w = 1.0f;
    r->actionFrames = measure->contactFrames;
    r->moveScales = scales;
    r->reachable = 1;
    // Has to come after index and point are stored, because it reads both. The move target and the
    // plan kind are left to the caller.
    PlayerAI_SetReachHeadings(r, &arrival);
    return result;
}

// The receiver's point reach test: on success the record holds a direct
// reach of the path point.
int ReceiveAt(Footballer *f, PlayerAIRecord *r, int index)
{
    ManMotion m;
    const int result = StoreDirectReach(f, r, index, &m);
    if (!result) return 0;
    // PlayerAI_ReceiverThink moves towards the move target whatever the kind, so for a direct
    // reach it has to equal the reach point.
    r->moveTarget = r->reachPoint;
    r->approachFrames = 0;
    r->extraFrames = 0;
    r->crossingFlag = 1;
    // A receiver gets the cut-in kinds whether or not his current animation can be broken off,
    // unlike the plans that use KindForResult.
    r->planKind = result == PLAYERAI_REACH_SPRINT ? PLAYERAI_KIND_SPRINT_NOW
                 : result == PLAYERAI_REACH_RUN  ? PLAYERAI_KIND_RUN_NOW
                                                 : PLAYERAI_KIND_WAIT_NOW;
    return 1;
}

// The first step of the path (from the second point on, while it stays on
// the pitch) that the segment from the man to his target crosses.
int FindRunCrossing(Footballer *f)
{
    const Vector4 &a = *Footballer_GetPosition(f);
    const Vector4 *target = Footballer_GetTargetPosition(f);
    if (!target) return -1;
    const Vector4 &b = *target;
    const int length = BallPath_GetLength();
    // Starting at 2 leaves out the ball's very first step.
    for (int i = 2; i < length; i++) {
        const Vector4 &p = PathPosition(i - 1);
        const Vector4 &q = PathPosition(i);
        if (!Ball_IsPointOnPitch(&q)) return -1;
        const float rx = b.x - a.x, rz = b.z - a.z;
        const float sx = q.x - p.x, sz = q.z - p.z;
        // Zero when the two segments are parallel or one of them has no length; there is no single
        // crossing point then.
        const float den = rx * sz - rz * sx;
        if (den == 0.0f) continue;
        const float px = p.x - a.x, pz = p.z - a.z;
        const float u = (px * sz - pz * sx) / den; // along the man's segment
        const float v = (px * rz - pz * rx) / den; // along the path step
        if (u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f) return i;
    }
    return -1;
}

// The receiver's last resort: any point of the path he can reach. Failing also marks the record as
// unreachable, which makes PlayerAI_ReceiverThink drop his pending request.
int SearchForReceiver(Footballer *f, PlayerAIRecord *r)
{
    const int ok = PlayerAI_PlanBySearch(f, r, 16, 0);
    // The search fills only the reach point, while the receiver is steered by the move target.
    if (ok) r->moveTarget = r->reachPoint;
    r->noPlan = ok ? 0 : 1;
    if (!ok) r->planKind = PLAYERAI_KIND_UNREACHABLE;
    return ok;
}

} // namespace

// Takes a snapshot of where and when the man can start, so that many path points can be tested
// without asking again. The reference supplies only the contact time and frames; the stride legs
// come from the module metrics at his own pace.
void PlayerAI_BuildMotion(ManMotion *out, Footballer *f, const ChainMeasure *reference)
{
    ManMotion &m = *out;
    m = ManMotion{};
    m.man = f;
    m.frameMs = FrameTiming_GetFrameMs();
    if (reference) {
        m.contactTime = reference->contactTime;
        m.contactFrames = reference->contactFrames;
    }
    m.sprint = MakeLeg(PlayerAI_GetRunMetrics(1), Run_GetPaceFactor(f, 1, 0));
    m.run = MakeLeg(PlayerAI_GetRunMetrics(0), Run_GetPaceFactor(f, 0, 0));
    if (!f) return;
    m.body = Footballer_GetMan(f);
    m.anim = FootballerAnim_GetAnimId(f);
    m.airborne = m.anim >= 0 && (AnimProp_Flag9(m.anim) || AnimProp_Flag11(m.anim));
    m.flag3 = m.anim >= 0 && AnimProp_Flag3(m.anim);
    // Men going for the ball may start when their animation allows a break or is finishing. The
    // others must meet the stricter-looking flag 4 or fresh test, and without a body they can
    // start at once.
    if (Footballer_GetBrainState(f) & kEarlyStartStates)
        m.canStartNow = m.body && (AnimProp_CurrentFlag3(m.body) || AnimProp_IsCurrentFinishing(m.body));
    else
        m.canStartNow = !m.body || AnimProp_IsCurrentFlag4OrFresh(m.body);
    // Either he starts here and now, or he starts where his current animation will leave him,
    // turned as it leaves him, after the time it still needs. Place, heading and delay belong
    // together; mixing the two cases would put him in a spot he is not in yet.
    if (m.canStartNow || !m.body) {
        m.start = *Footballer_GetPosition(f);
        m.startHeading = Footballer_GetHeading(f);
        m.startDelay = 0.0f;
    } else {
        m.start = *Footballer_GetAnimEndPosition(f);
        m.startHeading = Footballer_GetEndHeading(f);
        m.startDelay = ManAnim_GetTimeLeft(m.body);
    }
    m.start.w = 1.0f;
}

// Finds the scales with which one run leg covers the distance in the given time. A needed speed
// above the leg's is refused except within a metre, where 0.8 m in 100 ms passes although it asks
// for 8 m/s. The non-zero return differs from the sprint's but is used as true or false here.
int PlayerAI_FitRunScales(PlayerAIMoveScales *out, float distanceSq, float timeMs, const ManMotion *motion)
{
    const PlayerAIMoveLeg leg = motion ? motion->run : DefaultLeg(0);
    const float seconds = FrameTiming_GetSecondsPerMs() * timeMs;
    if (!(seconds > 0.0f) || leg.time <= 0.0f || leg.distance <= 0.0f) return 0;
    const float q = distanceSq / (seconds * seconds);
    float close = -1.0f;
    // Compared as squares, so no root is needed for a point that fails.
    if (q > leg.speedSq) {
        // Within a metre he may be quicker than his run.
        if (!(distanceSq < 1.0f)) return 0;
        close = std::sqrt(distanceSq);
    }
    PlayerAIMoveScales scales{};
    BlendScales(&scales, leg, q, close);
    if (out) *out = scales;
    return 2;
}

// Like the run fit, but with a lower limit as well and no exception for short distances. Needing
// less than 4.5 m/s fails here on purpose, so that PlayerAI_CanReachIndex goes on to try the run.
int PlayerAI_FitSprintScales(PlayerAIMoveScales *out, float distanceSq, float timeMs, const ManMotion *motion)
{
    const PlayerAIMoveLeg leg = motion ? motion->sprint : DefaultLeg(1);
    const float seconds = FrameTiming_GetSecondsPerMs() * timeMs;
    if (!(seconds > 0.0f) || leg.time <= 0.0f || leg.distance <= 0.0f) return 0;
    const float q = distanceSq / (seconds * seconds);
    if (q > leg.speedSq || q < kMinSprintSpeedSq) return 0;
    PlayerAIMoveScales scales{};
    BlendScales(&scales, leg, q, -1.0f);
    if (out) *out = scales;
    return 1;
}

// Tries the sprint first and then the run, and returns which one fits. A man who may not sprint,
// or has no energy for it, is tested with the run alone. The outputs are written on success only.
int PlayerAI_CanReachIndex(Footballer *f, int index, const ManMotion *motion, int kind, PlayerAIMoveScales *outScales,
                           Vector4 *outArrival)
{
    if (!f || !motion || index < 0 || index >= BallPath_GetLength()) return 0;
    if (kind == PLAYERAI_TRY_EITHER || kind == PLAYERAI_TRY_SPRINT) {
        const bool maySprint = Selection_GetFlag9(f) &&
                               Condition_GetSprintEnergy(Footballer_GetTeam(f), Footballer_GetSlot(f)) > 0.0001f;
        if (maySprint) {
            const int r = TryLeg(motion, index, true, outScales, outArrival);
            if (r) return r;
        }
    }
    if (kind == PLAYERAI_TRY_EITHER || kind == PLAYERAI_TRY_RUN)
        return TryLeg(motion, index, false, outScales, outArrival);
    return 0;
}

// Finds an early path step he can reach: first in coarse strides, then by halving back. The result
// is the earliest one the halving hits; it relies on reachability changing once between the coarse
// points.
void PlayerAI_SearchPath(PathSearch *out, Footballer *f, const ManMotion *motion, int step, int firstIndex)
{
    PathSearch &s = *out;
    s = PathSearch{};
    s.index = PLAYERAI_NO_INDEX;
    // Until something is found the point is the man's own position, not the origin.
    if (f) s.point = *Footballer_GetPosition(f);
    if (!f || !motion || step < 1) return;
    const int n = BallPath_GetLength();
    // Looks at no more than 16 coarse steps and stops one step short of the end. With step 16, a
    // path of 200 points tries up to 176 and one of 300 points up to 224; with step 4 it ends at
    // 56.
    const int end = (n / step < 17 ? n : 16 * step) - step;
    const int lastUsable = PlayerAI_GetLastUsableIndex();
    for (int i = 0; i < end; i += step) {
        // Skips ahead in whole steps, so the first index tried is a multiple of the step at or
        // after firstIndex.
        if (i < firstIndex) continue;
        if (i > lastUsable) break;
        const int r = PlayerAI_CanReachIndex(f, i, motion, PLAYERAI_TRY_EITHER, &s.scales, &s.arrival);
        if (!r) continue;
        s.found = 1;
        s.result = r;
        s.index = i;
        break;
    }
    if (!s.found) return;
    if (s.index != BALLPATH_POINTS - 1) {
        // Halve back toward the earliest reachable index: a success moves
        // on toward earlier points, a failure turns back.
        const int kind = s.result == PLAYERAI_REACH_SPRINT ? PLAYERAI_TRY_SPRINT : PLAYERAI_TRY_RUN;
        // A hit at 48 with step 16 probes 40 next. If that works the new best is 40; 36 fails,
        // then 38 is tried, and after that 37 or 39. A probe is kept only when it succeeds, so the
        // stored index stays a tested one.
        int probe = s.index, dir = -1;
        for (int h = step / 2; h > 0; h /= 2) {
            probe += dir * h;
            // Fresh locals for each probe keep the scales and arrival of the last success from
            // being mixed with a failed try.
            PlayerAIMoveScales scales{};
            Vector4 arrival{};
            const int r = probe >= 0 && probe >= firstIndex
                              ? PlayerAI_CanReachIndex(f, probe, motion, kind, &scales, &arrival)
                              : 0;
            if (r) {
                s.index = probe;
                s.result = r;
                s.scales = scales;
                s.arrival = arrival;
                dir = -1;
            } else {
                dir = 1;
            }
        }
    }
    s.point = PathPosition(s.index);
    s.point.w = 1.0f;
}

// Runs the search and stores its result as a plan. The move target is not set here, so callers
// that steer by it copy the reach point themselves. On failure the record stays as it was.
int PlayerAI_PlanBySearch(Footballer *f, PlayerAIRecord *r, int step, int firstIndex)
{
    if (!f || !r) return 0;
    ManMotion m;
    const ChainMeasure *measure = PlayerAI_GetRunMeasure(0);
    PlayerAI_BuildMotion(&m, f, measure);
    // Claimed before the search, so even a search that finds nothing uses up the frame's planning
    // turn.
    PlayerAI_ClaimPlanner(f);
    PathSearch s;
    PlayerAI_SearchPath(&s, f, &m, step, firstIndex);
    if (!s.found) return 0;
    r->reachIndex = s.index;
    r->timeToReach = m.frameMs * s.index;
    r->reachPoint = s.point;
    r->actionFrames = measure->contactFrames;
    r->heightClass = PLAYERAI_PLAIN_CLASS;
    r->moveScales = s.scales;
    r->reachable = 1;
    PlayerAI_SetReachHeadings(r, &s.arrival);
    r->planKind = KindForResult(s.result, m.canStartNow);
    return 1;
}

// Entry 0 is the crossing of his z line and entry 1 that of his x line. The choice made by
// PlayerAI_ChooseCrossing runs the other way round, so keep the order in step with its callers.
void PlayerAI_FindCrossings(Footballer *f, PathCrossing out[2])
{
    out[0] = PathCrossing{};
    out[1] = PathCrossing{};
    if (!f) return;
    const Vector4 from = *Footballer_GetPosition(f);
    FindCrossing(&out[0], from, 2);
    FindCrossing(&out[1], from, 0);
}

namespace {

// The ball's first step points along z (compass sector 0 or 8 of 4), or it
// does not move.
bool PathStartsAlongZ()
{
    // Needs a path of at least two points.
    const Vector4 &a = PathPosition(0);
    const Vector4 &b = PathPosition(1);
    Vector4 first{b.x - a.x, 0.0f, b.z - a.z, 0.0f};
    if (first.x == 0.0f && first.z == 0.0f) return true;
    const int sector = Angle_VectorToSector(&first, 4);
    return sector == 0 || sector == 8;
}

} // namespace

// Returns 1 to use entry 0, 0 to use entry 1 and -1 for neither. The callers turn the value into
// the entry with "choice == 1 ? 0 : 1" and pass the same value on as the crossing flag, so it has
// two jobs.
int PlayerAI_ChooseCrossing(const PathCrossing c[2])
{
    const bool alongZ = PathStartsAlongZ();
    // Entry 0 needs its approach point as well; if that is missing, entry 1 is considered instead.
    if (alongZ && c[0].found && c[0].approachFound) return 1;
    if (c[1].found) return 0;
    return -1;
}

// Checks whether he can reach a point in the given frames with long turning steps, the last of
// which may be a run stride. It only estimates; nothing is written.
int PlayerAI_CanTurnAndRun(const ManMotion *m, float heading, const Vector4 *point, int frames)
{
    if (!m || !point) return 0;
    const float D = std::sqrt(ActionAnimData_DistanceSqXZ(&m->start, point));
    // Bearing to the point as seen from the heading he starts with, which picks the long step for
    // that direction.
    const float rel = Angle_Wrap(Bearing(m->start, *point) - heading);
    const int index = Angle_ToSector(rel, 8) / 2;
    const int turnMove = Run_GetLongStep(index);
    const float turnStride = Run_GetLongStepReach(index);
    const float height = m->body ? Man_GetHeight(m->body) : 1.8f;
    const float turnTime = MoveTime(turnMove, height);
    const float runStride = m->run.distance, runTime = m->run.time;
    float needed = 0.0f, rest = D;
    int L = 0;
    // Whole steps needed. With 10 m and a reach of 2 m per step that is 5: four turning steps of
    // 500 ms, then the last 2 m as one 600 ms run stride, together 2600 ms plus the start delay.
    if (turnStride > 0.0f) L = (int)std::ceil(D / turnStride);
    else if (D > 0.0f) return 0;
    if (L >= 2) {
        needed = (L - 1) * turnTime;
        rest = D - (L - 1) * turnStride;
    }
    // What is left fits one run stride, or takes one more turning step. With fewer than two steps
    // the rest is the whole distance.
    needed += rest <= runStride ? runTime : turnTime;
    needed += m->startDelay;
    return m->frameMs * frames >= needed;
}

// Plans to go to the approach point first and then meet the ball at the crossing. The checks come
// before the first write, so a refused crossing leaves the record untouched and the caller can try
// another plan.
int PlayerAI_PlanByCrossing(Footballer *f, PlayerAIRecord *r, const PathCrossing *c, int crossingFlag)
{
    if (!f || !r || !c || !c->found || !c->approachFound) return 0;
    // With the flag set he faces from the approach point to the crossing, without it the opposite
    // way.
    const float heading =
        crossingFlag ? Bearing(c->approachPoint, c->point) : Bearing(c->point, c->approachPoint);
    ManMotion m;
    const ChainMeasure *measure = PlayerAI_GetRunMeasure(1);
    PlayerAI_BuildMotion(&m, f, measure);
    // He must be at the approach point early enough to play the animation up to its contact.
    const int frames = c->index - measure->contactFrames;
    if (!PlayerAI_CanTurnAndRun(&m, m.startHeading, &c->approachPoint, frames)) return 0;
    r->reachPoint = c->point;
    r->reachIndex = c->index;
    r->timeToReach = c->time;
    // The two targets differ here: he moves to the approach point, while the ball is met at the
    // reach point. IsMoveToTargetKind tells the rest of the code to steer by this one.
    r->moveTarget = c->approachPoint;
    r->approachFrames = c->approachIndex;
    r->extraFrames = frames;
    r->crossingFlag = crossingFlag;
    r->planKind = PLAYERAI_KIND_TURN_STEP_NOW;
    r->heightClass = PLAYERAI_PLAIN_CLASS;
    r->headingValid = 1;
    r->heading = heading;
    r->reachable = 1;
    PlayerAI_SetReachHeadings(r, &c->approachPoint);
    return 1;
}

// Stores the ball's velocity and headings at the reach point. Index and point must already be in
// the record, since both are read here.
void PlayerAI_SetReachHeadings(PlayerAIRecord *r, const Vector4 *from)
{
    if (!r) return;
    const Vector4 &v = BallPath_GetPoint(r->reachIndex)->velocity;
    r->ballVelocity = v;
    // Half a turn is added, so this is the direction the ball comes from: a ball moving along plus
    // x gives a heading along minus x. A ball without motion on the ground gets 0.
    r->ballHeading = (v.x == 0.0f && v.z == 0.0f) ? 0.0f : Angle_Wrap(atan2f(v.z, v.x) + kPi);
    if (from) r->approachHeading = Bearing(*from, r->reachPoint);
}

// Chooses how a receiver meets the ball, from the most to the least specific way. For a primary
// pass that is the point where the ball crosses his run, then a search. Otherwise a crossing plan,
// a direct meeting on his line, then a search. The search alone depends on PlayerAI_MayPlan.
int PlayerAI_PlanReceive(PlayerAIRecord *r, Footballer *f)
{
    if (!r || !f) return 0;
    const int kick = BallContact_GetLastKickType();
    int ok = 0;
    if (kick == KICKKIND_PRIMARY_PASS) {
        const int index = FindRunCrossing(f);
        if (index >= 0) ok = ReceiveAt(f, r, index);
        if (!ok) {
            // Returns the search result directly; SearchForReceiver has already marked a failure
            // in the record.
            if (PlayerAI_MayPlan(f)) return SearchForReceiver(f, r);
            r->planKind = PLAYERAI_KIND_UNREACHABLE;
            return 0;
        }
    } else {
        PathCrossing c[2];
        PlayerAI_FindCrossings(f, c);
        const int choice = PlayerAI_ChooseCrossing(c);
        // An approach that does not fit in time falls through to the direct meeting below.
        if (choice >= 0) ok = PlayerAI_PlanByCrossing(f, r, &c[choice == 1 ? 0 : 1], choice);
        // Failing that he meets the ball where it crosses his line. A ball
        // running along x crosses his z line only where it drifts across it,
        // which may be far beyond him: then the line across its way is his x
        // line, and the z line only when the x one is never crossed.
        if (!ok) {
            const PathCrossing *line = (!PathStartsAlongZ() && c[1].found) ? &c[1] : &c[0];
            if (line->found) ok = ReceiveAt(f, r, line->index);
        }
        if (!ok && PlayerAI_MayPlan(f)) ok = SearchForReceiver(f, r);
        if (!ok) {
            r->planKind = PLAYERAI_KIND_UNREACHABLE;
            return 0;
        }
    }
    // For these two kick types a meeting point more than 6 m away (36 squared) gets the
    // unreachable kind. Only the kind changes; the rest of the plan stays stored.
    if ((kick == 1 || kick == 5) && ActionAnimData_DistanceSqXZ(Footballer_GetPosition(f), &r->reachPoint) > 36.0f)
        r->planKind = PLAYERAI_KIND_UNREACHABLE;
    return 1;
}

namespace {

// The approach animations by band (the move-to-target table of the classes).
constexpr int kApproachAnims[5] = {584, 602, 600, 590, 586};
// The ball lies this far off his heading: he meets it facing it.
constexpr float kFacingAngle = 1.169371f;

// An approach as a crossing for the crossing plan.
PathCrossing CrossingOf(const PlayerAIApproach &a)
{
    // The step vector stays zero, which is fine because PlayerAI_PlanByCrossing does not read it.
    PathCrossing c{};
    c.found = a.found;
    c.point = a.entryPosition;
    c.index = a.entryIndex;
    c.time = a.entryTime;
    c.approachFound = a.found;
    c.approachPoint = a.approachPoint;
    c.approachIndex = a.startIndex;
    c.lateral = a.lateral;
    return c;
}

// Plans one approach by kind (the search plan at its index).
int PlanApproachBy(Footballer *f, PlayerAIRecord *r, const PlayerAIApproach &a, int kind)
{
    if (!a.found) return 0;
    switch (kind) {
    case PLAYERAI_PLAN_BY_APPROACH: return PlayerAI_PlanByApproach(f, r, &a);
    case PLAYERAI_PLAN_BY_CROSSING: {
        const PathCrossing c = CrossingOf(a);
        return PlayerAI_PlanByCrossing(f, r, &c, a.crossingFlag);
    }
    // Uses only the entry's path index and makes its own plan for that one step; the approach
    // point plays no part.
    case PLAYERAI_PLAN_BY_SEARCH: return PlayerAI_PlanBySearchAt(f, r, a.entryIndex);
    default: return 0;
    }
}

// The window's candidate entry: its contact-value entry when it has one.
const ContactEntry &Candidate(const ContactWindows *w, int i)
{
    return w->hasContact[i] ? w->windows[i][CONTACT_WINDOW_CONTACT] : w->windows[i][CONTACT_WINDOW_ENTRY];
}

bool HasLowWindow(const ContactWindows *w)
{
    // Band 0 is the lowest one. The paired and first-touch plans give up early when the ball never
    // comes into it.
    for (int i = 0; i < w->count; i++)
        if (w->windows[i][CONTACT_WINDOW_ENTRY].band == 0) return true;
    return false;
}

// A range the record closes (the last one stays open unless the ball ends
// low).
bool HasClosedRange(const ContactWindows *w, int range)
{
    if (range < 0 || range >= w->boundaryCount) return false;
    return range < w->boundaryCount - 1 || w->endsLow;
}

bool HasRange(const ContactWindows *w, int range) { return range >= 0 && range < w->boundaryCount; }

void Stamp(PlayerAIRecord *r) { r->planStamp = PlayerAI_GetFrameCounter(); }

} // namespace

// Works out where the man has to be so that the meeting animation for this height band touches the
// ball at the entry. The result keeps found at 0 when man, entry or animation is missing, and
// PlanApproachBy tests that.
void PlayerAI_BuildApproach(PlayerAIApproach *out, Footballer *f, const ContactEntry *entry)
{
    PlayerAIApproach &a = *out;
    a = PlayerAIApproach{};
    if (!f || !entry) return;
    // Keeps the band inside the five-entry table.
    const int band = entry->band < 0 ? 0 : entry->band > 4 ? 4 : entry->band;
    const Vector4 &v = BallPath_GetPoint(entry->step)->velocity;
    const float ballHeading = Angle_Wrap(atan2f(v.z, v.x));
    ActionChain chain;
    ActionChain_Clear(&chain);
    if (!ActionChain_AddAnimAtRate(&chain, kApproachAnims[band], 1.0f)) return;
    const Man *body = Footballer_GetMan(f);
    const float height = body ? Man_GetHeight(body) : 1.8f;
    ChainMeasure m{};
    ActionChain_Measure(&m, &chain, height);
    Vector4 offset{};
    // Turns the animation's contact offset into world axes along the ball's travel.
    ActionChain_ToWorld(&offset, &m.contactDisplacement, ballHeading);
    a.found = 1;
    a.entryTime = entry->timeMs;
    a.entryIndex = entry->step;
    a.entryPosition = entry->position;
    a.entryPosition.w = 1.0f;
    // Placing him back by that offset makes the contact land on the entry. If the contact lies 2 m
    // ahead and the ball travels along plus x to x = 10, he has to start from x = 8.
    a.approachPoint = Vector4{entry->position.x - offset.x, 0.0f, entry->position.z - offset.z, 1.0f};
    // Becomes negative when the ball arrives sooner than the animation can make contact.
    // PlayerAI_PlanByApproach refuses that case through its frame count.
    a.startIndex = entry->step - m.contactFrames;
    a.startTime = FrameTiming_GetFrameMs() * a.startIndex;
    a.lateral = m.contactDisplacement.x >= 0.0f;
    a.crossingFlag = 1;
}

// A stricter version of the crossing plan for an approach point: the run-up must fit, and so must
// a whole number of strides. Nothing is written to the record before both have passed.
int PlayerAI_PlanByApproach(Footballer *f, PlayerAIRecord *r, const PlayerAIApproach *a)
{
    if (!f || !r || !a || !a->found) return 0;
    ManMotion m;
    const ChainMeasure *measure = PlayerAI_GetRunMeasure(1);
    PlayerAI_BuildMotion(&m, f, measure);
    const int frames = a->startIndex - measure->contactFrames;
    // No frames left before the approach would have to begin.
    if (frames <= 0) return 0;
    Vector4 arrival;
    float duration;
    if (!FitApproach(&m, m.run, a->approachPoint, frames * m.frameMs, &arrival, &duration)) return 0;
    // Whole strides of his run to the approach point, after his current
    // animation.
    const float dist = std::sqrt(ActionAnimData_DistanceSqXZ(&m.start, &a->approachPoint));
    // He cannot stop inside a stride, so part of one counts in full: 7 m with a 3 m stride are 3
    // strides, which at 600 ms each and 20 ms frames make 90 frames.
    const float strides = m.run.distance > 0.0f ? std::ceil(dist / m.run.distance) : 0.0f;
    const float neededMs = strides * m.run.time + m.startDelay;
    const int needed = (int)std::ceil(neededMs / m.frameMs);
    // Strictly less, so one frame at least remains as reserve.
    if (!(needed < frames)) return 0;
    const float heading =
        a->crossingFlag ? Bearing(a->approachPoint, a->entryPosition) : Bearing(a->entryPosition, a->approachPoint);
    r->reachPoint = a->entryPosition;
    r->reachIndex = a->entryIndex;
    r->timeToReach = a->entryTime;
    r->moveTarget = a->approachPoint;
    r->approachFrames = needed;
    r->extraFrames = frames;
    r->crossingFlag = a->crossingFlag;
    r->planKind = PLAYERAI_KIND_APPROACH_NOW;
    r->heightClass = PLAYERAI_PLAIN_CLASS;
    r->headingValid = 1;
    r->heading = heading;
    r->reachable = 1;
    PlayerAI_SetReachHeadings(r, &a->approachPoint);
    return 1;
}

// Tests one given path index, with no search around it. The claim is taken even if that index
// turns out to be out of reach.
int PlayerAI_PlanBySearchAt(Footballer *f, PlayerAIRecord *r, int index)
{
    if (!f || !r) return 0;
    PlayerAI_ClaimPlanner(f);
    ManMotion m;
    const int result = StoreDirectReach(f, r, index, &m);
    if (!result) return 0;
    r->heightClass = PLAYERAI_PLAIN_CLASS;
    r->planKind = KindForResult(result, m.canStartNow);
    return 1;
}

// Goes through one range of contact windows and plans the first candidate that works, by a fixed
// order of height band and ball direction. Returns 0 with the record unchanged when none does.
int PlayerAI_PlanFromCandidates(int w, Footballer *f, const ContactWindows *windows, PlayerAIRecord *r, int kind,
                                int order)
{
    if (!f || !windows || !r || !HasRange(windows, w)) return 0;
    struct Pair {
        int band, direction;
    };
    static const Pair kOrderA[4] = {{1, CONTACT_FALLING}, {0, CONTACT_FALLING}, {3, CONTACT_FALLING}, {1, CONTACT_RISING}};
    static const Pair kOrderB[4] = {{3, CONTACT_FALLING}, {0, CONTACT_FALLING}, {1, CONTACT_FALLING}, {1, CONTACT_RISING}};
    static const Pair kOrderC[4] = {{0, CONTACT_FALLING}, {1, CONTACT_FALLING}, {1, CONTACT_RISING}, {3, CONTACT_FALLING}};
    // Order 1 uses a different list for the first two ranges than for the later ones; any other
    // order value uses the first list throughout.
    const Pair *pairs = order != 1 ? kOrderA : w < 2 ? kOrderB : kOrderC;
    // Each boundary is the index of the last window in its range. With boundaries 2 and 5, range 1
    // covers windows 3 to 5.
    const int first = w > 0 ? windows->boundaries[w - 1] + 1 : 0;
    const int last = windows->boundaries[w];
    // The preference is the outer loop, so a preferred band later in the range beats a less
    // preferred one that comes earlier.
    for (int p = 0; p < 4; p++) {
        for (int i = first; i <= last && i < windows->count; i++) {
            const ContactEntry &e = Candidate(windows, i);
            if (e.band != pairs[p].band || e.direction != pairs[p].direction) continue;
            PlayerAIApproach a;
            PlayerAI_BuildApproach(&a, f, &e);
            if (!PlanApproachBy(f, r, a, kind)) continue;
            // Set after planning, because the plan functions store the plain class and would
            // overwrite it.
            r->heightClass = e.band;
            return 1;
        }
    }
    return 0;
}

// Goes through the ranges in time order. A closed range of the first record is tried with an
// approach or crossing plan; where that record offers no entry, the second record is tried with a
// direct reach. The first range that yields a plan ends the search.
int PlayerAI_PlanPaired(Footballer *f, PlayerAIRecord *r, const ContactWindows *first, const ContactWindows *second)
{
    if (!f || !r || !first || !second || !HasLowWindow(first)) return 0;
    const Vector4 &pos = *Footballer_GetPosition(f);
    const Vector4 &ball = PathPosition(0);
    const float off = Angle_Wrap(Bearing(pos, ball) - Footballer_GetHeading(f));
    // The ball is more than about 67 degrees off his heading. He then uses the approach plan,
    // otherwise the crossing plan.
    const bool facing = std::fabs(off) > kFacingAngle;
    const int ranges = first->boundaryCount > second->boundaryCount ? first->boundaryCount : second->boundaryCount;
    for (int w = 0; w < ranges; w++) {
        ContactEntry e;
        if (HasClosedRange(first, w) && ContactWindows_Nearest(&e, first, w, f)) {
            PlayerAIApproach a;
            PlayerAI_BuildApproach(&a, f, &e);
            // Plans into a copy, so an attempt that fails cannot leave traces in the real record.
            PlayerAIRecord plan = *r;
            const int kind = facing ? PLAYERAI_PLAN_BY_APPROACH : PLAYERAI_PLAN_BY_CROSSING;
            if (PlanApproachBy(f, &plan, a, kind)) {
                // Having one workable plan, he looks for a better contact height in the same
                // range. It too is tried on a copy, and the first plan stands if nothing is found.
                PlayerAIRecord better = plan;
                *r = PlayerAI_PlanFromCandidates(w, f, first, &better, kind, 0) ? better : plan;
                return 1;
            }
        } else if (HasRange(second, w) && ContactWindows_Nearest(&e, second, w, f)) {
            if (PlayerAI_PlanBySearchAt(f, r, e.step)) return 1;
        }
    }
    return 0;
}

// Plans a chase in one of two ways. The first attempt of an episode uses the paired plan when the
// ball comes low late enough; the next call compares a crossing plan with a search. Since that
// second way clears the episode mark, the two can take turns as long as nothing is found.
int PlayerAI_PlanChase(Footballer *f, PlayerAIRecord *r)
{
    if (!f || !r) return 0;
    // Static to keep two large records off the stack. They are shared by all men and refilled on
    // each call, so nothing in them may be relied on afterwards.
    static ContactWindows first, second;
    if (ContactWindows_Build(&first, f, 1) < 0 || ContactWindows_Build(&second, f, 0) < 0) return 0;
    const int lowEnd = ContactWindows_LastLowEnd(&first);
    if (lowEnd > 1 && !r->plannedThisEpisode) {
        const int ok = PlayerAI_PlanPaired(f, r, &first, &second);
        PlayerAI_ClaimPlanner(f);
        Stamp(r);
        // Set even when the plan failed, so the next call takes the other way instead of repeating
        // this one.
        r->plannedThisEpisode = 1;
        return ok;
    }
    // The crossing plan within 50 frames of the low end, and the search
    // from the ground-level end of the second record; the earlier wins.
    PlayerAIRecord byCrossing = *r, bySearch = *r;
    int crossed = 0, searched = 0;
    if (lowEnd != -1) {
        PathCrossing c[2];
        PlayerAI_FindCrossings(f, c);
        const int choice = PlayerAI_ChooseCrossing(c);
        int scale = (int)FrameTiming_GetFrameScale();
        if (scale < 1) scale = 1;
        // The limit of 50 is scaled to path steps: a frame scale of 2 leaves 25. The scale is held
        // at 1 or more so that the division works.
        const int limit = 50 / scale;
        if (choice >= 0) {
            const PathCrossing &pick = c[choice == 1 ? 0 : 1];
            if (pick.index >= lowEnd && pick.index <= limit)
                crossed = PlayerAI_PlanByCrossing(f, &byCrossing, &pick, choice);
        }
    }
    // The search starts where the ball came down into the ground band (the
    // last window's entry), not at its exit: the exit of a window that runs
    // to rest is the path's last step, which the coarse search never
    // reaches, so a ball at rest or rolling was never chased.
    int searchFrom = ContactWindows_LastLowEnd(&second);
    if (searchFrom != -1) searchFrom = second.windows[second.count - 1][CONTACT_WINDOW_ENTRY].step;
    if (searchFrom != -1 && searchFrom < BallPath_GetLength()) searched = PlayerAI_PlanBySearch(f, &bySearch, 16, searchFrom);
    Stamp(r);
    int ok = 0;
    if (crossed && searched) {
        // On equal indices the search plan wins.
        if (byCrossing.reachIndex < bySearch.reachIndex) {
            *r = byCrossing;
            // The crossing plan set a turning step; for a chase it is replaced by a plain step
            // that cuts in.
            r->planKind = PLAYERAI_KIND_STEP_NOW;
        } else {
            *r = bySearch;
        }
        ok = 1;
    } else if (searched) {
        *r = bySearch;
        ok = 1;
    } else if (crossed && byCrossing.reachIndex < 256) {
        *r = byCrossing;
        r->planKind = PLAYERAI_KIND_STEP_NOW;
        ok = 1;
    }
    r->planStamp = PlayerAI_GetFrameCounter();
    r->plannedThisEpisode = 0;
    return ok;
}

// Plans to meet the ball at a given step, trying a crossing, then an approach, then a direct reach
// of the second record's entry. Callers test only for NONE: a direct reach also reports itself as
// planned by approach.
int PlayerAI_PlanFirstTouch(Footballer *f, PlayerAIRecord *r, int step)
{
    if (!f || !r) return PLAYERAI_FIRST_TOUCH_NONE;
    static ContactWindows first, second;
    ContactWindows_Build(&first, f, 1);
    ContactWindows_Build(&second, f, 0);
    if (!HasLowWindow(&first)) return PLAYERAI_FIRST_TOUCH_NONE;
    ContactEntry e;
    ContactWindows_AtStep(&e, &first, step);
    PlayerAIApproach a;
    PlayerAI_BuildApproach(&a, f, &e);
    if (PlanApproachBy(f, r, a, PLAYERAI_PLAN_BY_CROSSING)) return PLAYERAI_PLAN_BY_CROSSING;
    if (PlanApproachBy(f, r, a, PLAYERAI_PLAN_BY_APPROACH)) return PLAYERAI_PLAN_BY_APPROACH;
    ContactWindows_AtStep(&e, &second, step);
    if (PlayerAI_PlanBySearchAt(f, r, e.step)) return PLAYERAI_PLAN_BY_APPROACH;
    return PLAYERAI_FIRST_TOUCH_NONE;
}

namespace {

constexpr float kRadToDeg = 57.295779513f;

// Tells the two families of kinds apart: those that walk to the move target first, and those that
// run straight at the reach point. Race, move, chain fit and animation choice all depend on it. It
// uses ranges, so the numeric order of the kinds matters.
bool IsMoveToTargetKind(int kind)
{
    return (kind >= PLAYERAI_KIND_FACE && kind <= PLAYERAI_KIND_TURN_STEP_NOW) || kind == PLAYERAI_KIND_APPROACH ||
           kind == PLAYERAI_KIND_APPROACH_NOW;
}

bool IsHuman(const Footballer *f) { return ActiveMan_IsHumanControlled(Footballer_GetTeam(f), Footballer_GetSlot(f)); }

bool OtherTeamHasBall(int team) { return Possession_HasTeamPossession() && Possession_GetTeam() == 1 - team; }

const BallState *Ball() { return MatchEntities_GetBall(); }

bool BallIsHigh()
{
    const BallState *ball = Ball();
    return ball && Ball_IsAbove(ball, g_tweak.heightOfFuturePoint);
}


void SetTarget(Footballer *f, const Vector4 *target)
{
    const Vector4 t = {target->x, target->y, target->z, 1.0f};
    Footballer_SetTargetPosition(f, &t);
}

// Scales that are not marked as set leave whatever the man already has; they do not reset him to
// 1. The approach move in PlayerAI_ExecuteMove resets them itself for that reason.
void ApplyScales(Footballer *f, const PlayerAIMoveScales *scales)
{
    if (!scales || !scales->set) return;
    Footballer_SetMoveSpeedScale(f, scales->speed);
    Footballer_SetMoveScale2(f, scales->second);
}

// Flat and not normalised: its length is the distance to the target.
Vector4 DirectionTo(const Footballer *f, const Vector4 *target)
{
    const Vector4 *p = Footballer_GetPosition(f);
    return Vector4{target->x - p->x, 0.0f, target->z - p->z, 1.0f};
}

// Step 2 of the move: true when the man is left to his player (only his
// target and heading are set).
bool LeftToPlayer(Footballer *f, int kind, const Vector4 *target, float heading)
{
    // Weighs the assisted move against what the player's stick says. The assist must apply to the
    // team at this ball distance, with no assist flag raised, and neither after-touch men nor the
    // step and face kinds are left to the player.
    const int team = Footballer_GetTeam(f);
    if (!PlayerAI_UseLooseBallAssist(f, team) || PlayerAI_GetAssistFlags(f) != 0) return false;
    if (Footballer_GetBrainState(f) == BRAIN_AFTER_TOUCH ||
        (kind >= PLAYERAI_KIND_FACE && kind <= PLAYERAI_KIND_TURN_STEP_NOW))
        return false;
    // Largest angle between stick and ball at which he is still moved for the player. It differs
    // with which team has the ball.
    float angle = OtherTeamHasBall(team) ? g_tweak.autoHomeAssistAngle : g_tweak.looseBallAssistAngle;
    const bool human = IsHuman(f);
    bool leave = false;
    if (g_tweak.looseBallAirAssist && human && BallIsHigh()) {
        leave = true;
    } else {
        const PlayerAIRecord *r = PlayerAI_GetRecord(f);
        const Vector4 *p = Footballer_GetPosition(f);
        if (r && r->reachable) {
            const float dx = r->reachPoint.x - p->x, dz = r->reachPoint.z - p->z;
            const float d = std::sqrt(dx * dx + dz * dz);
            // The nearer the meeting point, the more the stick may differ: at 5.5 m a stick 120
            // degrees away from the ball leaves him to the player, at 4.5 m the limit is 180 and
            // he is still helped.
            if (d < 4.0f) angle = 270.0f;
            else if (d < 5.0f) angle = 180.0f;
            else if (d < 6.0f) angle = 90.0f;
        }
        const BallState *ball = Ball();
        float ballDistance = 0.0f;
        if (ball) {
            const float bx = ball->position.x - p->x, bz = ball->position.z - p->z;
            ballDistance = std::sqrt(bx * bx + bz * bz);
        }
        // Within 3 m of the ball the stick is not asked at all and the assisted move goes on.
        if (human && ballDistance > 3.0f) {
            Vector4 stick;
            if (!Selection_GetTargetPoint(f, &stick)) {
                leave = true;
            } else {
                const BallPathPoint *start = BallPath_GetPoint(0);
                const Vector4 way = start ? Vector4{start->position.x - p->x, 0.0f, start->position.z - p->z, 0.0f}
                                          : Vector4{0.0f, 0.0f, 0.0f, 0.0f};
                const float off = Angle_Wrap(std::atan2(way.z, way.x) - std::atan2(stick.z, stick.x));
                leave = std::fabs(off) * kRadToDeg > angle;
            }
        }
    }
    if (!leave) return false;
    // He gets target and heading but no move request, so what the plan wants is known while the
    // player does the steering.
    SetTarget(f, target);
    Footballer_SetTargetHeading(f, heading);
    return true;
}

// These options are reported to the keeper's shot watch when the play is committed.
bool RemembersShot(int option)
{
    return option == PLAYOPTION_SHOT || option == PLAYOPTION_AIMED_SHOT || option == PLAYOPTION_FALLBACK_SHOT;
}

int AimedShot(ActionPlan *plan, BallState *ball, Footballer *f, float power, int mode)
{
    ShotAimTarget aim;
    ShotAim_ComputeTarget(f, &aim, 16);
    const int attribute = Attributes_Get(Footballer_GetId(f), 7, 1);
    return ShotAim_AimShot(plan, ball, f, attribute, power, 0, 0.0f, &aim, mode);
}

} // namespace

// Collects reasons for moving a man of a human team without asking the stick; any bit stops
// LeftToPlayer from handing him over. Own possession gives 0x10, and a receiver then has 0x11. The
// cases exclude each other, so 0x4 and 0x8 do not appear together.
int PlayerAI_GetAssistFlags(const Footballer *f)
{
    if (!f) return 0;
    const int team = Footballer_GetTeam(f);
    if (PadSlot_CountTeamPads(team) <= 0) return 0;
    const int throwIn = SetPieceState_GetRestartType() == RESTART_THROW_IN;
    int flags = 0;
    if (Possession_HasTeamPossession() && Possession_GetTeam() == team) {
        flags |= 0x10;
        if (Footballer_GetBrainState(f) == BRAIN_RECEIVER) flags |= 0x1;
    } else if (throwIn && Selection_GetSetPieceFlag(f)) {
        flags |= 0x4;
    } else {
        const BallState *ball = Ball();
        const bool teamSetPiece = throwIn && Selection_GetTeamSetPieceFlag(MatchEntities_TeamToSide(team));
        // A high loose ball: no bounce since the kick, nobody holding it, no team in possession,
        // and no throw-in that belongs to this team.
        if (ball && !teamSetPiece && !Ball_HasBouncedSinceKick(ball) && !Possession_HasHolder() &&
            Possession_IsNoTeamInPossession() && BallIsHigh())
            flags |= 0x8;
    }
    return flags;
}

// Turns a plan kind into action requests and returns the action code, or 0 if nothing was
// requested. That includes the case where the player keeps control. Target and scales are set
// before the request goes out.
int PlayerAI_ExecuteMove(Footballer *f, int kind, const Vector4 *target, float heading,
                         const PlayerAIMoveScales *scales, int /*extraFrames*/)
{
    if (!f || !target) return 0;
    if (ManAction_IsRequestPending(f)) {
        // Slide-tackle style requests survive a move.
        switch (ManAction_GetRequestCode(f)) {
        case ACTION_CHALLENGE: case ACTION_SLIDE_TACKLE: case ACTION_UNUSED_56: case ACTION_BALL_TAKEN: break;
        // Any other pending request is dropped, so that an old one does not compete with this
        // move.
        default: ManAction_SetRequestPending(f, 0); break;
        }
    }
    if (LeftToPlayer(f, kind, target, heading)) return 0;
    if (kind >= PLAYERAI_KIND_SPRINT && kind <= PLAYERAI_KIND_SPRINT_FAST) {
        const ManRef id = Footballer_GetId(f);
        const int side = MatchEntities_TeamToSide(id.team);
        const bool tired = Condition_GetSprintEnergy(id.team, id.slot) <= 0.0001f;
        // The side has a selection record but nobody on it holds flag 9.
        const bool held = Selection_SideHasRecord(side) && !Selection_FindTeamFlag9(side);
        if (tired || held)
            kind = (kind == PLAYERAI_KIND_SPRINT || kind == PLAYERAI_KIND_SPRINT_TO_PATH) ? PLAYERAI_KIND_RUN
                                                                                           : PLAYERAI_KIND_RUN_NOW;
    }
    const Vector4 zero = {0.0f, 0.0f, 0.0f, 0.0f};
    switch (kind) {
    case PLAYERAI_KIND_FACE:
        ManAction_SetRequestPending(f, 0);
        SetTarget(f, target);
        Footballer_SetTargetHeading(f, heading);
        Action_Request118(f);
        return ACTION_TURN_TO_HEADING;
    case PLAYERAI_KIND_STEP:
        SetTarget(f, target);
        Action_Request113(f);
        return ACTION_STEP_TOWARDS;
    case PLAYERAI_KIND_STEP_NOW:
        ManAction_SetRequestPending(f, 0);
        SetTarget(f, target);
        Action_Request114(f);
        SetTarget(f, target);
        Action_Request113(f);
        return ACTION_STEP_TOWARDS;
    case PLAYERAI_KIND_TURN_STEP:
    case PLAYERAI_KIND_TURN_STEP_NOW:
        SetTarget(f, target);
        Footballer_SetTargetHeading(f, heading);
        if (kind == PLAYERAI_KIND_TURN_STEP) Action_Request115(f);
        else Action_Request116(f);
        return kind == PLAYERAI_KIND_TURN_STEP ? ACTION_TURN_STEP : ACTION_TURN_STEP_CUT_IN;
    case PLAYERAI_KIND_WAIT:
    case PLAYERAI_KIND_WAIT_NOW:
        ApplyScales(f, scales);
        SetTarget(f, target);
        if (kind == PLAYERAI_KIND_WAIT) Action_Request111(f, &zero);
        else Action_Request112(f, &zero);
        return kind == PLAYERAI_KIND_WAIT ? ACTION_RECEIVE_AT_REACH : ACTION_RECEIVE_AT_REACH_CUT_IN;
    case PLAYERAI_KIND_RUN:
    case PLAYERAI_KIND_RUN_NOW: {
        ApplyScales(f, scales);
        SetTarget(f, target);
        const Vector4 dir = DirectionTo(f, target);
        if (kind == PLAYERAI_KIND_RUN) Action_Request100(f, &dir);
        else Action_Request101(f, &dir);
        return kind == PLAYERAI_KIND_RUN ? ACTION_STEP_TO_REACH : ACTION_STEP_TO_REACH_CUT_IN;
    }
    case PLAYERAI_KIND_APPROACH:
    case PLAYERAI_KIND_APPROACH_NOW:
        // Scales left by an earlier run or sprint would distort the approach, whose position was
        // worked out for the animation at its own size.
        Footballer_SetMoveSpeedScale(f, 1.0f);
        Footballer_SetMoveScale2(f, 1.0f);
        SetTarget(f, target);
        Footballer_SetTargetHeading(f, heading);
        ManAction_PostAction(f, kind == PLAYERAI_KIND_APPROACH ? ACTION_FACING_STEP : ACTION_FACING_STEP_CUT_IN);
        return kind == PLAYERAI_KIND_APPROACH ? ACTION_FACING_STEP : ACTION_FACING_STEP_CUT_IN;
    case PLAYERAI_KIND_SPRINT:
    case PLAYERAI_KIND_SPRINT_NOW:
    case PLAYERAI_KIND_SPRINT_TO_PATH:
    case PLAYERAI_KIND_SPRINT_FAST: {
        SetTarget(f, target);
        ApplyScales(f, scales);
        const Vector4 dir = DirectionTo(f, target);
        if (kind == PLAYERAI_KIND_SPRINT_NOW) {
            Action_Request107(f, &dir);
            return ACTION_SPRINT_TO_REACH_CUT_IN;
        }
        if (kind == PLAYERAI_KIND_SPRINT_FAST) {
            Action_Request108(f, &dir);
            return ACTION_SPRINT_TO_REACH_AT_ONCE;
        }
        Action_Request106(f, &dir);
        return ACTION_SPRINT_TO_REACH;
    }
    case PLAYERAI_KIND_TRAP: {
        ManAction_SetRequestPending(f, 0);
        const Vector4 dir = DirectionTo(f, target);
        Action_Request109(f, &dir);
        return ACTION_TRAP;
    }
    default:
        return 0;
    }
}

// Fills the plan with the chain for the man's chosen play option. The return value is the
// animation where the kick function gives one; callers look at the plan's chain to see whether
// anything was built. The pass options also record who receives.
int PlayerAI_ExecutePlayOption(ActionPlan *plan, Footballer *f)
{
    if (!plan || !f) return 0;
    BallState *ball = MatchEntities_GetBall();
    const int team = Footballer_GetTeam(f);
    const int option = Footballer_GetPlayOption(f);
    // The fallback options come without a press on the power bar, so they use a fixed 0.8.
    const float power = (option == PLAYOPTION_FALLBACK_SHOT || option == PLAYOPTION_FALLBACK_POWER_KICK)
                            ? 0.8f
                            : PowerBar_GetPower(team);
    switch (option) {
    case PLAYOPTION_PASS:
    case PLAYOPTION_FALLBACK_PASS: {
        if (g_tweak.throughReceivers) PassTarget_UpdateForAI(f);
        else PassTarget_UpdateForHolder(f);
        const int anim = PassTarget_ExecPass(plan, ball, f);
        if (PassTarget_HasReceiver()) {
            const ManRef *receiver = PassTarget_GetReceiver();
            PlayerAI_SetPassReceiver(receiver->team, receiver->slot);
        } else {
            // Clears an older receiver, which PlayerAI_CommitPlay would otherwise queue the pass
            // for.
            PlayerAI_SetPassReceiver(team, -1);
        }
        return anim;
    }
    case PLAYOPTION_POWER_KICK:
    case PLAYOPTION_FALLBACK_POWER_KICK:
        return KickExec_PowerKick(plan, ball, f, power);
    case PLAYOPTION_SHOT:
    case PLAYOPTION_FALLBACK_SHOT:
        // For a human the power shot builds the plan and the return is 0; other men get an aimed
        // shot.
        if (IsHuman(f)) {
            KickAction_PowerShot(plan, ball, f);
            return 0;
        }
        return AimedShot(plan, ball, f, power, SHOTAIM_MODE_NORMAL);
    case PLAYOPTION_AIMED_SHOT:
        return AimedShot(plan, ball, f, PowerBar_GetPower(team), SHOTAIM_MODE_CHIP);
    case PLAYOPTION_STRIKE_A:
    case PLAYOPTION_STRIKE_B:
    case PLAYOPTION_STRIKE_C: {
        float value = 0.0f;
        return KickAction_Strike(plan, &value, ball, f);
    }
    case PLAYOPTION_PRIMARY_PASS:
        // The candidates must be brought up to date before the pass picks from them.
        PassChoice_UpdateCandidates(f);
        return PassChoice_ExecPrimaryPass(plan, ball, f);
    case PLAYOPTION_SECONDARY_PASS:
        return PassChoice_ExecSecondaryPass(plan, ball, f);
    case PLAYOPTION_CROSS_A:
    case PLAYOPTION_CROSS_B:
    case PLAYOPTION_CROSS_C:
        // The three cross options play the first-time crosses in code order.
        static_assert(ACTION_SPARE_KICK_FIRST_TIME == ACTION_CROSS_VARIANT_FIRST_TIME + 1 &&
                      ACTION_CROSS_FIRST_TIME == ACTION_CROSS_VARIANT_FIRST_TIME + 2);
        // Relies on the options being consecutive as well: option B is one after A and plays the
        // code one after the variant cross.
        return KickAction_Cross(plan, ball, f, ACTION_CROSS_VARIANT_FIRST_TIME + (option - PLAYOPTION_CROSS_A));
    case PLAYOPTION_PASS_TO_TARGET: {
        const int anim = PassChoice_PassToTarget(plan, ball, f);
        if (PassTarget_HasReceiver()) PassTarget_QueuePass(f, *PassTarget_GetReceiver());
        return anim;
    }
    case PLAYOPTION_POWER_SHOT:
        return KickAction_PowerShot(plan, ball, f);
    default:
        return 0;
    }
}

// Carries out what belongs to a play once its action has been handed over: queue the pass, tell
// the keeper's watch, clear the team's chaser and keeper flags. It acts only on a man in the
// playing state, so the state has to be advanced first.
void PlayerAI_CommitPlay(Footballer *f, ActionPlan *plan)
{
    if (!f) return;
    if (Footballer_GetPlayState(f) == PLAYSTATE_PLAYING) {
        const int team = Footballer_GetTeam(f);
        if (PowerBar_IsEnabled(team)) PowerBar_ShowAfterKick(team);
        const int option = Footballer_GetPlayOption(f);
        switch (option) {
        case PLAYOPTION_PASS:
            // Reads the receiver that PlayerAI_ExecutePlayOption stored while planning, which can
            // be -1.
            PassTarget_QueuePass(f, ManRef{team, PlayerAI_GetPassReceiver(team)});
            break;
        case PLAYOPTION_POWER_KICK:
            PowerKick_QueuePass(f);
            break;
        case PLAYOPTION_STRIKE_A:
        case PLAYOPTION_STRIKE_B:
        case PLAYOPTION_STRIKE_C: {
            float value = 0.0f;
            KickAction_StrikeAtGoal(&value, MatchEntities_GetBall(), f);
            break;
        }
        case PLAYOPTION_PRIMARY_PASS:
        case PLAYOPTION_SECONDARY_PASS:
            PassChoice_QueuePass(f);
            break;
        case PLAYOPTION_CROSS_A:
        case PLAYOPTION_CROSS_B:
        case PLAYOPTION_CROSS_C:
            Possession_ClearPassState();
            break;
        case PLAYOPTION_PASS_TO_TARGET:
            PassChoice_CommitReceiver(f);
            break;
        default:
            // The last entry of the chain is the kick itself; anything before it only leads in.
            if (RemembersShot(option) && plan && plan->chain.count > 0)
                GKShotWatch_OnShot(f, plan->chain.entries[plan->chain.count - 1].requestedId, plan);
            break;
        }
        MatchEntities_ClearChaserFlag(team);
        MatchEntities_ClearKeeperMode(team);
        // Comes after the switch, since the options above queue the pass that is started here.
        Possession_StartQueuedPass();
    }
    // Runs in either case and ends the man's play state unless a buffered request takes over.
    PlayerAI_DropStalePlay(f);
}

// Clears a play option that did not come about. If he was still about to play, the option is first
// offered as a buffered request; when the buffer now holds exactly this man and this option's code
// in state 2, his play state is kept for it.
void PlayerAI_DropStalePlay(Footballer *f)
{
    if (!f) return;
    if (Footballer_GetPlayState(f) == PLAYSTATE_ABOUT_TO_PLAY) {
        const int team = Footballer_GetTeam(f), slot = Footballer_GetSlot(f);
        const int option = Footballer_GetPlayOption(f);
        ActionRequest_ArmBuffered(option, team, slot);
        const BufferedRequest *r = ActionRequest_GetBuffered(team, ActiveMan_GetSlotOfMan(team, slot));
        const bool took = r && r->team == team && r->slot == slot && r->state == 2 &&
                          r->code == ActionRequest_CodeOfPlayOption(option);
        if (took) return;
    }
    Footballer_ClearPlayState(f, 0);
}

// Replaces the record's plan with the animation and rate chosen by the on-ball evaluation. With
// fit the chain is also timed to the evaluated contact, without it only the animation parameter is
// filled in.
void PlayerAI_StoreEvaluatedPlan(Footballer *f, PlayerAIRecord *r, int fit)
{
    if (!f || !r) return;
    ActionPlan &plan = r->plan;
    const int anim = OnBallEval_GetPlannedAnim(f);
    ActionChain_Clear(&plan.chain);
    r->plannedAnim = anim;
    ActionChain_AddAnimAtRate(&plan.chain, anim, OnBallEval_GetPlannedRate(f));
    const Man *man = Footballer_GetMan(f);
    ChainMeasure m{};
    ActionChain_Measure(&m, &plan.chain, man ? Man_GetHeight(man) : 1.8f);
    if (fit) {
        ActionChain_FitPlanned(&m, &plan.chain, f, OnBallEval_GetSampleTime(f), OnBallEval_GetContactHeading(f));
    } else if (plan.chain.count > 0) {
        plan.params.anim = plan.chain.entries[0].anim;
    }
    // The plan is already in the record, so this only marks its flags.
    PlayerAI_StorePlan(r, &plan);
    if (Footballer_IsAboutToPlay(f)) Footballer_AdvancePlayState(f);
}

// The pending request is dropped before the new one is posted; the other way round would cancel
// the hand-over. The commit comes last, with the plan still intact.
void PlayerAI_HandOverEvaluated(Footballer *f, ActionPlan *plan)
{
    if (!f) return;
    ManAction_SetRequestPending(f, 0);
    Action_Request261(f);
    PlayerAI_CommitPlay(f, plan);
}

void PlayerAI_ScheduleBallGuide(Footballer *f)
{
    if (!f) return;
    const int anim = OnBallEval_GetPlannedAnim(f);
    Vector4 target;
    OnBallEval_GetTargetPoint(f, &target);
    ActionChain chain{};
    ActionChain_Clear(&chain);
    if (!ActionChain_AddAnimAtRate(&chain, anim, 1.0f)) return;
    Man *man = Footballer_GetMan(f);
    ChainMeasure m{};
    ActionChain_Measure(&m, &chain, man ? Man_GetHeight(man) : 1.8f);
    const float dy = m.contactDisplacement.y - target.y;
    if (std::fabs(dy) > 2.5f) return;
    BallGuide_Schedule(0.0f, dy, 0.0f, 0, m.contactTime, man);
}

// The plan kind picks the table and the height class the column: class 2 gives 600 for a man
// moving to his target and 636 for the others.
int PlayerAI_ApproachAnim(int planKind, int heightClass)
{
    // By height class 0..4; class 0 is the plain ball-meeting run (584) or
    // sprint (574).
    static const int kMoveToTarget[5] = {584, 602, 600, 590, 586};
    static const int kOther[5] = {574, 640, 636, 634, 632};
    const int *table = IsMoveToTargetKind(planKind) ? kMoveToTarget : kOther;
    // Class 5 (and anything outside the tables) is the plain run.
    if (heightClass < 0 || heightClass > 4) return table[0];
    return table[heightClass];
}

// Gives the record a chain of some kind when no better action could be stored, so that later steps
// find one to measure and fit.
int PlayerAI_AddApproachAnim(PlayerAIRecord *r)
{
    if (!r) return ACTION_NO_ANIM;
    const int anim = PlayerAI_ApproachAnim(r->planKind, r->heightClass);
    ActionChain_AddAnim(&r->plan.chain, anim, 0);
    return anim;
}

int PlayerAI_AnyInState(int team, int32_t state) { return PlayerAI_FindFirstInState(team, state) ? 1 : 0; }

// Matches any shared bit, so a mask can name several states at once. A man with state 0 never
// matches, not even with all bits set.
Footballer *PlayerAI_FindFirstInMask(int team, int32_t mask)
{
    if (team < 0 || team > 1) return nullptr;
    for (int slot = 0; slot < 11; slot++) {
        Footballer *f = MatchEntities_GetMan(team, slot);
        if (f && (Footballer_GetBrainState(f) & mask)) return f;
    }
    return nullptr;
}

int PlayerAI_AnyInMask(int team, int32_t mask) { return PlayerAI_FindFirstInMask(team, mask) ? 1 : 0; }

int PlayerAI_AnyHasState(int team) { return PlayerAI_FindFirstInMask(team, ~0) ? 1 : 0; }

namespace {

constexpr float kHalfLength = PITCHGEOM_GOAL_LINE_X;
constexpr float kTwoPi = 2.0f * MATHFUNCTIONS_PI;
constexpr float kGoalMouthZ = 3.72f;

// Two decisions with different lifetimes. The race winner stays until it is reopened or cleared,
// while the taker counts only in the frame in which he was latched.
struct RaceState {
    int takerLatched;
    int takerFrame;
    Footballer *taker;
    int raceDecided;
    Footballer *winner;
    // Counted by PlayerAI_CountOptionChasers; PlayerAI_DecideTaker relies on it being current.
    int optionChasers;
};

// One set for the whole match and not one per man: the last man to think leaves his values here
// for the next.
struct ThinkState {
    RaceState race;
    int raceSide = MOVETABLE_SIDE_NONE;
    int lastHeightClass;
    // Set once the receiver has made his loose turn, and cleared by a fresh reception. While set,
    // he does not call for the ball again.
    int turnStarted;
    // Set after an after-touch take without a play option. It stops further plain takes until it
    // is cleared from outside or with the race.
    int afterTouchLatch;
};
ThinkState think;

bool IsChasingOpponentState(int state) { return state == BRAIN_AIR || state == BRAIN_CHASER; }

// 1.8 is the same height the run measures use, so a man without a body fits those.
float ManHeight(const Footballer *f)
{
    const Man *man = Footballer_GetMan(f);
    return man ? Man_GetHeight(man) : 1.8f;
}

Vector4 PadDirection(const Footballer *f)
{
    const Vector4 *d = ManAction_GetStick(f);
    return d ? Vector4{d->x, 0.0f, d->z, 0.0f} : Vector4{0, 0, 0, 0};
}

bool IsZeroXZ(const Vector4 &v) { return v.x == 0.0f && v.z == 0.0f; }

int FrameCounter() { return PlayerAI_GetFrameCounter(); }

bool AnimHasFlag(int anim, int property)
{
    int on = 0;
    AnimFlags_Test(&on, anim, property);
    return on != 0;
}

// The frame must match too, so a latch lapses by itself when the counter moves on.
bool TakerLatched() { return think.race.takerLatched && think.race.takerFrame == FrameCounter(); }

void LatchTaker(Footballer *f)
{
    think.race.takerLatched = 1;
    think.race.takerFrame = FrameCounter();
    think.race.taker = f;
}

// The first opposing man (slot order) in brain state 16 or 256.
Footballer *OpposingChaser(const Footballer *f, bool only16 = false)
{
    // With only16 the search is limited to men in the air state; the first in slot order wins, not
    // the nearest.
    const int other = 1 - Footballer_GetTeam(f);
    for (int slot = 0; slot < kSlots; slot++) {
        Footballer *m = MatchEntities_GetMan(other, slot);
        if (!m) continue;
        const int state = Footballer_GetBrainState(m);
        if (only16 ? state == BRAIN_AIR : IsChasingOpponentState(state)) return m;
    }
    return nullptr;
}

// The point beside the winner's target where a loser who also moves goes:
// 0.3 m back and 0.5 m to the side he is on, in the frame of his ball
// heading; *side is the race side code (3 positive side, else 2).
Vector4 BesideTarget(const Vector4 &won, const Vector4 &loserAt, float ballHeading, int *side)
{
    const Vector4 rel = {loserAt.x - won.x, 0.0f, loserAt.z - won.z, 0.0f};
    Vector4 local;
    // In the ball's frame the sign of z tells on which side he already stands, so he is sent to
    // that side and does not cross the winner's way. With a ball heading of 0, a target at (10, 0)
    // and a loser at z = 2, he gets (9.7, 0.5).
    ActionChain_ToLocal(&local, &rel, ballHeading);
    const bool positive = local.z > 0.0f;
    if (side) *side = positive ? MOVETABLE_SIDE_LOSER_POSITIVE : MOVETABLE_SIDE_LOSER_NEGATIVE;
    const Vector4 offset = {-0.3f, 0.0f, positive ? 0.5f : -0.5f, 0.0f};
    Vector4 world;
    ActionChain_ToWorld(&world, &offset, ballHeading);
    return Vector4{won.x + world.x, won.y, won.z + world.z, 1.0f};
}

// Returns a pointer into the record. PlayerAI_RunBallRace writes through it to move the loser's
// target.
Vector4 *RaceTarget(PlayerAIRecord *r) { return IsMoveToTargetKind(r->planKind) ? &r->moveTarget : &r->reachPoint; }

// The plan's contact height is the reach point's height: the action plan
// keeps no contact-height word of its own, the fit already aims the chain's
// contact at the reach point.
void SetContactHeight(PlayerAIRecord *) {}

// The brain state is cleared first; a buffered request may still keep the play state alive
// afterwards.
void EndJob(Footballer *f)
{
    Footballer_SetBrainState(f, BRAIN_NONE);
    Footballer_SetBrainSubState(f, PLAYERAI_SUB_NONE);
    PlayerAI_DropStalePlay(f);
}

void ResetPowerBarFor(const Footballer *f)
{
    const int team = Footballer_GetTeam(f);
    if (Footballer_GetActionFlagA(f) && PowerBar_IsEnabled(team)) PowerBar_Reset(team);
}

bool IsHumanControlled(const Footballer *f)
{
    return ActiveMan_IsHumanControlled(Footballer_GetTeam(f), Footballer_GetSlot(f));
}

bool TeamHasHumanPad(int team) { return PadSlot_CountTeamPads(team) > 0; }

// The on-ball option evaluation of the man (mode 1 or 2): its decision.
int EvaluateMan(Footballer *f, int optionKind)
{
    const OnBallRequest request = {0, 0, optionKind};
    OnBallEval_EvaluateMan(f, &request);
    return OnBallEval_GetDecision(f);
}
// The opposing team's time slot of the evaluation.
void StampOpposingTimeSlot(const Footballer *f) { OnBallEval_Stamp(1 - Footballer_GetTeam(f)); }

// The chain fit of the take: the plan's chain meets the ball at the reach
// point in his time to reach, from his move target when moving directly.
int FitToReach(Footballer *f, PlayerAIRecord *r)
{
    // An empty chain cannot be fitted. The caller then does not ask for control.
    if (r->plan.chain.count <= 0) return 0;
    ChainMeasure m{};
    ActionChain_Measure(&m, &r->plan.chain, ManHeight(f));
    return ActionChain_FitTimed(&m, &r->plan.chain, f, r->timeToReach, &r->moveTarget,
                                IsMoveToTargetKind(r->planKind) ? 1 : 0);
}

// Runs once per think, so the counts stay in step with the path, whose first point moves on with
// the ball. When nothing is reachable only the cooldown runs.
void CountDown(PlayerAIRecord *r)
{
    if (r->reachable) {
        r->reachIndex--;
        r->timeToReach -= FrameTiming_GetFrameMs();
        r->approachFrames--;
    }
    if (r->assistCooldown > 0) r->assistCooldown--;
}

// Within this range an odd kind is lowered to the even one before it. It works on the numeric
// values, so the order of the kinds must not change.
void EvenPlanKind(PlayerAIRecord *r)
{
    if (r->planKind >= PLAYERAI_KIND_STEP_NOW && r->planKind <= PLAYERAI_KIND_SPRINT_NOW && (r->planKind & 1))
        r->planKind--;
}

void Move(Footballer *f, PlayerAIRecord *r)
{
    const Vector4 *target = IsMoveToTargetKind(r->planKind) ? &r->moveTarget : &r->reachPoint;
    // Steers by whichever target the kind calls for. The result is ignored, so a man left to his
    // player also loses the fresh mark.
    PlayerAI_ExecuteMove(f, r->planKind, target, r->approachHeading, &r->moveScales, r->extraFrames);
    r->fresh = 0;
}

// The plain run to a ball at the ground: the ball-meeting run itself. The
// run module's choice of a run in the approach direction is not made here.
int PlainRunAnim() { return ACTION_ANIM_MEET_RUN; }

int SectorOf(float angle, int sectors)
{
    float a = std::fmod(angle, kTwoPi);
    // fmod keeps the sign of its input, and a negative sector would come out otherwise.
    if (a < 0) a += kTwoPi;
    // Sectors are centred on their direction. With 8 of 45 degrees, 350 degrees give 7.78, rounded
    // to 8, and the remainder makes that sector 0.
    return (int)std::floor(a / (kTwoPi / (float)sectors) + 0.5f) % sectors;
}

} // namespace

// ---------------------------------------------------------------------------
// Ball race record

Footballer *PlayerAI_GetBallRaceWinner() { return think.race.raceDecided ? think.race.winner : nullptr; }

// Null as soon as the frame counter has moved on, even if the man is still stored.
Footballer *PlayerAI_GetTaker() { return TakerLatched() ? think.race.taker : nullptr; }

// Clears race, taker and after-touch latch, but keeps the side code, the last height class and the
// turn mark.
void PlayerAI_ClearBallRace()
{
    think.race = RaceState{};
    think.afterTouchLatch = 0;
}

void PlayerAI_ClearAfterTouchLatch() { think.afterTouchLatch = 0; }
int PlayerAI_GetAfterTouchLatch() { return think.afterTouchLatch; }
int PlayerAI_GetRaceSideCode() { return think.raceSide; }
int PlayerAI_GetLastHeightClass() { return think.lastHeightClass; }

int PlayerAI_IsTurnStarted() { return think.turnStarted; }

// Counts chasing men of both teams who hold a fallback option. A man in the air state counts only
// with a reachable plan, one in the chaser state without that condition.
void PlayerAI_CountOptionChasers()
{
    int n = 0;
    for (int team = 0; team < kTeams; team++)
        for (int slot = 0; slot < kSlots; slot++) {
            const Footballer *f = MatchEntities_GetMan(team, slot);
            if (!f) continue;
            const int state = Footballer_GetBrainState(f);
            const PlayerAIRecord *r = PlayerAI_GetRecord(f);
            const bool chasing = (state == BRAIN_AIR && r && r->reachable) || state == BRAIN_CHASER;
            const int option = Footballer_GetPlayOption(f);
            if (chasing && option >= PLAYOPTION_FALLBACK_SHOT && option <= PLAYOPTION_FALLBACK_POWER_KICK) n++;
        }
    think.race.optionChasers = n;
}

int PlayerAI_GetOptionChaserCount() { return think.race.optionChasers; }

// A staircase over the strength difference: 12 falls under the bound of 25 and gives 0.65. Equal
// or negative values give 0.5; PlayerAI_Contest therefore passes the difference as a positive
// number and turns the chance round.
float PlayerAI_ContestWinChance(float x)
{
    static const float kBound[] = {5, 10, 25, 40, 55, 70, 85, 100, 10000};
    static const float kChance[] = {0.55f, 0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 0.95f};
    if (x <= 0.0f) return 0.5f;
    for (int i = 0; i < 9; i++)
        if (x <= kBound[i]) return kChance[i];
    return 0.5f;
}

// Returns 0 when a wins and 1 when b wins. Height counts double and is added to two attributes. If
// a is weaker by 12, his chance is 1 - 0.65 = 0.35. Each call draws a random number, so asking
// twice can give two answers.
int PlayerAI_Contest(const Footballer *a, const Footballer *b)
{
    auto strength = [](const Footballer *m) {
        const ManRef id = Footballer_GetId(m);
        return 2.0f * ManHeight(m) + (float)Attributes_Get(id, 1, 1) + (float)Attributes_Get(id, 10, 1);
    };
    const float c = strength(a) - strength(b);
    const float p = c >= 0.0f ? PlayerAI_ContestWinChance(c) : 1.0f - PlayerAI_ContestWinChance(-c);
    return GameRandom_SequenceUnit() >= p ? 1 : 0;
}

// Decides between this man and the first opposing chaser, and sends the loser to a point beside
// the winner's target so that both do not run to the same spot. The decision stands for later
// calls until a pair turns up that does not include the winner.
void PlayerAI_RunBallRace(Footballer *f, PlayerAIRecord *r)
{
    if (!f || !r) return;
    Footballer *p = OpposingChaser(f);
    if (think.race.raceDecided) {
        // The old winner is neither of these two men, so the decision belongs to another duel and
        // is made anew.
        if (p && think.race.winner != f && think.race.winner != p) think.race.raceDecided = 0;
        else return;
    }
    if (!p) return;
    PlayerAIRecord *q = PlayerAI_GetRecord(p);
    if (!q || !q->reachable) return;
    Vector4 *mine = RaceTarget(r);
    Vector4 *theirs = RaceTarget(q);
    const bool bothMove = IsMoveToTargetKind(r->planKind) && IsMoveToTargetKind(q->planKind);
    Footballer *winner;
    // Both walk to targets within 0.25 m of each other: strength and chance decide. In other cases
    // the earlier man wins, and on equal times the one who is thinking.
    if (bothMove && ActionAnimData_DistanceSqXZ(mine, theirs) < 0.0625f) winner = PlayerAI_Contest(f, p) ? p : f;
    else winner = q->timeToReach < r->timeToReach ? p : f;
    Footballer *loser = winner == f ? p : f;
    PlayerAIRecord *wr = winner == f ? r : q;
    PlayerAIRecord *lr = winner == f ? q : r;
    think.race.winner = winner;
    think.race.raceDecided = 1;
    // Copied by value, since the loser's target is written next.
    const Vector4 wt = *RaceTarget(wr);
    Vector4 *lt = RaceTarget(lr);
    const Vector4 *lp = Footballer_GetPosition(loser);
    if (bothMove) {
        *lt = BesideTarget(wt, *lp, lr->ballHeading, &think.raceSide);
        return;
    }
    // The loser goes to a point 1 m to one side of the winner's target, measured across his own
    // line of approach. The side depends on whether his ball heading lies to the left or right of
    // that line.
    const float bearing = std::atan2(wt.z - lp->z, wt.x - lp->x);
    const float turn = std::remainder(lr->ballHeading - bearing, kTwoPi);
    const Vector4 offset = {0.0f, 0.0f, turn < 0.0f ? 1.0f : -1.0f, 0.0f};
    think.raceSide = MOVETABLE_SIDE_NONE;
    Vector4 world;
    ActionChain_ToWorld(&world, &offset, bearing);
    *lt = Vector4{wt.x + world.x, wt.y, wt.z + world.z, 1.0f};
}

// Settles who may take the ball in this frame and latches the answer, so that later callers in the
// same frame get the same man. Without a decided race the asking man takes it.
int PlayerAI_DecideTaker(Footballer *f, int evaluated)
{
    if (TakerLatched()) return think.race.taker == f;
    Footballer *taker = f;
    if (think.race.raceDecided) {
        // With no fallback option in play, or two, the race winner takes. With any other count the
        // option's timing is compared instead.
        const int count = think.race.optionChasers;
        if (count != 0 && count != 2) {
            Footballer *opp = OpposingChaser(f);
            if (opp) {
                Footballer *side = evaluated ? f : opp;
                Footballer *other = side == f ? opp : f;
                const PlayerAIRecord *o = PlayerAI_GetRecord(other);
                // The option time of the evaluated side, in frames.
                const int frames = (int)OnBallEval_GetSampleTime(side);
                // The evaluated side needs a positive time, and then takes if the other man has no
                // usable plan, is later, or does not move to a target.
                const bool sideTakes = frames > 0 && (!o || frames < o->reachIndex || !o->reachable ||
                                                      !IsMoveToTargetKind(o->planKind));
                taker = sideTakes ? side : other;
            }
        } else {
            taker = think.race.winner;
        }
    }
    LatchTaker(taker);
    return taker == f;
}

// The first-touch version of the taker decision. Without an opposing man in the air state there is
// nothing to settle and no latch is set.
int PlayerAI_DecideFirstTouchTaker(Footballer *f)
{
    if (TakerLatched()) return think.race.taker == f;
    Footballer *opp = OpposingChaser(f, true);
    if (!opp) return 1;
    // Within 1 m of his first-touch target a man counts as being there.
    auto there = [](const Footballer *m) {
        Vector4 t;
        int frames;
        PlayerAI_GetFirstTouchTarget(m, &t, &frames);
        return ActionAnimData_DistanceSqXZ(Footballer_GetPosition(m), &t) <= 1.0f;
    };
    bool faces = false;
    if (BallPath_GetLength() > 1) {
        const Vector4 &a = BallPath_GetPoint(0)->position, &b = BallPath_GetPoint(1)->position;
        const float back = std::atan2(a.z - b.z, a.x - b.x);
        // He looks back along the ball's first step to within 10 degrees (0.1745 radians).
        faces = std::fabs(std::remainder(back - Footballer_GetHeading(f), kTwoPi)) <= 0.1745f;
    }
    if (faces && there(f) && Footballer_GetBrainSubState(f) == PLAYERAI_SUB_COLLECT && there(opp)) {
        Vector4 t;
        int mine, theirs;
        PlayerAI_GetFirstTouchTarget(f, &t, &mine);
        PlayerAI_GetFirstTouchTarget(opp, &t, &theirs);
        const PlayerAIRecord *o = PlayerAI_GetRecord(opp);
        // An opponent without the thought mark is counted one frame lower, so that both counters
        // are compared at the same moment.
        if (o && !o->thought) theirs--;
        if (mine == theirs) LatchTaker(PlayerAI_Contest(f, opp) ? opp : f);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Loose-ball assistance, arrival, idle

int PlayerAI_UseLooseBallAssist(const Footballer *f, int team)
{
    // A computer team gets no assistance; asking without a man answers for the team as a whole.
    if (team < 0 || team >= kTeams || ActiveMan_IsCpuTeam(team)) return 0;
    if (!f) return 1;
    const BallState *ball = MatchEntities_GetBall();
    if (!ball) return 0;
    const Vector4 *p = Footballer_GetPosition(f);
    const bool otherHasBall = Possession_HasTeamPossession() && Possession_GetTeam() == 1 - team;
    // The distance from which assistance begins depends on whether the other team has the ball.
    const float radius = otherHasBall ? g_tweak.autoHomeRadius : g_tweak.looseBallAssistRadius;
    const float d = std::sqrt(ActionAnimData_DistanceSqXZ(&ball->position, p));
    // He is helped only while the ball is farther than the radius and below the height limit;
    // close to a low ball the answer is 0.
    return d > radius && !Ball_IsAbove(ball, g_tweak.heightOfFuturePoint) ? 1 : 0;
}

// Ends a walk that has reached its target and then looks for an earlier meeting point. The better
// plan replaces the old one only if its index is lower, so a man who waits cannot be talked into
// meeting the ball later.
void PlayerAI_CheckArrival(Footballer *f, PlayerAIRecord *r)
{
    if (!f || !r) return;
    if (IsHumanControlled(f) && Selection_GetFlag1(0, f)) {
        ManAction_SetRequestPending(f, 0);
        Action_Request118(f);
        r->planKind = PLAYERAI_KIND_FACE;
    }
    if (IsMoveToTargetKind(r->planKind) && r->planKind != PLAYERAI_KIND_FACE) {
        const Vector4 *end = Footballer_GetAnimEndPosition(f);
        // His current animation ends within 5 cm of the target (0.0025 squared), so he only has to
        // turn.
        if (end && ActionAnimData_DistanceSqXZ(end, &r->moveTarget) < 0.0025f) r->planKind = PLAYERAI_KIND_FACE;
    }
    if (r->planKind < PLAYERAI_KIND_FACE || r->planKind > PLAYERAI_KIND_STEP_NOW ||
        r->heightClass != PLAYERAI_PLAIN_CLASS)
        return;
    const int team = Footballer_GetTeam(f);
    if (!PlayerAI_MayPlan(f) || !(PlayerAI_UseLooseBallAssist(f, team) || r->assistCooldown == 0)) return;
    if (ManAction_GetActionCode(f) != ACTION_NONE && BallPath_GetLength() > 0) {
        const Vector4 &b = BallPath_GetPoint(0)->position;
        const Vector4 *p = Footballer_GetPosition(f);
        const Vector4 pad = PadDirection(f);
        const int from = SectorOf(std::atan2(p->z - b.z, p->x - b.x), 8);
        const int padSector = SectorOf(std::atan2(pad.z, pad.x), 8);
        // Sector of the man as seen from the ball against the sector of the stick, on a circle of
        // 8. Only the same sector and its two neighbours pass: 0 against 7 gives 1 and goes on, 0
        // against 3 gives 5 and stops.
        const int d = (from - padSector + 8) % 8;
        if (d != 0 && d != 1 && d != 7) return;
    }
    // Searched on a copy, since a search that succeeds later than the current plan must not
    // replace it.
    PlayerAIRecord scratch = *r;
    // The finer step of 4 covers only the near part of the path, up to index 56.
    if (PlayerAI_PlanBySearch(f, &scratch, 4, 0) && scratch.reachable && scratch.reachIndex < r->reachIndex) {
        scratch.moveTarget = scratch.reachPoint;
        *r = scratch;
    } else {
        // Keeps a man outside the assistance case from repeating a fruitless search for five
        // frames; CountDown runs it off.
        r->assistCooldown = 5;
    }
}

// What a chaser does without a plan: run to the last usable point of the path. If his animation is
// not one of the two turn endings and he is reachable, he posts request 228 instead.
void PlayerAI_Idle(Footballer *f, PlayerAIRecord *r)
{
    if (!f || !r) return;
    const int anim = FootballerAnim_GetAnimId(f);
    const bool flagged = AnimHasFlag(anim, ANIMPROP_ENDS_TURN) || AnimHasFlag(anim, ANIMPROP_ENDS_TURN_SPRINT);
    if (!flagged && r->reachable) {
        Action_Request228(f);
        return;
    }
    int index = PlayerAI_GetLastUsableIndex();
    if (index > 256) index = 256;
    const BallPathPoint *pt = BallPath_GetPoint(index);
    if (!pt) return;
    Vector4 target = pt->position;
    target.y = 0.0f;
    target.w = 1.0f;
    const float edge = kHalfLength - 1.0f;
    // A point close to or behind the goal line between the posts is pulled back to 1 m in front of
    // the line, so he does not run into the goal.
    if (std::fabs(target.x) > edge && std::fabs(target.z) < kGoalMouthZ) target.x = target.x > 0 ? edge : -edge;
    const PlayerAIMoveScales scales = {0, 1.0f, 1.0f};
    PlayerAI_ExecuteMove(f, PLAYERAI_KIND_SPRINT_TO_PATH, &target, Footballer_GetHeading(f), &scales, 0);
}

// ---------------------------------------------------------------------------
// The action at the reach point and the take

int PlayerAI_BallEventOfAnim(int anim)
{
    // Ball-meeting animations by the ball event they count: first id, last
    // id, event.
    static const int16_t kEvents[][3] = {{586, 587, 6}, {632, 633, 6}, {588, 599, 4},
                                         {634, 635, 4}, {600, 601, 5}, {636, 639, 5}};
    // The ranges do not overlap, so their order does not matter: 634 gives event 4, and a number
    // outside them gives 0, which PlayerAI_CountPlannedStat does not count.
    for (const auto &r : kEvents)
        if (anim >= r[0] && anim <= r[1]) return r[2];
    return 0;
}

void PlayerAI_CountPlannedStat(int anim)
{
    const int event = PlayerAI_BallEventOfAnim(anim);
    if (event) MatchStats_AddBallEvent(event);
}

// Chooses the action for the reach point and stores it if there is still time. The plan is built
// in a local first, so a late result does not disturb the one in the record. Returns 1 when a new
// plan was stored.
int PlayerAI_PlanReachAction(Footballer *f, PlayerAIRecord *r, int playFlag, int raceWinner)
{
    if (!f || !r) return 0;
    ActionPlan plan{};
    ActionChain_Clear(&plan.chain);
    const bool notMoving = r->reachable ? !IsMoveToTargetKind(r->planKind) : true;
    int anim = ACTION_NO_ANIM;
    if (playFlag) anim = PlayerAI_ExecutePlayOption(&plan, f);
    // No option was to be played, or it built no chain: he meets the ball with the plain run or
    // with a move for its height.
    if (plan.chain.count == 0) {
        if (r->heightClass == PLAYERAI_PLAIN_CLASS || r->heightClass == 0) {
            anim = PlainRunAnim();
        } else {
            MoveRequest q{};
            q.heightClass = r->heightClass;
            q.headingGiven = notMoving ? 0 : 1;
            // A man who is moving to a target will have turned by then, so his planned heading
            // counts and not the present one.
            q.heading = notMoving ? Footballer_GetHeading(f) : r->heading;
            q.padDirection = PadDirection(f);
            const BallState *ball = MatchEntities_GetBall();
            if (ball) q.ballPosition = ball->position;
            q.ballValid = 1;
            q.ballHeading = r->ballHeading;
            q.approachHeading = r->approachHeading;
            q.ballVelocity = r->ballVelocity;
            q.sideCode = raceWinner ? think.raceSide : MOVETABLE_SIDE_NONE;
            anim = MoveTable_ChooseMove(f, &plan, &q);
        }
        // The move table may have built the chain itself; adding the animation again would play it
        // twice.
        if (anim != ACTION_NO_ANIM && anim != 0 && !plan.chain.built) ActionChain_AddAnim(&plan.chain, anim, 0);
    }
    ChainMeasure m{};
    ActionChain_Measure(&m, &plan.chain, ManHeight(f));
    // The ball is there before the animation makes contact: 12 frames left are too few for a
    // contact at frame 15. The old plan stays, or gets the plain approach animation if it is
    // empty.
    if (r->reachable && r->reachIndex < m.contactFrames) {
        if (r->plan.chain.count == 0) PlayerAI_AddApproachAnim(r);
        return 0;
    }
    if (playFlag) Footballer_AdvancePlayState(f);
    r->plannedAnim = plan.chain.count > 0 ? plan.chain.entries[0].requestedId : anim;
    PlayerAI_StorePlan(r, &plan);
    // The thinks start the take when the frames to the ball have come down to this number.
    r->actionFrames = m.contactFrames;
    ResetPowerBarFor(f);
    if (!playFlag) PlayerAI_DropStalePlay(f);
    return 1;
}

// Takes the ball with the stored plan. With finish the job ends whether or not control was
// granted, so a refused man does not keep trying with a spent plan.
int PlayerAI_TakeBall(Footballer *f, PlayerAIRecord *r, int fit, int note, int finish)
{
    if (!f || !r) return 0;
    int granted = 0;
    // The order matters: control is requested only for a chain that fits, so nobody holds the ball
    // without an action to play.
    if (fit && FitToReach(f, r) && Possession_RequestControl(f, 0, 1, 0)) {
        granted = 1;
        ManAction_SetRequestPending(f, 0);
        Action_Request262(f);
        PlayerAI_CommitPlay(f, &r->plan);
        if (note) Possession_NoteManInvolved(f);
    }
    if (finish) {
        EndJob(f);
        PlayerAI_ClearFinished(r);
    }
    return granted;
}

// ---------------------------------------------------------------------------
// Chase think

void PlayerAI_ChaseThink(Footballer *f)
{
    // One frame of a chasing man: count down, plan if needed, settle the race, then choose between
    // moving on and taking the ball. A take or a count that has run out ends his job at the
    // bottom.
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    if (!f || !r) return;
    const int state = Footballer_GetBrainState(f);
    // In the air state without a plan he works by first-touch target instead of by reach point.
    if (!r->reachable && state == BRAIN_AIR) {
        PlayerAI_FirstTouchThink(f);
        return;
    }
    // Before any planning, since a plan made in this frame already counts from the present path.
    CountDown(r);
    EvenPlanKind(r);
    bool isNew = false;
    if (!r->reachable && PlayerAI_MayPlan(f)) {
        int ok;
        if (state == BRAIN_AIR) {
            Vector4 t;
            int frames;
            PlayerAI_GetFirstTouchTarget(f, &t, &frames);
            ok = PlayerAI_PlanFirstTouch(f, r, frames) != PLAYERAI_FIRST_TOUCH_NONE && r->reachable;
        } else {
            ok = PlayerAI_PlanChase(f, r);
        }
        // A planner can fail after an earlier plan set other fields; the flag must then say that
        // there is nothing to reach.
        if (!ok) r->reachable = 0;
        PlayerAI_ClaimPlanner(f);
        isNew = true;
    }
    if (r->reachable) PlayerAI_RunBallRace(f, r);

    bool done = false;
    const int team = Footballer_GetTeam(f);
    int curState = state;
    if (curState == BRAIN_SHORT_LIST) {
        Footballer *earliest = PlayerAI_FindEarliestChaser(team);
        Footballer *lead = PlayerAI_GetLeadChaser(team);
        // About 8 frames at normal speed, fewer path steps when each frame covers more: a frame
        // scale of 2 leaves 4.
        const int margin = (int)(8.0f / FrameTiming_GetFrameScale());
        // A short-listed man is promoted when he is his team's earliest and is the lead himself,
        // there is no lead, or he beats the lead by more than the margin. The margin keeps two
        // nearly equal men from swapping roles.
        bool promote = r->reachable && earliest == f &&
                       (lead == f || !lead || r->reachIndex + margin < PlayerAI_GetReachIndex(lead));
        if (promote && Possession_IsPassInFlight() && Possession_GetPassKind() == POSSESSION_PASS) {
            // During a pass, an opponent who is as early or earlier rules the promotion out.
            Footballer *opp = PlayerAI_FindEarliestChaser(1 - team);
            if (opp && PlayerAI_GetReachIndex(opp) <= r->reachIndex) promote = false;
        }
        if (!promote) goto end;
        PlayerAI_DropStalePlay(f);
        Footballer_SetBrainState(f, BRAIN_HUMAN_CHASER);
        curState = BRAIN_HUMAN_CHASER;
    }
    {
        Footballer *winner = PlayerAI_GetBallRaceWinner();
        // The loser of a decided race keeps moving to his side point. A human chaser may take the
        // ball regardless of the race.
        const bool mayTake = winner == f || !think.race.raceDecided || curState == BRAIN_HUMAN_CHASER;
        bool ready = false, mayRequest = false, evaluate = false;
        const bool plain = r->heightClass == PLAYERAI_PLAIN_CLASS || r->heightClass == 0;
        const bool aboutToPlay = Footballer_IsAboutToPlay(f) && !Footballer_GetActionFlagA(f);
        if (r->reachable) {
            // The option evaluation is used only for a raised ball, with a stored action, and by
            // the lead chaser. In the frame of a new plan it usually waits, because that action
            // has just been worked out.
            evaluate = !plain && aboutToPlay && r->actionFrames > 0 && (!isNew || !PlayerAI_MayPlan(f)) &&
                       PlayerAI_GetLeadChaser(team) == f;
            if (!evaluate) {
                PlayerAI_PlanReachAction(f, r, plain ? aboutToPlay : 0, winner == f);
            } else {
                const int d = EvaluateMan(f, IsMoveToTargetKind(r->planKind) ? 1 : 2);
                // With a human pad on the team any decision counts as ready, even one to wait; a
                // computer team needs the decision to play.
                ready = TeamHasHumanPad(team) ? d != ONBALL_DECISION_NONE : d == ONBALL_DECISION_PLAY;
                if (ready) {
                    r->waiting = 0;
                    mayRequest = !MatchEntities_IsKeeperHolding() && d != ONBALL_DECISION_WAIT;
                }
            }
        }
        // There is no plan, or the ball is still more frames away than the action needs to
        // contact.
        if ((!r->reachable || r->actionFrames < r->reachIndex) && !ready) {
            const BallState *ball = MatchEntities_GetBall();
            const Vector4 *p = Footballer_GetPosition(f);
            // The ball lies at his feet, within 0.5 m and practically on the ground, and he has
            // not touched it yet. He makes a plan on the spot instead of running on.
            if (ball && !Footballer_HasTouchedBall(f) && ActionAnimData_DistanceSqXZ(&ball->position, p) < 0.25f &&
                ball->position.y <= Ball_GetRadius() + 0.08f) {
                r->reachPoint = ball->position;
                r->moveTarget = *p;
                // A provisional count that lets the action be planned; it is then set to the
                // action's own contact frames.
                r->reachIndex = 5;
                r->timeToReach = 5.0f * FrameTiming_GetFrameMs();
                r->reachable = 1;
                const int band = ContactWindows_BandOfHeight(f, ball->position.y);
                r->heightClass = band == 0 ? PLAYERAI_PLAIN_CLASS : band;
                PlayerAI_PlanReachAction(f, r, 0, 0);
                r->reachIndex = r->actionFrames;
                r->timeToReach = (float)r->actionFrames * FrameTiming_GetFrameMs();
            } else {
                if (!r->reachable) PlayerAI_Idle(f, r);
                else {
                    PlayerAI_CheckArrival(f, r);
                    Move(f, r);
                }
                goto end;
            }
        } else if (!ready && !mayTake) {
            PlayerAI_CheckArrival(f, r);
            Move(f, r);
            goto end;
        }
        // Take.
        SetContactHeight(r);
        if (!ready) {
            if (Footballer_IsAboutToPlay(f)) Footballer_AdvancePlayState(f);
            if (r->heightClass == PLAYERAI_PLAIN_CLASS) {
                PlayerAI_TakeBall(f, r, 1, 1, 1);
                // Remembered for PlayerAI_FitAfterTouch, which treats a ball last met in class 1
                // differently.
                think.lastHeightClass = r->heightClass;
            } else if (PlayerAI_DecideTaker(f, 0)) {
                // Only the man settled as this frame's taker requests control, so two men do not
                // both play the action.
                PlayerAI_TakeBall(f, r, 1, 1, 1);
                think.lastHeightClass = r->heightClass;
                if (r->heightClass >= 2 && r->heightClass <= 4) StampOpposingTimeSlot(f);
            }
            PlayerAI_CountPlannedStat(r->plannedAnim);
        } else {
            PlayerAI_StoreEvaluatedPlan(f, r, mayRequest);
            int granted = 0;
            if (mayRequest && PlayerAI_DecideTaker(f, 1)) granted = Possession_RequestControl(f, 0, 0, 0);
            // A volley without control is not handed over; other evaluated actions go ahead even
            // if control was refused.
            if (!((r->plan.actionKind == KICKKIND_VOLLEY_PASS || r->plan.actionKind == KICKKIND_VOLLEY_SHOT) && !granted)) {
                PlayerAI_HandOverEvaluated(f, &r->plan);
                think.lastHeightClass = r->heightClass;
            }
            if (granted) PlayerAI_ScheduleBallGuide(f);
        }
        done = true;
    }
end:
    // Past the meeting moment or after a take the job is over, and the hold on the ball is given
    // up as well.
    if (r->reachIndex < 0 || done) {
        EndJob(f);
        Possession_ReleaseHolder();
    }
}

// ---------------------------------------------------------------------------
// Receiver

int PlayerAI_RequestMatchesOption(const Footballer *f, int withCode39)
{
    // Checks that the pending request belongs to the chosen option, so that a chain built for one
    // kick is not stored for another.
    if (!Footballer_IsAboutToPlay(f)) return 1;
    const int option = Footballer_GetPlayOption(f);
    if (!ManAction_IsRequestPending(f))
        return !((option >= PLAYOPTION_SHOT && option <= PLAYOPTION_STRIKE_C) ||
                 (option >= PLAYOPTION_CROSS_A && option <= PLAYOPTION_CROSS_C));
    const int code = ManAction_GetRequestCode(f);
    switch (option) {
    case PLAYOPTION_SHOT:
        return code == ACTION_SHOT_FIRST_TIME || (withCode39 && code == ACTION_BAR_PRESS7_FIRST_TIME);
    case PLAYOPTION_AIMED_SHOT: return code == ACTION_AIMED_SHOT_FIRST_TIME;
    case PLAYOPTION_STRIKE_A: return code == ACTION_GOAL_STRIKE_BAR7_FIRST_TIME;
    case PLAYOPTION_STRIKE_B: return code == ACTION_GOAL_STRIKE_ZONE6_FIRST_TIME;
    case PLAYOPTION_STRIKE_C: return code == ACTION_GOAL_STRIKE_FIRST_TIME;
    case PLAYOPTION_CROSS_A: return code == ACTION_CROSS_VARIANT_FIRST_TIME;
    case PLAYOPTION_CROSS_B: return code == ACTION_SPARE_KICK_FIRST_TIME;
    case PLAYOPTION_CROSS_C: return code == ACTION_CROSS_FIRST_TIME;
    default: return 1;
    }
}

namespace {

// The stick of the team's first pad on a connected port, turned for the
// match camera, as a world direction; centred without a pad.
Vector4 TeamStick(const Footballer *f)
{
    // The stick's vertical axis is negated to become world z.
    const int port = PadSlot_GetTeamPad(MatchEntities_TeamToSide(Footballer_GetTeam(f)), 0);
    float x = 0.0f, y = 0.0f;
    if (port < 0 || !PadInput_ReadStick(port, &x, &y)) return Vector4{0, 0, 0, 0};
    return Vector4{x, 0.0f, -y, 0.0f};
}

// The receiver's opening phase, before the ball can be planned for. A through pass sends him to
// the aim point; on other kicks he may call for the ball.
void ReceiverRun(Footballer *f, bool announce)
{
    Footballer_SetBrainSubState(f, PLAYERAI_SUB_RECEIVER_RUN);
    const ManRef passer = Possession_GetPasserRef();
    const Footballer *p = MatchEntities_GetMan(passer.team, passer.slot);
    const int kind = p ? Footballer_GetActionKind(p) : 0;
    const bool through = kind == KICKKIND_PRIMARY_PASS || kind == KICKKIND_SECONDARY_PASS;
    if (!through) {
        // Under a touch mode a man the computer moves (control mode 2) is
        // left to the idle men; otherwise he calls for the ball.
        if (MatchEntities_GetTouchMode() == 0 && announce) Action_Request225(f);
        return;
    }
    // The pass's aim: the lofted candidate's for a lofted through pass,
    // else the ground candidate'think.
    Vector4 aim;
    PassChoice_GetAim(kind == 3 ? 1 : 0, &aim);
    Footballer_SetTargetPosition(f, &aim);
    const Vector4 zero = {0, 0, 0, 0};
    Action_Request101(f, &zero);
}

// Chooses how the receiver will meet the ball and stores it if contact comes in time and the
// request fits the option. Otherwise the earlier chain stays, or the approach animation fills an
// empty one. Running it again each frame lets a newly chosen option replace the plain run.
void PlanReceivingAction(Footballer *f, PlayerAIRecord *r)
{
    ActionPlan plan{};
    ActionChain_Clear(&plan.chain);
    const bool plays = Footballer_IsAboutToPlay(f) && !Footballer_GetActionFlagA(f);
    int anim = ACTION_NO_ANIM;
    if (!plays) {
        const bool notMoving = !r->reachable || !IsMoveToTargetKind(r->planKind);
        // Only slot 0 can get the standing animation here; the others use the run.
        if (Footballer_GetSlot(f) == 0) anim = notMoving ? ACTION_ANIM_MEET_STANDING : ACTION_ANIM_MEET_RUN;
        else anim = PlainRunAnim();
        if (!plan.chain.built) ActionChain_AddAnim(&plan.chain, anim, 0);
    } else {
        anim = PlayerAI_ExecutePlayOption(&plan, f);
    }
    ChainMeasure m{};
    ActionChain_Measure(&m, &plan.chain, ManHeight(f));
    const bool inTime = r->reachIndex >= m.contactFrames && PlayerAI_RequestMatchesOption(f, 1);
    if (inTime) {
        r->plannedAnim = plan.chain.count > 0 ? plan.chain.entries[0].requestedId : anim;
        PlayerAI_StorePlan(r, &plan);
        r->actionFrames = m.contactFrames;
        ResetPowerBarFor(f);
        if (plays) Footballer_AdvancePlayState(f);
        else PlayerAI_DropStalePlay(f);
    } else {
        if (r->plan.chain.count == 0) PlayerAI_AddApproachAnim(r);
        if (!plays) PlayerAI_DropStalePlay(f);
    }
}

// The kinds that run him to the ball to meet it.
bool IsRunKind(int kind)
{
    // Uses the numeric order of the sprint kinds, as PlayerAI_ExecuteMove does.
    return kind == PLAYERAI_KIND_RUN || kind == PLAYERAI_KIND_RUN_NOW ||
           (kind >= PLAYERAI_KIND_SPRINT && kind <= PLAYERAI_KIND_SPRINT_FAST);
}

// Within this of his run target he meets the ball from where he stands.
constexpr float kStandReach = 1.0f;

// His stored action meets the ball and his run target is next to him: the
// run itself would only turn him on the spot (to a point behind him, with
// his back to the ball).
bool StandsAtReachPoint(const Footballer *f, const PlayerAIRecord *r)
{
    if (r->plan.chain.count <= 0) return false;
    return ActionAnimData_DistanceSqXZ(&r->moveTarget, Footballer_GetPosition(f)) < kStandReach * kStandReach;
}

// Control is requested before the fit, the reverse of PlayerAI_TakeBall. That is why a chain that
// does not fit has to give the ball free again below. A refusal leaves the brain state as it is.
void ReceiverTake(Footballer *f, PlayerAIRecord *r)
{
    if (!Possession_RequestControl(f, 0, 1, 0)) return;
    Selection_SetStickAngle(f, Footballer_GetEndMoveDir(f));
    const int fitted = FitToReach(f, r);
    ManAction_SetRequestPending(f, 0);
    if (fitted) {
        SetContactHeight(r);
        Action_Request263(f);
        PlayerAI_CommitPlay(f, &r->plan);
        Possession_NoteManInvolved(f);
    } else {
        Possession_ClearHolder();
    }
    Footballer_SetBrainSubState(f, PLAYERAI_SUB_NONE);
    Footballer_SetBrainState(f, BRAIN_NONE);
}

} // namespace

// One frame of a receiver. While the pass is on its way and untouched, he only makes his run.
// After that he counts down, chooses his action, plans the meeting point and either takes the
// ball, waits for it or moves on.
void PlayerAI_ReceiverThink(Footballer *f)
{
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    if (!f || !r) return;
    // A new reception: no turn made yet.
    if (r->fresh) think.turnStarted = 0;
    BallState *ball = MatchEntities_GetBall();
    // With loose turns switched on, a ball closer than 0.95 m is put at his feet.
    if (g_tweak.looseTurns && ball && !Ball_IsPlaced(ball) &&
        ActionAnimData_DistanceSqXZ(&ball->position, Footballer_GetPosition(f)) < 0.95f * 0.95f)
        BallContact_PlaceAtFeet(ball, f);
    const Vector4 stick = TeamStick(f);
    // The player holds the stick during a loose turn: he turns to his heading instead of
    // continuing with the reception.
    if (!IsZeroXZ(stick) && ManState_GetLooseTurnFlag() && ball && !Ball_IsPlaced(ball)) {
        ReceiverRun(f, !think.turnStarted);
        ManAction_SetRequestPending(f, 0);
        Action_Request118(f);
        think.turnStarted = 1;
        return;
    }
    // The fresh mark grants one such frame even when no pass is in flight.
    if ((Possession_IsPassInFlight() && !Possession_IsTouchedSincePass()) || r->fresh) {
        ReceiverRun(f, !think.turnStarted);
        r->fresh = 0;
        return;
    }
    Footballer_SetBrainSubState(f, PLAYERAI_SUB_START);
    CountDown(r);
    // Chosen before the reach is planned, so a reach made in this frame has its action picked in
    // the next one.
    PlanReceivingAction(f, r);
    EvenPlanKind(r);
    PlayerAI_CheckArrival(f, r);
    if (!r->reachable) PlayerAI_PlanReceive(r, f);
    if (r->reachable) {
        // The frames to the ball have come down to the action's contact frames, so it must start
        // now for contact to happen at the ball.
        if (r->actionFrames >= r->reachIndex) {
            ReceiverTake(f, r);
            // Cleared even when control was refused, which makes him plan anew in the next frame.
            PlayerAI_ClearTaken(r);
        } else if (IsRunKind(r->planKind) && StandsAtReachPoint(f, r)) {
            // He faces the ball and waits for it where he stands.
            ManAction_SetRequestPending(f, 0);
            Action_Request225(f);
        } else {
            ManAction_SetRequestPending(f, 0);
            // Moves by the move target for every kind, which is why the receiver's plans copy the
            // reach point into it.
            PlayerAI_ExecuteMove(f, r->planKind, &r->moveTarget, r->ballHeading, &r->moveScales, r->extraFrames);
        }
    } else if (r->planKind == PLAYERAI_KIND_UNREACHABLE) {
        ManAction_SetRequestPending(f, 0);
    }
}

// ---------------------------------------------------------------------------
// First touch

void PlayerAI_GetFirstTouchTarget(const Footballer *f, Vector4 *outPoint, int *outFrames)
{
    // The first-touch target and its counter are kept by the on-ball evaluation and not in the
    // man's record, so a record reset does not clear them.
    if (outPoint) OnBallEval_GetTargetPoint(f, outPoint);
    if (outFrames) *outFrames = OnBallEval_GetManCounter(f);
}

void PlayerAI_SetFirstTouchTarget(const Footballer *f, const Vector4 *point, int frames)
{
    if (f && point) OnBallEval_SetTargetPoint(f, point, frames);
}

// From 6 m on he sprints. Nearer, he runs if his way is at least 22.5 degrees (0.3927 radians) off
// the ball's direction, and sprints if he goes along with it. A path of fewer than two points has
// no direction and gives the sprint.
int PlayerAI_FirstTouchMoveKind(const Vector4 *from, const Vector4 *to)
{
    if (!from || !to || ActionAnimData_DistanceSqXZ(from, to) >= 36.0f || BallPath_GetLength() < 2)
        return PLAYERAI_KIND_SPRINT_TO_PATH;
    const Vector4 &a = BallPath_GetPoint(0)->position, &b = BallPath_GetPoint(1)->position;
    const float ballHeading = std::atan2(b.z - a.z, b.x - a.x);
    const float toTarget = std::atan2(to->z - from->z, to->x - from->x);
    return std::fabs(std::remainder(toTarget - ballHeading, kTwoPi)) >= 0.3926991f ? PLAYERAI_KIND_RUN
                                                                                   : PLAYERAI_KIND_SPRINT_TO_PATH;
}

namespace {

// The first path step (on the pitch) that descends through the height: the
// point at that height on the step.
bool FallThrough(float height, Vector4 *out, int *index)
{
    const int n = BallPath_GetLength();
    for (int i = 1; i < n; i++) {
        const Vector4 &a = BallPath_GetPoint(i - 1)->position, &b = BallPath_GetPoint(i)->position;
        // Only the pitch length is tested, with 1 m to spare beyond the goal line; the sidelines
        // do not stop this walk.
        if (std::fabs(b.x) > kHalfLength + 1.0f) return false;
        if (a.y > height && b.y <= height) {
            // The division cannot fail, as one end is above the height and the other is not. From
            // 1.6 to 1.2 through 1.35 the share is 0.625.
            const float t = (a.y - height) / (a.y - b.y);
            *out = Vector4{a.x + (b.x - a.x) * t, height, a.z + (b.z - a.z) * t, 1.0f};
            *index = i;
            return true;
        }
    }
    return false;
}

void SetEntryTarget(Footballer *f) { OnBallEval_SetTargetToEntry(f); }

} // namespace

// Decides where a man in the air waits for the ball. With the ball in the wide attacking zone he
// prefers the place where it crosses his own line; elsewhere a random draw picks a contact height
// and lower ones serve as reserve.
void PlayerAI_PickFirstTouchTarget(Footballer *f)
{
    if (!f) return;
    const BallState *ball = MatchEntities_GetBall();
    const int sign = MatchEntities_GetAttackSign(Footballer_GetTeam(f));
    if (ball && PitchZone_IsIn(PITCHZONE_ATTACKING_WIDE_30, &ball->position, sign)) {
        const float mz = Footballer_GetPosition(f)->z;
        const int n = BallPath_GetLength();
        int cross = -1, low = -1, high = -1;
        Vector4 crossP{}, lowP{}, highP{};
        const bool startsDown = n > 0 && BallPath_GetPoint(0)->velocity.y < 0.0f;
        // A ball that starts on its way down has to bounce first before the low and high points
        // count; any other ball may use them at once.
        bool bounced = !startsDown;
        for (int i = 1; i < n; i++) {
            const BallPathPoint *a = BallPath_GetPoint(i - 1), *b = BallPath_GetPoint(i);
            if (!bounced && a->velocity.y < 0.0f && b->velocity.y >= 0.0f) bounced = true;
            // A sign change of the distance to his z line, or a touch of it, marks the crossing; a
            // step without movement in z is left out.
            if (cross < 0 && (a->position.z - mz) * (b->position.z - mz) <= 0.0f && a->position.z != b->position.z) {
                cross = i;
                crossP = b->position;
            }
            if (!bounced) continue;
            if (low < 0 && a->position.y > 0.3f && b->position.y <= 0.3f) {
                low = i;
                lowP = b->position;
            }
            if (high < 0 && a->position.y > 1.8f && b->position.y <= 1.8f) {
                high = i;
                highP = b->position;
            }
        }
        if (cross < 0) {
            SetEntryTarget(f);
            return;
        }
        // The ball is between 0.3 and 1.8 where it crosses his line, so he can meet it there
        // without waiting for another height.
        if (crossP.y >= 0.3f && crossP.y <= 1.8f) {
            PlayerAI_SetFirstTouchTarget(f, &crossP, cross);
        } else if (low >= 0 && high >= 0) {
            const Vector4 *p = Footballer_GetPosition(f);
            // Both heights are available: the one nearer to him wins, and on a tie the lower.
            const bool lowNearer = ActionAnimData_DistanceSqXZ(&lowP, p) <= ActionAnimData_DistanceSqXZ(&highP, p);
            PlayerAI_SetFirstTouchTarget(f, lowNearer ? &lowP : &highP, lowNearer ? low : high);
        } else if (low >= 0) {
            PlayerAI_SetFirstTouchTarget(f, &lowP, low);
        } else if (high >= 0) {
            PlayerAI_SetFirstTouchTarget(f, &highP, high);
        } else {
            PlayerAI_SetFirstTouchTarget(f, &crossP, cross);
        }
        return;
    }
    // A draw of 10 or less tries only 0.5; up to 70 it tries 1.35 and then 0.5; above that 1.7
    // first. The loop takes the first height the ball falls through, so a low ball still ends up
    // with a usable target.
    const int d = GameRandom_SequenceInt(100);
    float tries[3] = {0.5f, 0, 0};
    int count = 1;
    if (d - 10 > 0) {
        if (d - 70 <= 0) {
            tries[0] = 1.35f;
            tries[1] = 0.5f;
            count = 2;
        } else {
            tries[0] = 1.7f;
            tries[1] = 1.35f;
            tries[2] = 0.5f;
            count = 3;
        }
    }
    for (int i = 0; i < count; i++) {
        Vector4 p;
        int index;
        if (FallThrough(tries[i], &p, &index)) {
            PlayerAI_SetFirstTouchTarget(f, &p, index);
            return;
        }
    }
    SetEntryTarget(f);
}

// One frame of a man waiting for a raised ball. The sub-states lead from going to the target
// through setting up or collecting to the take, and several can follow one another in the same
// frame.
void PlayerAI_FirstTouchThink(Footballer *f)
{
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    if (!f || !r) return;
    // Before the counter is read, so that the comparisons below use this frame's value.
    OnBallEval_DecrementManCounter(f);
    Vector4 target;
    int frames;
    PlayerAI_GetFirstTouchTarget(f, &target, &frames);
    if (Possession_IsPassInFlight() && Possession_GetPassKind() != POSSESSION_PASS && !Possession_IsTouchedSincePass()) {
        r->fresh = 0;
        Action_Request225(f);
        return;
    }
    int sub = Footballer_GetBrainSubState(f);
    if (sub == PLAYERAI_SUB_NONE) sub = PLAYERAI_SUB_GO;
    const float tolerance = 0.5f;
    const Vector4 *p = Footballer_GetPosition(f);
    const int kind = PlayerAI_FirstTouchMoveKind(p, &target);
    const bool playsOption = Footballer_IsAboutToPlay(f) && Footballer_GetPlayOption(f) >= PLAYOPTION_FALLBACK_SHOT &&
                             Footballer_GetPlayOption(f) <= PLAYOPTION_FALLBACK_POWER_KICK;
    bool moved = false, setUp = false;
    if (sub == PLAYERAI_SUB_GO) {
        r->waiting = 0;
        // Within 0.5 m of the target he stops and prepares his action.
        if (ActionAnimData_DistanceSqXZ(p, &target) > tolerance * tolerance) {
            PlayerAI_ExecuteMove(f, kind, &target, Footballer_GetHeading(f), nullptr, 0);
            r->planKind = kind;
        } else {
            Action_Request225(f);
            sub = PLAYERAI_SUB_SET_UP;
        }
        // A fallback option is prepared by the evaluation in the collect state, so he goes there
        // directly, whether or not he has arrived.
        if (playsOption) {
            ManAction_SetRequestPending(f, 0);
            sub = PLAYERAI_SUB_COLLECT;
        }
        Footballer_SetBrainSubState(f, sub);
        moved = true;
    }
    if (sub == PLAYERAI_SUB_SET_UP) {
        setUp = true;
        const BallState *ball = MatchEntities_GetBall();
        // If he has just posted his call in the go state, turning to the ball here would overwrite
        // it.
        if (!moved && ball) {
            const float h = std::atan2(ball->position.z - p->z, ball->position.x - p->x);
            PlayerAI_ExecuteMove(f, PLAYERAI_KIND_FACE, &ball->position, h, nullptr, 0);
        }
        ActionPlan plan{};
        ActionChain_Clear(&plan.chain);
        MoveRequest q{};
        q.heightClass = MoveTable_HeightClass(target.y);
        q.headingGiven = 1;
        q.heading = Footballer_GetHeading(f);
        if (ball) q.ballPosition = ball->position;
        q.ballValid = 1;
        q.ballHeading = r->ballHeading;
        q.approachHeading = r->approachHeading;
        q.ballVelocity = r->ballVelocity;
        q.sideCode = MOVETABLE_SIDE_NONE;
        const int anim = MoveTable_ChooseMove(f, &plan, &q);
        if (anim != ACTION_NO_ANIM && !plan.chain.built) ActionChain_AddAnim(&plan.chain, anim, 0);
        ChainMeasure m{};
        ActionChain_Measure(&m, &plan.chain, ManHeight(f));
        const float ms = FrameTiming_GetFrameMs();
        // Either count may show that enough time is left, since the record's index and the
        // target's counter are kept separately.
        const bool inTime = (ms * (float)r->reachIndex > m.contactTime || ms * (float)frames > m.contactTime) &&
                            PlayerAI_RequestMatchesOption(f, 0);
        if (inTime && plan.chain.count > 0) {
            r->plannedAnim = plan.chain.entries[0].requestedId;
            PlayerAI_StorePlan(r, &plan);
            if (Footballer_IsAboutToPlay(f)) Footballer_AdvancePlayState(f);
            else PlayerAI_DropStalePlay(f);
        } else if (r->plan.chain.count == 0) {
            PlayerAI_AddApproachAnim(r);
        }
        r->waiting = 1;
        // The ball has dropped under 0.4: the raised contact is no longer possible and the job
        // ends.
        if (ball && ball->position.y < 0.4f) sub = PLAYERAI_SUB_NONE;
        else if (playsOption) sub = PLAYERAI_SUB_COLLECT;
        else {
            sub = PLAYERAI_SUB_SET_UP;
            // The ball passes his contact point before the contact: take.
            Vector4 contact{};
            ActionChain_MeasureContactOffset(&contact, &r->plan.chain, ManHeight(f));
            Vector4 world;
            ActionChain_ToWorld(&world, &contact, Footballer_GetHeading(f));
            const Vector4 at = {p->x + world.x, 0, p->z + world.z, 1};
            // Frames until his contact. Only ball positions before that moment are compared.
            const int limit = ms > 0 ? (int)(m.contactTime / ms) : 0;
            for (int i = 1; i < limit && i < BallPath_GetLength(); i++) {
                const Vector4 &a = BallPath_GetPoint(i)->position;
                // The ball comes within 0.5 m of the contact point earlier than planned, so
                // waiting longer would miss it.
                if (ActionAnimData_DistanceSqXZ(&a, &at) < 0.25f && r->plannedAnim != ACTION_NO_ANIM) {
                    ManAction_SetRequestPending(f, 0);
                    sub = PLAYERAI_SUB_TAKE;
                    break;
                }
            }
        }
    }
    bool allowRequest = false, fromCollect = false;
    if (sub == PLAYERAI_SUB_COLLECT) {
        fromCollect = true;
        Footballer *opp = OpposingChaser(f, true);
        if (opp) {
            Vector4 ot;
            int of;
            PlayerAI_GetFirstTouchTarget(opp, &ot, &of);
            const PlayerAIRecord *o = PlayerAI_GetRecord(opp);
            if (o && !o->thought) of--;
            // The opponent gets there first, so this man takes a point beside him and adopts his
            // timing.
            if (of < frames && of >= 0 && of < 128) {
                const Vector4 beside = BesideTarget(ot, *p, r->ballHeading, nullptr);
                PlayerAI_SetFirstTouchTarget(f, &beside, of);
                target = beside;
                // The target has moved, so he must go there before he can wait again.
                r->waiting = 0;
            }
        }
        // The option kind depends on whether he already stands waiting.
        const int d = EvaluateMan(f, r->waiting ? 1 : 2);
        ManAction_SetRequestPending(f, 0);
        if (r->waiting) {
            Action_Request225(f);
        } else if (ActionAnimData_DistanceSqXZ(p, &target) <= tolerance * tolerance) {
            r->waiting = 1;
            Action_Request221(f);
        } else {
            PlayerAI_ExecuteMove(f, kind, &target, Footballer_GetHeading(f), nullptr, 0);
            r->planKind = kind;
        }
        if (d != ONBALL_DECISION_NONE) {
            r->waiting = 0;
            allowRequest = !MatchEntities_IsKeeperHolding() && d != ONBALL_DECISION_WAIT;
            sub = PLAYERAI_SUB_TAKE;
        }
    }
    bool ended = false;
    if (sub == PLAYERAI_SUB_TAKE) {
        bool granted = false;
        // Evaluated from left to right: control is requested only after the taker has been
        // settled.
        if (allowRequest && PlayerAI_DecideFirstTouchTaker(f) && Possession_RequestControl(f, 0, 0, 0)) {
            granted = true;
            if (setUp) {
                PlayerAI_CountPlannedStat(r->plannedAnim);
                if (MoveTable_HeightClass(target.y) != 1) StampOpposingTimeSlot(f);
            } else {
                PlayerAI_ScheduleBallGuide(f);
            }
        }
        // Without control a prepared action or a volley is dropped; only other kinds of action
        // still go ahead.
        if (granted || (!setUp && r->plan.actionKind != KICKKIND_VOLLEY_PASS && r->plan.actionKind != KICKKIND_VOLLEY_SHOT)) {
            // Coming from the collect state, the plan exists only in the evaluation and has to be
            // stored before it is handed over.
            if (fromCollect) PlayerAI_StoreEvaluatedPlan(f, r, 0);
            PlayerAI_HandOverEvaluated(f, &r->plan);
            think.lastHeightClass = MoveTable_HeightClass(target.y);
        }
        ended = true;
    } else {
        Footballer_SetBrainSubState(f, sub);
        ended = sub == PLAYERAI_SUB_NONE;
    }
    if (ended) {
        EndJob(f);
        Possession_ReleaseHolder();
    }
    r->fresh = 0;
}

// ---------------------------------------------------------------------------
// Holder, one-two, after touch

void PlayerAI_HolderThink(Footballer *f)
{
    // One frame of the man on the ball. He picks a chain for his option or stick, stores it when
    // it differs from the last one, and starts it once the ball comes within the chain's reach;
    // until then he traps.
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    if (!f || !r) return;
    ActionPlan plan{};
    ActionChain_Clear(&plan.chain);
    const bool plays = Footballer_IsAboutToPlay(f) && !Footballer_GetActionFlagA(f);
    if (!plays) {
        const Vector4 dir = PadDirection(f);
        if (!IsZeroXZ(dir)) {
            ActionChain_AddAnim(&plan.chain, ACTION_ANIM_MEET_RUN, 0);
        } else {
            // Without stick input the standing meeting needs a lead-in, and its contact is then
            // moved by 0.5.
            ActionChain_AddAnim(&plan.chain, PLAYERAI_ANIM_STANDING_MEET_LEAD_IN, 0);
            if (ActionChain_AddAnim(&plan.chain, ACTION_ANIM_MEET_STANDING, 0))
                ActionChain_ShiftLastContacts(&plan.chain, 0.5f, 0.0f, 0.0f);
        }
    } else {
        PlayerAI_ExecutePlayOption(&plan, f);
    }
    bool changed = false;
    if (Footballer_IsAboutToPlay(f) && ManAction_IsRequestPending(f)) {
        const int code = ManAction_GetRequestCode(f);
        // The first request is only remembered. A different one later means that the player has
        // changed his mind while the chain stayed the same.
        if (r->rememberedRequest == 0) r->rememberedRequest = code;
        else if (code != r->rememberedRequest) {
            r->rememberedRequest = code;
            changed = true;
        }
    }
    ChainMeasure m{};
    ActionChain_Measure(&m, &plan.chain, ManHeight(f));
    const int last = ActionChain_GetLastAnimId(&plan.chain);
    const int storedLast = r->plan.chain.count > 0 ? ActionChain_GetLastAnimId(&r->plan.chain) : -1;
    // Comparing the last animation avoids storing the same chain again each frame. While he is
    // reachable it is renewed anyway, so the counts start afresh.
    if (r->reachable || last != storedLast) {
        r->plannedAnim = plan.chain.count > 0 ? plan.chain.entries[0].requestedId : ACTION_NO_ANIM;
        PlayerAI_StorePlan(r, &plan);
        r->planKind = PLAYERAI_KIND_TRAP;
        r->actionFrames = m.contactFrames;
        r->reachIndex = m.contactFrames;
        const BallPathPoint *pt = BallPath_GetPoint(m.contactFrames);
        if (pt) r->reachPoint = pt->position;
        r->reachable = 1;
        ResetPowerBarFor(f);
        if (plays) Footballer_AdvancePlayState(f);
    } else if (changed) {
        // Same chain but a new request: only the kick data is exchanged.
        r->plan.kick = plan.kick;
    }
    float reach = 0.0f;
    for (int i = 0; i < r->plan.chain.count; i++) {
        ActionChain one{};
        ActionChain_Clear(&one);
        one.entries[0] = r->plan.chain.entries[i];
        one.count = 1;
        ChainMeasure e{};
        ActionChain_MeasureDisplacement(&e, &one, ManHeight(f));
        // Sums the planar travel of each link with a quarter added: links of 1 m and 2 m give 3.75
        // m.
        reach += 1.25f * std::sqrt(ActionChain_PlanarLengthSq(&e.totalDisplacement));
    }
    const BallPathPoint *at = BallPath_GetPoint(r->actionFrames);
    const Vector4 *p = Footballer_GetPosition(f);
    const int anim = FootballerAnim_GetAnimId(f);
    const bool ready = AnimHasFlag(anim, ANIMPROP_INTERRUPTIBLE) || plays;
    // The ball at the contact frame lies within that reach, and his animation may be interrupted
    // or an option is waiting.
    if (r->reachable && ready && at && reach * reach > ActionAnimData_DistanceSqXZ(&at->position, p)) {
        FitToReach(f, r);
        ManAction_SetRequestPending(f, 0);
        Action_Request264(f);
        PlayerAI_CommitPlay(f, &r->plan);
        Footballer_SetBrainState(f, BRAIN_NONE);
        Footballer_SetBrainSubState(f, PLAYERAI_SUB_NONE);
        PlayerAI_DropStalePlay(f);
        PlayerAI_ClearSpent(r);
    } else {
        PlayerAI_ExecuteMove(f, PLAYERAI_KIND_TRAP, &r->reachPoint, Footballer_GetHeading(f), nullptr, 0);
    }
}

// After a one-two he runs on towards the opposing goal line, keeping his z. Right after his own
// touch he uses the faster sprint.
void PlayerAI_OneTwoThink(Footballer *f, int touchedLastFrame)
{
    if (!f) return;
    const int sign = MatchEntities_GetAttackSign(Footballer_GetTeam(f));
    const Vector4 *p = Footballer_GetPosition(f);
    Vector4 target;
    // In the last 6 percent of the half he turns to the middle of the pitch instead, at the same
    // x. Otherwise the target lies well beyond the goal line, so he does not slow down on the way.
    if ((float)sign * p->x > 0.94f * kHalfLength) target = Vector4{p->x, 0.0f, 0.0f, 1.0f};
    else target = Vector4{(float)sign * 2.0f * kHalfLength, 0.0f, p->z, 1.0f};
    const float heading = std::atan2(target.z - p->z, target.x - p->x);
    PlayerAI_ExecuteMove(f, touchedLastFrame ? PLAYERAI_KIND_SPRINT_FAST : PLAYERAI_KIND_SPRINT_TO_PATH, &target,
                         heading, nullptr, 0);
}

// Looks for a contact window in which the next touch fits his animation exactly, and stores it. It
// answers 1 only when the contact frame falls inside a window and the ball is then within reach.
int PlayerAI_FitAfterTouch(Footballer *f, PlayerAIRecord *r, const ContactWindows *windows, int plays)
{
    if (!f || !r || !windows) return 0;
    const int sectors = ManAction_GetRequestCode(f) == ACTION_SPRINT ? 16 : 8;
    // A man whose current animation is turning him has no settled direction to plan from. While
    // sprinting the directions are told apart more finely.
    if (SectorOf(Footballer_GetHeading(f), sectors) != SectorOf(Footballer_GetEndHeading(f), sectors)) return 0;
    const Vector4 pad = PadDirection(f);
    // The stick points more than 22.5 degrees away from where he will face.
    const bool turns = !IsZeroXZ(pad) &&
                       std::fabs(std::remainder(std::atan2(pad.z, pad.x) - Footballer_GetEndHeading(f), kTwoPi)) >
                           0.3926991f;
    // After one plain take, only a turn or a play option allows another.
    if (!plays && !turns && think.afterTouchLatch) return 0;
    const BallState *ball = MatchEntities_GetBall();
    const bool bounced = ball && Ball_HasBouncedSinceKick(ball);
    bool passedBand0 = false;
    for (int i = 0; i < windows->count; i++) {
        const ContactEntry &entry = windows->windows[i][CONTACT_WINDOW_ENTRY];
        const ContactEntry &exit = windows->windows[i][CONTACT_WINDOW_EXIT];
        const int band = entry.band;
        if (band != 0 && band != 1) continue;
        // The higher band is used only for a turn, after a bounce, or once a low window has been
        // passed over.
        if (band == 1 && !(turns || bounced || passedBand0)) continue;
        // His last contact was in class 1 and the ball has not bounced since, so the first low
        // window is skipped.
        if (band == 0 && think.lastHeightClass == 1 && !bounced && !passedBand0 && !plays) {
            passedBand0 = true;
            continue;
        }
        ActionPlan plan{};
        ActionChain_Clear(&plan.chain);
        if (plays) {
            PlayerAI_ExecutePlayOption(&plan, f);
        } else if (band == 1) {
            MoveRequest q{};
            q.heightClass = 1;
            q.heading = Footballer_GetHeading(f);
            q.padDirection = pad;
            const int anim = MoveTable_ChooseMove(f, &plan, &q);
            if (anim != ACTION_NO_ANIM && !plan.chain.built) ActionChain_AddAnim(&plan.chain, anim, 0);
        } else {
            ActionChain_AddAnim(&plan.chain, ACTION_ANIM_MEET_RUN, 0);
        }
        ChainMeasure m{};
        ActionChain_Measure(&m, &plan.chain, ManHeight(f));
        const int c = m.contactFrames;
        Vector4 point;
        bool tried = true;
        // The contact frame decides which ball position counts: the window's entry, its exit, or
        // the path point between them. Outside the window there is no contact.
        if (c == entry.step) point = entry.position;
        else if (c == exit.step) point = exit.position;
        else if (c > entry.step && c < exit.step && BallPath_GetPoint(c)) point = BallPath_GetPoint(c)->position;
        else tried = false;
        if (tried) {
            const float reach = 1.25f * std::sqrt(ActionChain_PlanarLengthSq(&m.totalDisplacement));
            if (ActionAnimData_DistanceSqXZ(&point, Footballer_GetPosition(f)) < reach * reach) {
                r->plannedAnim = plan.chain.count > 0 ? plan.chain.entries[0].requestedId : ACTION_NO_ANIM;
                PlayerAI_StorePlan(r, &plan);
                r->heightClass = band;
                r->reachIndex = c;
                r->timeToReach = (float)c * FrameTiming_GetFrameMs();
                r->reachPoint = point;
                r->reachable = 1;
                return 1;
            }
        }
        // This window opens only after the contact frame, so the following ones are not examined.
        if (entry.step > c) break;
    }
    return 0;
}

// One frame of a man following up his own touch. A play option is judged first; otherwise the next
// touch is fitted into a contact window, and without one he runs on along the path.
void PlayerAI_AfterTouchThink(Footballer *f)
{
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    if (!f || !r) return;
    r->planKind = PLAYERAI_KIND_RUN;
    bool plays = false;
    if (Footballer_IsAboutToPlay(f) && !Footballer_GetActionFlagA(f)) {
        const int d = EvaluateMan(f, 2);
        if (d == ONBALL_DECISION_PLAY) {
            r->waiting = 0;
            PlayerAI_StoreEvaluatedPlan(f, r, 0);
            const int granted = Possession_RequestControl(f, 0, 0, 1);
            if ((r->plan.actionKind == KICKKIND_VOLLEY_PASS || r->plan.actionKind == KICKKIND_VOLLEY_SHOT) && granted) {
                PlayerAI_HandOverEvaluated(f, &r->plan);
                think.lastHeightClass = r->heightClass;
                PlayerAI_ScheduleBallGuide(f);
            }
            // The decision to play ends his job in any case, even if control was refused or the
            // action was not handed over.
            EndJob(f);
            return;
        }
        plays = true;
    }
    // Shared by all men and refilled on each call, like the windows in PlayerAI_PlanChase.
    static ContactWindows windows;
    ContactWindows_Build(&windows, f, 0);
    const int fitted = PlayerAI_FitAfterTouch(f, r, &windows, plays);
    if (!fitted) {
        if (!think.afterTouchLatch) {
            // A far point of the path, so that he keeps running with the ball. After a plain take
            // he is not sent again.
            const BallPathPoint *pt = BallPath_GetPoint(127);
            if (pt) PlayerAI_ExecuteMove(f, PLAYERAI_KIND_RUN, &pt->position, Footballer_GetHeading(f), nullptr, 0);
        }
        return;
    }
    if (plays) Footballer_AdvancePlayState(f);
    SetContactHeight(r);
    if (r->heightClass == PLAYERAI_PLAIN_CLASS) {
        PlayerAI_TakeBall(f, r, 1, 0, 1);
    } else {
        // A plain touch does not end the job, since he may touch the ball again; a play option
        // does.
        PlayerAI_TakeBall(f, r, 1, 1, plays ? 1 : 0);
        if (!plays) think.afterTouchLatch = 1;
        if (r->heightClass != 1) StampOpposingTimeSlot(f);
    }
    think.lastHeightClass = r->heightClass;
    PlayerAI_CountPlannedStat(r->plannedAnim);
}
