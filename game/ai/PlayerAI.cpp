#include "game/ai/PlayerAI.h"

#include <cmath>

#include "game/actions/KickAction.h"
#include "game/actions/ManAction.h"
#include "game/actions/ManState.h"
#include "game/control/Aftertouch.h"
#include "game/control/Selection.h"
#include "game/control/Support.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"

namespace {

constexpr int kTeams = 2;
constexpr int kSlots = 11;
// Brain states whose men may lead their team's chase.
constexpr int32_t kLeadStates = BRAIN_RECEIVER | BRAIN_AIR | BRAIN_CHASER | BRAIN_HUMAN_CHASER;

struct PathFacts {
    int risesAbove2;
    int firstBounce;
    int lastUsable;
};

struct Claim {
    int claimed;
    int team;
    int slot;
};

struct Module {
    PlayerAIRecord records[kTeams][kSlots];
    int frameCounter;
    Claim claim;
    Footballer *leadChaser[kTeams];
    int passReceiver[kTeams];
    ChainMeasure runMeasure[2]; // [0] run, [1] sprint
    PlayerAIRunMetrics runMetrics[2];
    PathFacts facts;
};

Module s;

bool InStore(int team, int slot) { return team >= 0 && team < kTeams && slot >= 0 && slot < kSlots; }

PlayerAIRecord *RecordAt(int team, int slot) { return InStore(team, slot) ? &s.records[team][slot] : nullptr; }

const Vector4 kOrigin = {0.0f, 0.0f, 0.0f, 1.0f};

bool OnPitch(const Vector4 &p) { return std::fabs(p.x) < 52.66f && std::fabs(p.z) < 35.002502f; }

// The chain of one animation at rate 1 for a man of 1.8 m: where it takes
// him and in what time.
void TakeRunMeasure(int which, int anim)
{
    ActionChain chain{};
    ActionChain_Clear(&chain);
    ChainMeasure &m = s.runMeasure[which];
    m = ChainMeasure{};
    if (ActionChain_AddAnimAtRate(&chain, anim, 1.0f)) ActionChain_Measure(&m, &chain, 1.8f);
    PlayerAIRunMetrics &r = s.runMetrics[which];
    r.distance = std::sqrt(m.totalDisplacement.x * m.totalDisplacement.x +
                           m.totalDisplacement.z * m.totalDisplacement.z);
    r.time = m.totalTime;
    // An animation that is not loaded has no time: no speed rather than a
    // division by zero.
    r.speed = r.time > 0.0f ? r.distance / r.time : 0.0f;
}

Footballer *FindChaser(int team, int32_t mask, bool anyState)
{
    if (team < 0 || team >= kTeams) return nullptr;
    Footballer *best = nullptr;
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

void PlayerAI_StorePlan(PlayerAIRecord *r, const ActionPlan *plan)
{
    if (!r || !plan) return;
    if (&r->plan != plan) r->plan = *plan;
    r->plan.flags = (uint16_t)((r->plan.flags & 0xE03F) | 0x30);
}

void PlayerAI_ResetAll()
{
    for (auto &team : s.records)
        for (PlayerAIRecord &r : team) PlayerAI_ResetRecord(&r);
}

void PlayerAI_InitAll()
{
    s = Module{};
    for (int t = 0; t < kTeams; t++) {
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
    TakeRunMeasure(0, ACTION_ANIM_MEET_RUN);
    TakeRunMeasure(1, ACTION_ANIM_MEET_SPRINT);
}

void PlayerAI_StartFrame()
{
    s.frameCounter++;
    s.claim = Claim{};
}

void PlayerAI_ClearPlanStamps()
{
    s.frameCounter = 0;
    for (auto &team : s.records)
        for (PlayerAIRecord &r : team) r.planStamp = 0;
}

int PlayerAI_GetFrameCounter() { return s.frameCounter; }

int PlayerAI_MayPlan(const Footballer *f)
{
    if (!f || Aftertouch_IsActive()) return 0;
    const int team = Footballer_GetTeam(f), slot = Footballer_GetSlot(f);
    if (s.claim.claimed && s.claim.team == team && s.claim.slot == slot) return 0;
    if (Support_IsSupporter(f) || Selection_IsControlled(f)) return 1;
    return s.claim.claimed ? 0 : 1;
}

void PlayerAI_ClaimPlanner(const Footballer *f)
{
    if (!f) return;
    s.claim = Claim{1, Footballer_GetTeam(f), Footballer_GetSlot(f)};
}

Footballer *PlayerAI_FindLeadChaser(int team, int32_t stateMask) { return FindChaser(team, stateMask, false); }

Footballer *PlayerAI_FindEarliestChaser(int team) { return FindChaser(team, 0, true); }

void PlayerAI_UpdateLeadChasers()
{
    for (int t = 0; t < kTeams; t++) s.leadChaser[t] = PlayerAI_FindLeadChaser(t, kLeadStates);
}

Footballer *PlayerAI_GetLeadChaser(int team) { return team >= 0 && team < kTeams ? s.leadChaser[team] : nullptr; }

Footballer *PlayerAI_FindFirstInState(int team, int32_t state)
{
    if (team < 0 || team >= kTeams) return nullptr;
    for (int slot = 0; slot < kSlots; slot++) {
        Footballer *f = MatchEntities_GetMan(team, slot);
        if (f && Footballer_GetBrainState(f) == state) return f;
    }
    return nullptr;
}

void PlayerAI_ResetForState(const Footballer *f, int clearEpisode)
{
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    if (!r) return;
    PlayerAI_ResetRecord(r);
    r->fresh = 1;
    if (clearEpisode) r->plannedThisEpisode = 0;
}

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
    r->planKind = PLAYERAI_KIND_FINISHED;
}

int PlayerAI_HandOverAction(ActionPlan *plan, Footballer *f, int code)
{
    const PlayerAIRecord *r = PlayerAI_GetRecord(f);
    if (!r || !plan) return ACTION_NO_ANIM;
    *plan = r->plan;
    if (code == ACTION_BRAIN_PLAY_OPTION && plan->chain.built && plan->chain.count > 0)
        return plan->chain.entries[0].requestedId;
    return r->plannedAnim;
}

void PlayerAI_GetReachTarget(const Footballer *f, Vector4 *out, int *outValid)
{
    const PlayerAIRecord *r = PlayerAI_GetRecord(f);
    if (out) *out = r ? r->reachPoint : kOrigin;
    if (outValid) *outValid = r ? r->reachable : 0;
}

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

void PlayerAI_SetReachable(const Footballer *f, int reachable)
{
    if (PlayerAIRecord *r = PlayerAI_GetRecord(f)) r->reachable = reachable ? 1 : 0;
}

int PlayerAI_GetLookTarget(const Footballer *f, Vector4 *out)
{
    const PlayerAIRecord *r = PlayerAI_GetRecord(f);
    if (!r || !r->reachable) return 0;
    if (out) *out = r->reachPoint;
    return 1;
}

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
    if (f) Selection_GetTargetPoint(f, out);
}


void PlayerAI_ClearPassReceivers()
{
    for (int &slot : s.passReceiver) slot = -1;
}

void PlayerAI_RestartReset() { PlayerAI_ResetAll(); }
void PlayerAI_InitFrameConstants() {}
void PlayerAI_ControlGained() {}

void PlayerAI_UpdatePathFacts()
{
    const int length = BallPath_GetLength();
    const float still = 0.0001f * FrameTiming_GetFrameScale();
    PathFacts f{0, length - 1, 1};
    float apex = 1000.0f;
    bool entered = false, leftPitch = false, bounced = false;
    for (int i = 1; i < length; i++) {
        // The path came back after leaving the pitch: nothing after counts.
        if (leftPitch) break;
        const BallPathPoint *prev = BallPath_GetPoint(i - 1);
        const BallPathPoint *p = BallPath_GetPoint(i);
        const bool on = OnPitch(p->position);
        if (on) entered = true;
        else if (entered) leftPitch = true;
        if (p->position.y > 2.0f) f.risesAbove2 = 1;
        const bool settled = apex <= 2.8f || (p->position.y <= 2.8f && std::fabs(p->velocity.y) < still);
        if (!settled && (on || !entered)) {
            if (prev->velocity.y > 0.0f && p->velocity.y <= 0.0f) apex = prev->position.y;
            if (!bounced && prev->velocity.y < 0.0f && p->velocity.y >= 0.0f) {
                bounced = true;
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
