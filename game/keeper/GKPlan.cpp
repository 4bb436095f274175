/*
 * Plans and launches the goalkeeper's saves for both teams. Tables built at match start hold each
 * save animation's contact point, contact time and zone flags. Each frame the update discards the
 * old plans, walks the ball's predicted path to fill up to three candidates (A, B, C) per keeper,
 * marks which are due and lets a decision pick one. Execution then commits it: the animation is
 * stretched and shifted to meet the ball, the contact is stored for the executor, and action 240
 * is requested. All of this works on one file-wide state, so the match-start build must come
 * before any evaluation.
 */
#include "game/keeper/GKPlan.h"

#include "game/actions/Action.h"
#include "game/actions/ActionAnimData.h"
#include "game/actions/ActionChain.h"
#include "game/actions/AnimProp.h"
#include "game/actions/BallContact.h"
#include "game/ai/PitchZone.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/common/Tweak.h"
#include "game/keeper/GKAction.h"
#include "game/keeper/GKAttr.h"
#include "game/keeper/GKCaption.h"
#include "game/keeper/GKCover.h"
#include "game/keeper/GKGoalMouth.h"
#include "game/keeper/GKHooks.h"
#include "game/keeper/GKIntercept.h"
#include "game/keeper/GKReach.h"
#include "game/keeper/GKRecover.h"
#include "game/keeper/GKSave.h"
#include "game/keeper/GKSaveDecision.h"
#include "game/keeper/GKSaveHierarchy.h"
#include "game/keeper/GKShotWatch.h"
#include "game/keeper/GKState.h"
#include "game/match/Angle.h"
#include "game/match/BallTypes.h"
#include "game/match/BallGuide.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/Geom.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/MatchTick.h"
#include "game/match/PitchGeom.h"
#include "game/match/Possession.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Marks a float that was never filled in. The pattern is a finite number and not a NaN, so a plain
// == finds it, which GKPlan_BuildChain relies on for the planned heading.
constexpr uint32_t kUnsetBits = 0x4B3C614Fu;
constexpr float kGoalLine = 52.46f;
// With kGoalLine this makes the parking spot for absent opponents. Its |z| of 34.8 lies well
// outside the penalty area's 20.22.
constexpr float kInactiveZ = 34.8025f;
constexpr float kTurnedAway = 2.9670596f; // 170 degrees
// A squared distance: an opponent counts as near within about 3.74 m of the ball, measured on the
// ground.
constexpr float kNearOpponentSq = 14.0f;
constexpr float kKeeperNearBall = 2.8f;
// A squared distance, so the limit is 4 m between the keeper's side of the play and the opponent
// recorded by the intercept code.
constexpr float kRowsBarredDistSq = 16.0f;
constexpr float kSimpleGkSide = 5.0f;

// The arrays sized GKPLAN_SAVES share one index: records[i], zoneFlags[i] and saveIds[i] describe
// the same save, and a candidate's saveIndex points into them. The opponents array is shared by
// both teams and holds whatever GKPlan_StoreOpponents wrote last.
struct PlannerState {
    KeeperPlan plans[2];
    PlanSituation situations[2];
    int32_t frontFlag[2];
    int32_t ownPass[2];
    SaveAnimRecord records[GKPLAN_SAVES];
    SaveZoneFlags zoneFlags[GKPLAN_SAVES];
    int32_t saveIds[GKPLAN_SAVES];
    float fastBall, slowBall, stoppedBall;
    int32_t reachAxes;
    int32_t initialised;
    ActionChain chains[2];
    Vector4 opponents[11];
};

PlannerState s;
// Only ever decreases, across matches.
int32_t s_minContactFrames = 10000;

float Unset()
{
    float f;
    memcpy(&f, &kUnsetBits, sizeof(f));
    return f;
}

// All four components carry the marker, w included, so such a vector must be overwritten before it
// is used in geometry.
Vector4 UnsetVector()
{
    const float u = Unset();
    return Vector4{u, u, u, u};
}

bool ValidTeam(int team) { return team == 0 || team == 1; }

int CurrentAnim(const Footballer *f)
{
    const Man *man = f ? Footballer_GetMan(f) : nullptr;
    return man ? ManAnim_GetAnimId(man) : -1;
}

// While one of these animations plays, GKPlan_Update does not evaluate a new plan and
// GKPlan_Execute drops one whose start has come.
bool BusyAnim(int anim) { return AnimProp_Flag62(anim) || AnimProp_Flag51(anim) || AnimProp_Flag21(anim); }

// Both flags are needed. A filled candidate becomes usable through GKPlan_MarkReady or
// GKPlan_FillCandidate, and resetting it clears both.
bool Has(const PlanCandidate &c) { return c.filled && c.ready; }

bool AnyFilledReady(const KeeperPlan &p)
{
    for (const PlanCandidate &c : p.candidates)
        if (Has(c)) return true;
    return false;
}

// Signed distance of a tick from now; the plan keeps the low 32 bits.
int32_t TicksAhead(int32_t tick, uint64_t now) { return (int32_t)((uint32_t)tick - (uint32_t)now); }
bool Reached(int32_t tick, uint64_t now) { return TicksAhead(tick, now) <= 0; }

// The factor that turns reference-size coordinates into this keeper's: 1.0 for a height of 1.85,
// about 1.08 for 2.0. A missing man or a height of zero or less falls back to the reference
// height, so GKPlan_Evaluate can divide by it.
float KeeperSize(const Footballer *keeper)
{
    const Man *man = Footballer_GetMan(keeper);
    const float h = man ? Man_GetHeight(man) : GKPLAN_REFERENCE_HEIGHT;
    return (h > 0 ? h : GKPLAN_REFERENCE_HEIGHT) * 0.5405405f;
}

float KeeperHeight(const Footballer *keeper)
{
    const Man *man = Footballer_GetMan(keeper);
    const float h = man ? Man_GetHeight(man) : GKPLAN_REFERENCE_HEIGHT;
    return h > 0 ? h : GKPLAN_REFERENCE_HEIGHT;
}

void ToLocal(Vector4 *p, const Vector4 *origin, float heading)
{
    Matrix m;
    GKAttr_FrameForHeading(&m, heading);
    GKAttr_ToLocal(p, origin, &m);
}

void ResetRow(PlanRow *r)
{
    r->target = r->ballPoint = UnsetVector();
    r->ballSpeed = r->rank = Unset();
    r->saveAnimId = r->step = r->saveIndex = -1;
}

// The keyed contact of a save when it has one, else its animation's.
void SaveContact(int animId, float height, Vector4 *offset, float *value)
{
    if (GKAction_IsSaveAnim(animId) && GKAction_GetSaveAnimInfo(animId, offset, value)) {
        const float k = height / GKPLAN_REFERENCE_HEIGHT;
        offset->x *= k;
        offset->y *= k;
        offset->z *= k;
        return;
    }
    AnimInfoCopy info{};
    AnimBank_CopyInfo(&info, animId);
    AnimInfo_GetContactOffset(offset, &info, height);
    *value = AnimInfo_GetContactFrame(&info);
}

// One search for a save. The target is in the keeper's frame and divided by his size, so it
// compares directly with the reference-height records. The step is the path step in frames from
// now, and the result is written through row.
struct ChoiceQuery {
    Vector4 target;
    const Vector4 *quad;
    PlanRow *row;
    int zoneCode;
    int step;
};

// On a failed search only the ids are cleared; the row's old rank stays, and is meaningless while
// saveAnimId is -1. A successful one also leaves its class and half flag in the team's arc record,
// so that record shows the last search that found something, not the save finally chosen.
void NoteChoice(int team, PlanRow *row, int index, float rank)
{
    if (index < 0) {
        row->saveAnimId = row->saveIndex = -1;
        return;
    }
    row->saveAnimId = s.saveIds[index];
    row->saveIndex = index;
    row->rank = rank;
    if (KeeperArcRecord *arc = GKCover_GetRecord(team)) {
        arc->chosenSaveClass = GKSaveHierarchy_GetClass(index);
        arc->chosenSaveHalves = AnimProp_Flag67(s.saveIds[index]);
    }
}

// Collects the saves that pass every test and lets the hierarchy pick among them. The tests run
// from the table lookups to the geometry, and an empty list gives index -1. Mode 2, set when the
// plan is replanned by distance, is passed on to the hierarchy as its last argument.
void GKPlan_ChooseSave(const ChoiceQuery *q, int team, int mode)
{
    int list[GKPLAN_SAVES];
    int n = 0;
    for (int i = 0; i < GKPLAN_SAVES; i++) {
        if (!GKPlan_SaveFitsZone(i, q->zoneCode)) continue;
        const SaveAnimRecord &r = s.records[i];
        // The save needs more frames to reach its contact than the ball needs to reach this step.
        // A save with contact at frame 14 is out for step 10 but possible from step 14 on.
        if (r.contactFrames > q->step) continue;
        // The target must lie in front of the rear limit of the save's reach, which
        // GKPlan_BuildSaveOffsets worked out at match start.
        if (!(q->target.x > r.clampedContactOffset.x)) continue;
        // The side is folded away because a save can be played mirrored; GKPlan_BuildChain decides
        // the mirroring later from the sign of z. A nonzero result from the reach test rejects the
        // save.
        Vector4 p{q->target.x, q->target.y, fabsf(q->target.z), 1};
        if (GKReach_Test(team, i, s.reachAxes, &p)) continue;
        if (!GKPlan_ContactInArea(&q->target, s.saveIds[i], q->quad)) continue;
        list[n++] = i;
    }
    float rank = Unset();
    const int index = n ? GKSaveHierarchy_Choose(list, n, &rank, mode == 2) : -1;
    NoteChoice(team, q->row, index, rank);
}

// The search for row C, used for a shot on target. It has no contact-time or area test, so it may
// return a save that should already have begun; such a candidate simply gets a start tick in the
// past.
void GKPlan_ChooseSaveScaled(const ChoiceQuery *q, int team)
{
    int list[GKPLAN_SAVES];
    int n = 0;
    for (int i = 0; i < GKPLAN_SAVES; i++) {
        if (!GKPlan_SaveFitsZone(i, q->zoneCode)) continue;
        // The keeper's own reach record: the animations' option rows for
        // keeper saves are kept on the reach table's scale, not in metres.
        Vector4 p{q->target.x, 0.8f * q->target.y, 0.8f * fabsf(q->target.z), 1};
        if (GKReach_Test(team, i, s.reachAxes, &p)) continue;
        list[n++] = i;
    }
    float rank = Unset();
    const int index = n ? GKSaveHierarchy_Choose(list, n, &rank, 0) : -1;
    NoteChoice(team, q->row, index, rank);
}

// The current row after a step, and the best row it may replace.
void UpdateRows(PlanRow *cur, PlanRow *best, const Vector4 &T, const Vector4 &W, int step, float speed, bool marker)
{
    cur->target = T;
    cur->ballPoint = W;
    cur->step = step;
    cur->ballSpeed = speed;
    if (cur->saveAnimId == -1) return;
    if (best->saveAnimId == -1 || (!marker && cur->rank < best->rank)) *best = *cur;
}

// True when the start of the save would lie before now, as with a step of 10 and a contact at
// frame 14.
bool TooLate(const PlanRow &r)
{
    return r.saveAnimId != -1 && r.saveIndex >= 0 && r.step - s.records[r.saveIndex].contactFrames < 0;
}

// Brings the target from reference size back to the keeper's own. The ball point is left alone
// because it is a world position and was never divided by the size.
PlanRow Scaled(const PlanRow &r, float size)
{
    PlanRow out = r;
    out.target.x *= size;
    out.target.y *= size;
    out.target.z *= size;
    return out;
}

} // namespace

// ---- resets ------------------------------------------------------------------------------

void GKPlan_ResetCandidate(PlanCandidate *c)
{
    if (!c) return;
    c->target = UnsetVector();
    c->zoneCode = GKZONE_NONE;
    c->spare = c->enable = c->ready = c->filled = 0;
    c->ballSpeed = Unset();
    c->saveAnimId = c->startTick = c->contactTick = -1;
}

// Used where a plan is given up within the frame but the kind of decision behind it must survive;
// GKPlan_ResetPlan clears that too.
void GKPlan_ResetPlanKeepKind(KeeperPlan *plan)
{
    if (!plan) return;
    plan->current = KEEPERPLAN_NONE;
    for (PlanCandidate &c : plan->candidates) GKPlan_ResetCandidate(&c);
    plan->plannedHeading = Unset();
    plan->spare = plan->waiting = plan->decisionPartner = plan->replanByDistance = 0;
}

void GKPlan_ResetPlan(KeeperPlan *plan)
{
    if (!plan) return;
    GKPlan_ResetPlanKeepKind(plan);
    plan->decisionKind = 0;
}

static void ResetSituation(PlanSituation *p)
{
    *p = PlanSituation{};
    p->spare = -1;
}

// The plan flag on the footballer and the plan itself are cleared together, so the flag does not
// outlive its plan. A team without a keeper still gets its plan reset.
void GKPlan_ResetTeam(int team)
{
    if (!ValidTeam(team)) return;
    if (Footballer *keeper = MatchEntities_GetMan(team, 0)) Footballer_ClearKeeperPlanFlag(keeper);
    GKPlan_ResetPlan(&s.plans[team]);
}

void GKPlan_ResetAll()
{
    for (int t = 0; t < 2; t++) GKPlan_ResetTeam(t);
}

void GKPlan_ResetSituations()
{
    GKState_Update();
    for (int t = 0; t < 2; t++) ResetSituation(&s.situations[t]);
    GKShotWatch_ClearPath();
}

// GKPlan_DescribeStep compares path speeds with these limits, so they are multiplied by the frame
// scale and have to be set again if that scale changes.
void GKPlan_InitFrameConstants()
{
    const float scale = FrameTiming_GetFrameScale();
    s.fastBall = 0.45f * scale;
    s.slowBall = 0.15f * scale;
    s.stoppedBall = 0.05f * scale;
}

// ---- match-start tables ---------------------------------------------------------------------

void GKPlan_BuildSaveOffsets()
{
    KeeperSaveList list{};
    AnimProp_CopyKeeperSaveList(&list);
    for (int i = 0; i < GKPLAN_SAVES; i++) {
        s.saveIds[i] = list.animIds[i];
        SaveAnimRecord &r = s.records[i];
        float value = 0;
        SaveContact(list.animIds[i], GKPLAN_REFERENCE_HEIGHT, &r.contactOffset, &value);
        r.clampedContactOffset = r.contactOffset;
        // Starting from a far negative x makes the clamp stop at the rear end of the save's reach
        // on that axis. GKPlan_ChooseSave needs that end as its lower limit for the target.
        r.clampedContactOffset.x = -kGoalLine;
        ActionAnimData_ClampToReach(list.animIds[i], GKREACH_AXIS_X, &r.clampedContactOffset);
    }
}

// Turns each save's contact time into frames. The time is multiplied by the list's speed factor
// first, so contactFrames is the value for the save as it is meant to play.
void GKPlan_BuildSaveTimes()
{
    KeeperSaveList list{};
    AnimProp_CopyKeeperSaveList(&list);
    int lo = 0x7fffffff, hi = -1;
    for (int i = 0; i < GKPLAN_SAVES; i++) {
        SaveAnimRecord &r = s.records[i];
        Vector4 offset;
        float value = 0;
        SaveContact(list.animIds[i], GKPLAN_REFERENCE_HEIGHT, &offset, &value);
        r.scaledContactTime = value * list.speedFactors[i];
        r.contactFrames = FrameTiming_MsToFrames(r.scaledContactTime);
        if (r.contactFrames < s_minContactFrames) s_minContactFrames = r.contactFrames;
        // The ball path's release bounds come from the take-over saves alone. If there are none,
        // hi stays at -1 and the bounds are left as they were.
        if (AnimProp_Flag59(list.animIds[i])) {
            if (r.contactFrames > hi) hi = r.contactFrames;
            if (r.contactFrames < lo) lo = r.contactFrames;
        }
    }
    if (hi >= 0) BallPath_SetReleaseBounds(hi, lo);
    GKPlan_InitFrameConstants();
}

// Works the properties into the flags that GKPlan_SaveFitsZone looks up: f[0] for touches, f[1]
// for clearances, and f[4] and f[5] for the same two when the save can also take the ball from a
// holder.
void GKPlan_BuildSaveFlags()
{
    for (int i = 0; i < GKPLAN_SAVES; i++) {
        const int id = s.saveIds[i];
        const bool p56 = AnimProp_Flag56(id), p57 = AnimProp_Flag57(id), p59 = AnimProp_Flag59(id);
        SaveZoneFlags &f = s.zoneFlags[i];
        f.f[0] = p57;
        f.f[1] = p56;
        f.f[2] = AnimProp_Flag60(id) != 0;
        f.f[3] = AnimProp_Flag61(id) != 0;
        f.f[4] = p59 && p57;
        f.f[5] = p59 && p56;
        f.f[6] = p59 && p57;
    }
}

// ---- lifecycle ---------------------------------------------------------------------------------

void GKPlan_Init()
{
    s.reachAxes = GKREACH_AXES_ALL;
    for (int i = 0; i < GKPLAN_SAVES; i++) {
        s.records[i].contactOffset = s.records[i].clampedContactOffset = UnsetVector();
        s.records[i].scaledContactTime = Unset();
        s.records[i].contactFrames = -1;
        s.zoneFlags[i] = SaveZoneFlags{};
    }
    GKPlan_BuildSaveOffsets();
    GKPlan_BuildSaveFlags();
    GKPlan_BuildSaveTimes();
    for (int t = 0; t < 2; t++) {
        GKPlan_ResetPlan(&s.plans[t]);
        ResetSituation(&s.situations[t]);
        s.frontFlag[t] = s.ownPass[t] = 0;
        ActionChain_Clear(&s.chains[t]);
    }
    GKState_ResetAll();
    s.initialised = 1;
}

void GKPlan_Reset() { s.initialised = 0; }

void GKPlan_RestartReset()
{
    GKPlan_ResetTeam(0);
    GKPlan_ResetTeam(1);
}

void GKPlan_ControlGained() { GKPlan_ResetSituations(); }

// ---- queries -------------------------------------------------------------------------------------

int GKPlan_IsKeeperBusy(int team)
{
    if (!ValidTeam(team)) return 0;
    for (const PlanCandidate &c : s.plans[team].candidates)
        if (c.filled) return 1;
    return GKAction_IsSaveAnim(CurrentAnim(MatchEntities_GetMan(team, 0))) ? 1 : 0;
}

int GKPlan_IsPlanned(int team) { return ValidTeam(team) && AnyFilledReady(s.plans[team]) ? 1 : 0; }
int GKPlan_IsWaiting(int team) { return ValidTeam(team) ? s.plans[team].waiting : 0; }
int GKPlan_GetFrontFlag(int team) { return ValidTeam(team) ? s.frontFlag[team] : 0; }
void GKPlan_SetFrontFlag(int team, int on)
{
    if (ValidTeam(team)) s.frontFlag[team] = on ? 1 : 0;
}
const PlanSituation *GKPlan_GetSituation(int team) { return ValidTeam(team) ? &s.situations[team] : nullptr; }
int GKPlan_GetOwnPassFlag(int team) { return ValidTeam(team) ? s.ownPass[team] : 0; }
KeeperPlan *GKPlan_GetPlan(int team) { return ValidTeam(team) ? &s.plans[team] : nullptr; }
void GKPlan_SetPlan(int team, const KeeperPlan *plan)
{
    if (ValidTeam(team) && plan) s.plans[team] = *plan;
}
float GKPlan_GetPlanHeading(int team) { return ValidTeam(team) ? s.plans[team].plannedHeading : Unset(); }
void GKPlan_SetPlanHeading(int team, float heading)
{
    if (ValidTeam(team)) s.plans[team].plannedHeading = heading;
}
const SaveAnimRecord *GKPlan_GetSaveAnimRecord(int index)
{
    return index >= 0 && index < GKPLAN_SAVES ? &s.records[index] : nullptr;
}
const SaveZoneFlags *GKPlan_GetSaveZoneFlags(int index)
{
    return index >= 0 && index < GKPLAN_SAVES ? &s.zoneFlags[index] : nullptr;
}
int GKPlan_GetMinContactFrames() { return s_minContactFrames; }
const ActionChain *GKPlan_GetPreparedChain(int team) { return ValidTeam(team) ? &s.chains[team] : nullptr; }

// Looks at candidate A alone, so a plan that holds only B or C is still described as not valid.
void GKPlan_DescribePlan(int team, char *text, int size)
{
    if (!text || size <= 0) return;
    const int id = ValidTeam(team) ? s.plans[team].candidates[KEEPERPLAN_A].saveAnimId : -1;
    if (id == -1) snprintf(text, (size_t)size, "No valid plan");
    else snprintf(text, (size_t)size, "%s", AnimBank_GetAnimName(id));
}

// ---- zone codes ----------------------------------------------------------------------------------

int GKPlan_SaveFitsZone(int index, int code)
{
    if (index < 0 || index >= GKPLAN_SAVES) return 0;
    const uint8_t *f = s.zoneFlags[index].f;
    switch (code) {
    case GKZONE_ON_TARGET:
    case GKZONE_2: return f[1];
    case GKZONE_IMMEDIATE: return f[0];
    case GKZONE_LOOSE_MOVING: return f[0] || f[1];
    case GKZONE_HOLDER_76:
    case GKZONE_HOLDER: return f[4] || f[5];
    case GKZONE_LOOSE_FREE: return f[3];
    case GKZONE_LOOSE_NEAR: return f[2];
    case GKZONE_HOLDER_SHAPING: return f[4];
    default: return 0;
    }
}

// Must run before GKPlan_DescribeStep, which asks whether a loose ball lies near one of these men.
// Absent or inactive men are parked by the corner: for a ball in the penalty area they are more
// than 14 m off, so they never count as near there.
void GKPlan_StoreOpponents(int team)
{
    const int other = 1 - team;
    for (int i = 0; i < 11; i++) {
        const Footballer *f = MatchEntities_GetMan(other, i);
        if (f && MatchEntities_IsManActiveByRef(ManRef{other, i})) {
            s.opponents[i] = *Footballer_GetPosition(f);
        } else {
            s.opponents[i] = Vector4{kGoalLine, 0, kInactiveZ, 1};
        }
    }
}

int GKPlan_IsNearOpponent(const Vector4 *p)
{
    for (const Vector4 &o : s.opponents) {
        const float dx = o.x - p->x, dz = o.z - p->z;
        if (dx * dx + dz * dz < kNearOpponentSq) return 1;
    }
    return 0;
}

// Describes the play at path step b: ball speed class, loose ball, holder. The loose-ball flags
// are set only for a nearly stopped ball below 0.2 m, and exactly one of them then. The opponents
// stored last are used, so the caller should have refreshed them for this team.
void GKPlan_DescribeStep(int b, StepSituation *S, int team)
{
    *S = StepSituation{};
    const float v = GKShotWatch_GetPathSpeed(b);
    S->fastBall = v >= s.fastBall;
    S->slowBall = v <= s.slowBall;
    const Vector4 W = GKShotWatch_GetPathPoint(b);
    if (v < s.stoppedBall && W.y < 0.2f) {
        S->looseNearOpponent = GKPlan_IsNearOpponent(&W);
        S->looseFree = !S->looseNearOpponent;
    }
    const int watching = GKShotWatch_GetState(team) == GKSHOTWATCH_ANNOUNCED ||
                         GKShotWatch_GetState(team) == GKSHOTWATCH_WAITING;
    // Despite the name this is set for a holder of either team; GKPlan_ZoneCode tells them apart.
    // While this team's shot watch is announced or waiting, the holder is ignored and the ball is
    // judged as loose.
    S->opponentHolder = Possession_HasHolder() && !watching;
    if (S->opponentHolder) {
        const Footballer *holder = MatchEntities_GetMan(Possession_GetTeam(), Possession_GetHolderSlot());
        const int anim = CurrentAnim(holder);
        S->holderProperty76 = AnimProp_Flag76(anim) != 0;
        const float h = holder ? Footballer_GetEndHeading(holder) : 0.0f;
        // The holder's heading relative to the direction of this keeper's goal. For a team whose
        // attack sign is not 1, a heading of 0 gives 0 and counts as facing it, while a heading of
        // pi gives 180 degrees, which is beyond the 170 limit and counts as turned away.
        float a = MatchEntities_GetAttackSign(team) == 1 ? (-MATHFUNCTIONS_PI - h) : -h;
        a = Angle_Wrap(a);
        S->holderNotTurnedAway = fabsf(a) < kTurnedAway;
        S->kickSubFlag = BallContact_GetKickSubFlag() != 0;
        S->holderSpecial = anim == GKPLAN_ANIM_HOLDER_SPECIAL_A || anim == GKPLAN_ANIM_HOLDER_SPECIAL_B;
        S->holderKnown = 1;
    }
    const KeeperSituation *ks = GKIntercept_GetRecord(team);
    const bool eitherAnnounced = GKShotWatch_GetState(0) == GKSHOTWATCH_ANNOUNCED ||
                                 GKShotWatch_GetState(1) == GKSHOTWATCH_ANNOUNCED;
    // Bars the extra rows when the path is not on target, no holder matters or a shot is
    // announced, and the recorded opponent is more than 4 m away. Without an intercept record
    // nothing is barred.
    S->rowsBarred = !s.situations[team].onTarget && (eitherAnnounced || !S->opponentHolder) && ks &&
                    ks->opponentDistSq > kRowsBarredDistSq;
}

int GKPlan_ZoneCode(int team, const StepSituation *S)
{
    const Footballer *keeper = MatchEntities_GetMan(team, 0);
    const float ballDist = keeper ? Footballer_GetBallDistance(keeper) : 1e9f;
    int code;
    if (S->opponentHolder) {
        if ((S->kickSubFlag || !S->holderNotTurnedAway) && !S->holderSpecial) code = GKZONE_NONE;
        else if (Possession_GetTeam() != team || ballDist <= kKeeperNearBall)
            code = S->holderProperty76 ? GKZONE_HOLDER_76 : GKZONE_HOLDER;
        else code = GKZONE_NONE;
    } else if (S->looseNearOpponent) code = GKZONE_LOOSE_NEAR;
    else if (S->looseFree) code = GKZONE_LOOSE_FREE;
    else code = GKZONE_LOOSE_MOVING;
    // This comes last because it overrides every code above: a slow ball more than 2.8 m away is
    // not worth a save, held or loose. A missing keeper has distance 1e9 and so falls under it
    // too.
    if (S->slowBall && ballDist > kKeeperNearBall) code = GKZONE_NONE;
    return code;
}

void GKPlan_ZoneCodes(int team, StepSituation *S, int codes[3], int b)
{
    GKPlan_DescribeStep(b, S, team);
    codes[0] = GKPlan_ZoneCode(team, S);
    // A holder in the standing animation gets the shaping code, which lets GKPlan_MarkDue act at
    // once instead of waiting for the start tick.
    if (codes[0] == GKZONE_HOLDER_76 && Possession_HasTeamPossession()) {
        const Footballer *holder = MatchEntities_GetMan(Possession_GetTeam(), Possession_GetHolderSlot());
        if (CurrentAnim(holder) == GKPLAN_ANIM_HOLDER_STAND) codes[0] = GKZONE_HOLDER_SHAPING;
    }
    const bool open = !S->rowsBarred;
    // Row B searches for code 2 and row C for code 0, depending on row A's code. Code 3 with the
    // rows open gives 3, 2, 0; code 2 with the rows barred gives 2, 2 and none.
    codes[1] = (codes[0] == 2 || ((codes[0] == 1 || codes[0] == 3) && open)) ? 2 : GKZONE_NONE;
    codes[2] = ((codes[1] >= 1 && codes[1] <= 3) && open) ? 0 : GKZONE_NONE;
}

// ---- geometry ------------------------------------------------------------------------------------

void GKPlan_PenaltyAreaQuad(int sign, Vector4 out[4])
{
    const float g = -kGoalLine * (float)sign, a = -35.83f * (float)sign;
    out[0] = Vector4{g, 0, 20.22f, 1};
    out[1] = Vector4{g, 0, -20.22f, 1};
    out[2] = Vector4{a, 0, -20.22f, 1};
    out[3] = Vector4{a, 0, 20.22f, 1};
}

// All four corners of the animation's reach rectangle must lie in the area, each in either
// triangle. The quad has to be in the keeper's frame, as the corners are. The target only decides
// the side: its z sign mirrors the rectangle when the animation reaches the other way.
int GKPlan_ContactInArea(const Vector4 *T, int animId, const Vector4 quad[4])
{
    AnimInfo info{};
    if (!AnimBank_GetInfo(&info, animId)) return 0;
    float x0 = info.reachCorner1[0], z0 = info.reachCorner1[1];
    float x1 = info.reachCorner2[0], z1 = info.reachCorner2[1];
    const int side = AnimBank_GetSideClass(animId);
    if ((side == 1 && T->z < 0) || (side == 2 && T->z > 0)) {
        z0 = -z0;
        z1 = -z1;
    }
    const Vector4 corners[4] = {{x0, 0, z0, 1}, {x0, 0, z1, 1}, {x1, 0, z0, 1}, {x1, 0, z1, 1}};
    for (const Vector4 &c : corners)
        if (!Geom_IsPointInTriangle(&quad[0], &c, &quad[1], &quad[2]) &&
            !Geom_IsPointInTriangle(&quad[0], &c, &quad[2], &quad[3]))
            return 0;
    return 1;
}

// The area is drawn in by 2 m at the sides (20.22 to 18.22) and at the front (35.83 to 37.83), but
// not at the goal line. A keeper at xOwn 50 and z 10 is inside; one behind the line at 52.5 is
// not.
int GKPlan_InShrunkArea(int team)
{
    Vector4 k;
    MatchEntities_GetManPosition(&k, team, 0);
    // x measured toward the own goal.
    const float xOwn = -k.x * (float)MatchEntities_GetAttackSign(team);
    return fabsf(k.z) <= 18.22f && xOwn >= 37.83f && xOwn <= kGoalLine;
}

// ---- evaluation ----------------------------------------------------------------------------------

void GKPlan_FillCandidate(PlanCandidate *c, const PlanRow *row, int zoneCode, int enable, uint64_t now,
                          int contactFrames)
{
    c->target = row->target;
    c->ballPoint = row->ballPoint;
    c->zoneCode = zoneCode;
    c->spare = 0;
    c->enable = enable;
    c->lead = 0;
    c->ready = c->filled = 1;
    c->ballSpeed = row->ballSpeed;
    c->saveAnimId = row->saveAnimId;
    c->saveIndex = row->saveIndex;
    // The save starts so many frames early that its contact falls on the ball's step. With now
    // 1000, step 20 and contact at frame 12 it starts at 1008 and meets the ball at 1020. Widening
    // through int64 keeps a negative difference correct before the cut to 32 bits.
    c->startTick = (int32_t)(uint32_t)(now + (uint64_t)(int64_t)(row->step - contactFrames));
    c->contactTick = (int32_t)(uint32_t)(now + (uint64_t)(int64_t)row->step);
}

// Candidates too far ahead are thrown away so that a later frame can plan them from a fresher
// path. A distant A takes all three with it, a distant B takes C along, and a distant C alone is
// kept.
void GKPlan_DropDistant(int team, KeeperPlan *plan, uint64_t now)
{
    PlanCandidate *c = plan->candidates;
    if (c[KEEPERPLAN_A].filled && TicksAhead(c[KEEPERPLAN_A].startTick, now) >= GKPLAN_DROP_AHEAD) {
        for (int i = 0; i < 3; i++) GKPlan_ResetCandidate(&c[i]);
    } else if (c[KEEPERPLAN_B].filled && TicksAhead(c[KEEPERPLAN_B].startTick, now) >= GKPLAN_DROP_AHEAD) {
        GKPlan_ResetCandidate(&c[KEEPERPLAN_B]);
        GKPlan_ResetCandidate(&c[KEEPERPLAN_C]);
    }
    if (GKShotWatch_GetDropRowA(team) && c[KEEPERPLAN_A].filled) GKPlan_ResetCandidate(&c[KEEPERPLAN_A]);
}

// Walks the ball's path from the first useful step and fills the candidates with the best save for
// each row. Nothing happens if the plan already has a usable candidate or the path neither comes
// within reach nor near the goal. Rows A and B go by zone code, and row C only by a shot on
// target.
void GKPlan_Evaluate(int team, KeeperPlan *plan)
{
    if (!ValidTeam(team) || !plan) return;
    Footballer *keeper = MatchEntities_GetMan(team, 0);
    if (!keeper) return;
    const int mode = plan->replanByDistance ? 2 : 0;
    const int sign = MatchEntities_GetAttackSign(team);
    const float size = KeeperSize(keeper);
    if (AnyFilledReady(*plan)) return;
    const PlanSituation &sit = s.situations[team];
    if (!sit.inReach && !sit.nearGoal) return;
    const float heading = Footballer_GetHeading(keeper);
    Vector4 P;
    MatchEntities_GetManPosition(&P, team, 0);
    for (PlanCandidate &c : plan->candidates) c.saveAnimId = -1;
    const int watch = GKShotWatch_GetState(team);
    int s0 = 0;
    if (watch == GKSHOTWATCH_ANNOUNCED || watch == GKSHOTWATCH_WAITING)
        s0 = s_minContactFrames < 0 ? 0 : (s_minContactFrames > 26 ? 26 : s_minContactFrames);
    Vector4 quad[4];
    GKPlan_PenaltyAreaQuad(sign, quad);
    // The area is moved into the keeper's frame once, here, because each save's reach rectangle is
    // given in that frame.
    for (Vector4 &q : quad) ToLocal(&q, &P, heading);
    GKPlan_StoreOpponents(team);

    PlanRow cur[3], best[3];
    for (int r = 0; r < 3; r++) {
        ResetRow(&cur[r]);
        ResetRow(&best[r]);
    }
    int codes[GKPLAN_STEPS][3];
    const float inv = 1.0f / size;
    for (int b = s0; b < GKPLAN_STEPS; b++) {
        const int k = b - s0;
        const Vector4 W = GKShotWatch_GetPathPoint(b);
        Vector4 T = W;
        ToLocal(&T, &P, heading);
        // Dividing by the keeper's size puts the target on the scale of the save tables. The ball
        // point W stays in the world and is kept beside it for the later contact checks.
        T.x *= inv;
        T.y *= inv;
        T.z *= inv;
        const float speed = GKShotWatch_GetPathSpeed(b);
        const bool reachable = PitchGeom_IsInsidePitch(&W) && PitchZone_IsIn(GKPLAN_ZONE_OWN_AREA, &W, sign) &&
                               GKAttr_IsInReachBox(&T);
        StepSituation S;
        GKPlan_ZoneCodes(team, &S, codes[k], b);
        if (reachable) {
            ChoiceQuery q{T, quad, &cur[0], codes[k][0], b};
            if (codes[k][0] != GKZONE_NONE) GKPlan_ChooseSave(&q, team, mode);
            UpdateRows(&cur[0], &best[0], T, W, b, speed, codes[k][0] == GKZONE_HOLDER_SHAPING);
            q.row = &cur[1];
            q.zoneCode = codes[k][1];
            // Where both rows have the same code the search would only repeat row A's result, so
            // row B is not searched.
            if (codes[k][1] != GKZONE_NONE && codes[k][1] != codes[k][0]) GKPlan_ChooseSave(&q, team, mode);
            UpdateRows(&cur[1], &best[1], T, W, b, speed, codes[k][1] == GKZONE_HOLDER_SHAPING);
        }
        if (sit.onTarget && reachable && GKAttr_IsInReachBox(&T)) {
            ChoiceQuery q{T, quad, &cur[2], codes[k][2], b};
            if (codes[k][2] == GKZONE_ON_TARGET) GKPlan_ChooseSaveScaled(&q, team);
            UpdateRows(&cur[2], &best[2], T, W, b, speed, false);
        }
    }
    const uint64_t now = MatchTick_Get();
    for (int r = 0; r < 2; r++) {
        PlanCandidate *c = &plan->candidates[r];
        if (best[r].saveAnimId == -1 || TooLate(best[r])) {
            GKPlan_ResetCandidate(c);
            continue;
        }
        // The codes are stored from index 0 while a row's step counts from now, so s0 has to come
        // off again.
        const int zone = codes[best[r].step - s0][r];
        const PlanRow row = Scaled(best[r], size);
        // Codes 1 to 8 enable the candidate, which lets GKPlan_Commit claim control and arm the
        // catch checks. Row C is filled below with code 0 and enable 0.
        GKPlan_FillCandidate(c, &row, zone, zone >= 1 && zone <= 8, now, s.records[best[r].saveIndex].contactFrames);
    }
    if (best[2].saveAnimId == -1) GKPlan_ResetCandidate(&plan->candidates[KEEPERPLAN_C]);
    else {
        const PlanRow row = Scaled(best[2], size);
        GKPlan_FillCandidate(&plan->candidates[KEEPERPLAN_C], &row, 0, 0, now,
                             s.records[best[2].saveIndex].contactFrames);
    }
    GKPlan_DropDistant(team, plan, now);
}

void GKPlan_MarkReady(KeeperPlan *plan)
{
    for (PlanCandidate &c : plan->candidates) c.ready = c.filled != 0;
}

// Decides which candidates may act this frame. A and B wait for their start tick unless their code
// calls for acting at once; C is due as soon as it exists.
void GKPlan_MarkDue(KeeperPlan *plan, uint64_t now, int *outAny, int *outCommitting, int *outDecide)
{
    PlanCandidate *c = plan->candidates;
    const bool hasA = Has(c[0]), hasB = Has(c[1]);
    bool hasC = Has(c[2]);
    // With simple keeping on, a row C save more than 5 to the side is left out, both as due and as
    // existing.
    if (hasC && g_tweak.simpleGk && fabsf(c[2].target.z) > kSimpleGkSide) hasC = false;
    const bool immediate = c[0].zoneCode == GKZONE_IMMEDIATE && plan->decisionKind != GKDECISION_A_NOT_BEATEN;
    c[0].due = hasA && (immediate || c[0].zoneCode == GKZONE_HOLDER_SHAPING || Reached(c[0].startTick, now));
    c[1].due = hasB && (c[1].zoneCode == GKZONE_HOLDER_SHAPING || Reached(c[1].startTick, now));
    c[2].due = hasC;
    const bool dueA = c[0].due, dueB = c[1].due, dueC = c[2].due;
    if (outAny) *outAny = hasA || hasB || dueC;
    // B commits only without A, and C only while A or B is absent. If A still waits and B is due,
    // any and decide are 1 but committing is 0, and GKPlan_Update then marks the plan as waiting.
    if (outCommitting) *outCommitting = dueA || (dueB && !hasA) || (dueC && !(hasA && hasB));
    if (outDecide) *outDecide = dueA || dueB || dueC;
}

// The ball must pass between 1 m and about 2.45 m from the keeper (distSq is squared), with him
// less than 2 m in front of his goal line.
int GKPlan_SmotherFits(float distSq, float keeperX)
{
    return distSq > 1.0f && distSq < 6.0f && kGoalLine - fabsf(keeperX) < 2.0f;
}

// ---- the frame -------------------------------------------------------------------------------------

void GKPlan_Update()
{
    // Plans do not live on from one frame to the next: each is rebuilt from the current path. The
    // front and own-pass flags are kept outside the plans and survive this.
    GKPlan_ResetAll();
    int wait = 0;
    bool engagedAny = false;
    const int teams = MatchEntities_GetTeamCount();
    for (int t = 0; t < teams && t < 2; t++) {
        KeeperPlan *plan = &s.plans[t];
        Footballer *keeper = MatchEntities_GetMan(t, 0);
        if (!keeper) continue;
        if (!GKState_IsAIEnabled(t)) {
            plan->waiting = 0;
            continue;
        }
        PlanSituation &sit = s.situations[t];
        sit.nearGoal = GKAttr_GetPathNearGoal(t);
        sit.over = GKAttr_GetOverBar(t);
        sit.wide = GKAttr_GetWideLow(t);
        sit.inReach = GKAttr_GetReachAsFacing(t);
        sit.onTarget = GKAttr_GetShotOnTarget(t);
        sit.inPlay = MatchPhase_GetState() == MATCHSTATE_IN_PLAY;
        const bool rush = GKSave_IsHumanRush(t) || GKSave_IsAIRush(t);
        GKPlan_UpdateOwnPass(t);
        sit.ownPass = s.ownPass[t];
        int lastFlag = 0;
        const Footballer *last = Possession_GetLastContact(&lastFlag, nullptr);
        const int kick = BallContact_GetLastKickType();
        const bool touchedLast = last == keeper && !BallContact_GetKickFlag(MatchEntities_GetKickRecord(0)) &&
                                 kick != KICKKIND_KEEPER_CLEARANCE && kick != KICKKIND_KEEPER_CONTACT;
        // No plan is made for a keeper outside the shrunk area, for a pass from his own team, or
        // for a ball he touched last himself, unless that touch was a kick, clearance or save
        // contact.
        if (!GKPlan_InShrunkArea(t) || s.ownPass[t] || touchedLast) {
            GKPlan_ResetPlan(plan);
            plan->waiting = 0;
            continue;
        }
        const bool front = GKAttr_GetBallInFront(t) != 0;
        const bool engaged = (sit.nearGoal || sit.inReach || sit.onTarget) && sit.inPlay && front;
        s.frontFlag[t] = front && sit.inPlay;
        engagedAny = engagedAny || engaged;
        if (engaged) {
            const int anim = CurrentAnim(keeper);
            Footballer_ClearValueOverride(keeper);
            // A rushing keeper replans by distance, and only while he can
            // still go for the holder.
            if (!AnyFilledReady(*plan) && !BusyAnim(anim) && (!rush || GKGoalMouth_CanChallengeHolder(t))) {
                plan->replanByDistance = rush ? 1 : 0;
                GKPlan_Evaluate(t, plan);
                plan->plannedHeading = Footballer_GetHeading(keeper);
            }
        }
        // Marking has to follow this order: ready from filled, then due from ready, then the
        // decision, which chooses among the due candidates.
        GKPlan_MarkReady(plan);
        int any = 0, committing = 0, decide = 0;
        GKPlan_MarkDue(plan, MatchTick_Get(), &any, &committing, &decide);
        if (decide) GKSaveDecision_Decide(t, plan);
        else plan->current = KEEPERPLAN_C;
        // A plan whose chosen candidate is not due is dropped here and evaluated again next frame.
        // What is left of it is the any flag, which ends up in waiting below.
        if (plan->current < 0 || !plan->candidates[plan->current].due) {
            GKPlan_ResetPlanKeepKind(plan);
            Footballer_ClearKeeperPlanFlag(keeper);
        }
        // A ball going wide or over needs no save, but if nobody has it and it passes close by,
        // the keeper still goes down beside it.
        if (!AnyFilledReady(*plan) && !any && (sit.wide || sit.over) && sit.inPlay && sit.nearGoal &&
            !Possession_HasTeamPossession()) {
            const Vector4 *kp = Footballer_GetPosition(keeper);
            int index = 0;
            Vector4 point{};
            BallPath_FindClosestPoint(kp, &index, &point);
            if (GKPlan_SmotherFits(ActionAnimData_DistanceSqXZ(&point, kp), kp->x))
                GKPlan_PlanSmother(t, &point, sit.over ? GKPLAN_ANIM_SMOTHER_HIGH : GKPLAN_ANIM_SMOTHER_LOW);
        }
        GKCaption_SetNoPlan(!AnyFilledReady(*plan) && engaged && !any ? 1 : 0);
        GKPlan_Execute(t, &wait);
        // Set after GKPlan_Execute, because a reset in there clears the waiting flag.
        plan->waiting = any && !committing;
    }
    if (!engagedAny) GKHooks_PathDisplayClearRange();
}

// ---- execution -------------------------------------------------------------------------------------

void GKPlan_SelectFirstReady(KeeperPlan *plan)
{
    plan->current = KEEPERPLAN_C;
    for (int i = 0; i < 3; i++)
        if (Has(plan->candidates[i])) {
            plan->current = i;
            return;
        }
}

// Leaves an enabled, ready candidate alone. Otherwise the plan is cleared first, since
// GKPlan_Evaluate does nothing while a usable candidate is left. The heading is stored again
// because the new targets are relative to the keeper as he stands now.
void GKPlan_Replan(int team, KeeperPlan *plan)
{
    if (plan->current >= 0) {
        const PlanCandidate &c = plan->candidates[plan->current];
        if (c.enable && c.ready) return;
    }
    Footballer *keeper = MatchEntities_GetMan(team, 0);
    if (!keeper) return;
    Footballer_ClearKeeperPlanFlag(keeper);
    GKPlan_ResetPlan(plan);
    GKPlan_Evaluate(team, plan);
    GKPlan_MarkReady(plan);
    GKPlan_SelectFirstReady(plan);
    plan->plannedHeading = Footballer_GetHeading(keeper);
}

// Commits the chosen candidate once its start tick is reached, and otherwise asks the keeper to
// hold or plans again. A ball 5 to 9 m away suppresses both the wait and the replanning.
void GKPlan_Execute(int team, int *wait)
{
    KeeperPlan *plan = &s.plans[team];
    Footballer *keeper = MatchEntities_GetMan(team, 0);
    if (!keeper) return;
    const int anim = CurrentAnim(keeper);
    // Looked up afresh on each use, since GKPlan_Replan and the resets can change which candidate
    // is current or leave none.
    auto current = [&]() -> PlanCandidate * {
        return plan->current >= 0 ? &plan->candidates[plan->current] : nullptr;
    };
    const bool exists = AnyFilledReady(*plan) && current() && current()->saveAnimId != -1 &&
                        current()->startTick != -1;
    const float ballDist = Footballer_GetBallDistance(keeper);
    const bool midRange = ballDist > 5.0f && ballDist < 9.0f;
    if (KeeperArcRecord *arc = GKCover_GetRecord(team)) arc->midRange = midRange;
    bool committed = false;
    if (exists && !current()->enable) {
        if (!Reached(current()->startTick, MatchTick_Get()) && !midRange) {
            *wait = 1;
            GKPlan_Replan(team, plan);
        }
        PlanCandidate *c = current();
        if (c && c->startTick != -1 && Reached(c->startTick, MatchTick_Get())) {
            if (BusyAnim(anim)) GKPlan_ResetTeam(team);
            else if (c->saveAnimId != -1) {
                GKPlan_Commit(team, c->saveAnimId, 0);
                committed = true;
            }
        }
    } else if (exists) {
        if (Reached(current()->startTick, MatchTick_Get())) {
            if (BusyAnim(anim)) GKPlan_ResetTeam(team);
            else {
                GKPlan_Commit(team, current()->saveAnimId, 1);
                committed = true;
            }
        } else if (!midRange) {
            *wait = 1;
            GKSave_RequestHold(team);
        }
    } else {
        GKPlan_ResetPlanKeepKind(plan);
        Footballer_ClearKeeperPlanFlag(keeper);
    }
    if (*wait && !committed) GKSave_RequestHold(team);
    if (plan->current >= 0) {
        // The candidates that lost are dropped once their own start has come; those still ahead
        // stay as they are.
        for (int i = 0; i < 3; i++) {
            PlanCandidate &c = plan->candidates[i];
            if (i != plan->current && Has(c) && Reached(c.startTick, MatchTick_Get())) GKPlan_ResetCandidate(&c);
        }
    }
}

void GKPlan_Commit(int team, int saveId, int enable)
{
    KeeperPlan *plan = &s.plans[team];
    Footballer *keeper = MatchEntities_GetMan(team, 0);
    if (!keeper || plan->current < 0) return;
    const PlanCandidate cand = plan->candidates[plan->current];
    // The target was worked out in the frame of this heading, so the keeper must be turned to it
    // before the dive or the save would reach in another direction.
    Footballer_SetHeading(keeper, plan->plannedHeading);
    // Has to come before the catch window and contact check below, because GKPlan_BuildChain
    // clears all of the team's recovery checks.
    GKPlan_BuildChain(team, saveId);
    if (enable) {
        const bool recovers = cand.zoneCode == GKZONE_HOLDER_76 || cand.zoneCode == GKZONE_HOLDER ||
                              cand.zoneCode == GKZONE_HOLDER_SHAPING;
        // Frames from start to contact. For a length of 20 the catch window runs from frame 4 to
        // 20 and the contact check from frame 8 to 20.
        const int length = TicksAhead(cand.contactTick, (uint64_t)(uint32_t)cand.startTick);
        if (recovers) GKRecover_SetCatchWindow(team, (int)(0.2f * (float)length), length, &cand.ballPoint);
        else Possession_RequestControl(keeper, AnimProp_Flag59(saveId) != 0, 0, 0);
        if (AnimProp_Flag56(saveId))
            GKRecover_SetContactCheck(team, GKRECOVER_MODE_CHECK, &cand.ballPoint, (int)(0.4f * (float)length),
                                      length);
    }
    Footballer_ClearKeeperPlanFlag(keeper);
    if (AnimProp_Flag56(saveId) && enable) Footballer_SetKeeperPlanFlag(keeper);
    static_assert(sizeof(PlanCandidate) == GKCAPTION_CANDIDATE_WORDS * 4, "the caption copies a candidate word for word");
    static_assert(sizeof(PlanSituation) == GKCAPTION_SITUATION_WORDS * 4, "the caption copies the situation");
    static_assert(sizeof(StepSituation) == GKCAPTION_STEP_WORDS * 4, "the caption copies a step");
    GKCaption_SetPlanCandidate(&cand);
    const int ahead = TicksAhead(cand.contactTick, MatchTick_Get());
    StepSituation step{};
    // The path is indexed from now, so a contact tick already past is read as step 0.
    GKPlan_DescribeStep(ahead > 0 ? ahead : 0, &step, team);
    GKCaption_SetReachRecord(&s.situations[team]);
    GKCaption_SetMeasureRecord(&step);
    Action_Request240(keeper);
}

// Finds the last step up to n at which the ball turns from falling to rising: falling at step 6
// and rising at 7 gives 7. Zero counts on both sides, so a ball with no vertical speed gives n,
// and with no bounce at all the result is 0.
int GKPlan_LastBounce(int n)
{
    for (int i = n - 1; i >= 0; i--) {
        const float v0 = GKShotWatch_GetPathVelocity(i).y, v1 = GKShotWatch_GetPathVelocity(i + 1).y;
        if (v0 <= 0.0f && v1 >= 0.0f) return i + 1;
    }
    return 0;
}

// Bends the ball's flight by the height the animation could not make up: a ball that would pass
// drop above the contact is brought down by that much. The bend begins at the last bounce, so the
// bounce itself stays in place. Held balls and passes meant for another slot than the keeper's are
// not touched.
void GKPlan_GuideBall(int team, float drop, int raised, int n)
{
    (void)raised;
    Footballer *keeper = MatchEntities_GetMan(team, 0);
    if (!keeper) return;
    const int start = GKPlan_LastBounce(n);
    if (n == start || Possession_HasHolder()) return;
    if (Possession_IsPassInFlight() && Possession_IsPassToMan() && Possession_GetPassTargetSlot() != 0) return;
    BallGuide_Schedule(0, -drop, 0, start, (float)n * FrameTiming_GetFrameMs(), Footballer_GetMan(keeper));
}

// Builds the save for the current candidate: mirrors it, shifts it onto the target, stretches it
// to the contact tick and stores the contact for the executor. The chain stays in the team's slot
// until GKPlan_TakeChain hands it over.
void GKPlan_BuildChain(int team, int saveId)
{
    KeeperPlan *plan = &s.plans[team];
    Footballer *keeper = MatchEntities_GetMan(team, 0);
    if (!keeper || plan->current < 0) return;
    const PlanCandidate &cand = plan->candidates[plan->current];
    const Vector4 target = cand.target;
    const float h = KeeperHeight(keeper);
    ActionChain *chain = &s.chains[team];
    ActionChain_Clear(chain);
    GKRecover_ClearAll(team);
    AnimInfoCopy info{};
    AnimBank_CopyInfo(&info, saveId);
    Vector4 offset{};
    float value = 0;
    bool side;
    const bool keyed = GKAction_IsSaveAnim(saveId) != 0;
    if (keyed) {
        SaveContact(saveId, h, &offset, &value);
        // A target on the other side from the animation's contact means playing it mirrored. With
        // target z -1.2 and offset z 0.8 the product is negative, so side is false and the offset
        // becomes -0.8.
        side = target.z * offset.z >= 0;
        if (!side) offset.z = -offset.z;
    } else {
        AnimInfo_GetContactOffset(&offset, &info, h);
        value = AnimInfo_GetContactFrame(&info);
        if (info.info.infoFlags & 3) {
            side = target.z * offset.z >= 0;
            if (!side) offset.z = -offset.z;
        } else {
            side = target.z >= 0;
        }
    }
    ActionChain_AddAnimRaw(chain, saveId, side ? 0 : 1, GKPLAN_REQUEST_ID);
    if (chain->count <= 0) return;
    ActionChainEntry *entry = &chain->entries[chain->count - 1];
    const float k = GKPLAN_REFERENCE_HEIGHT / h;
    // The reach limits hold for the reference height, so the target is scaled to it, clamped, and
    // scaled back to the keeper by toT2. D is then what still separates the animation's own
    // contact from the target.
    Vector4 T1{target.x * k, target.y * k, target.z * k, 1};
    ActionAnimData_ClampToReach(saveId, GKREACH_AXES_ALL, &T1);
    const float toT2 = h * 0.5405405f;
    const Vector4 T2{T1.x * toT2, T1.y * toT2, T1.z * toT2, 1};
    const Vector4 D{T2.x - offset.x, T2.y - offset.y, T2.z - offset.z, 0};
    GKCaption_SetShotVector(&T2);
    // At least one frame, and below a denominator of at least 1, so that equal ticks or a very
    // early contact neither divide by zero nor inflate the length.
    int span = TicksAhead(cand.contactTick, (uint64_t)(uint32_t)cand.startTick);
    if (span < 1) span = 1;
    float denom = FrameTiming_GetFramesPerMs() * value;
    if (denom < 1.0f) denom = 1.0f;
    // Stretches the whole animation so that its contact falls on the last frame of the span. If an
    // animation of 60 frames has its contact at frame 30 and the span is 20, it is played in 40.
    const uint32_t frames = (uint32_t)((float)entry->anim.info.frameCount * (float)span / denom);
    bool raised = false;
    const int slot = AnimBank_GetSlot(saveId);
    if (keyed) {
        AnimInfo_AddDisplacement(&entry->anim, &D);
        if (!AnimProp_Flag77(saveId) && AnimBank_FrameInRaiseWindow(slot, (float)entry->anim.info.frameCount)) {
            AnimInfo_RaiseContactAt(&entry->anim, k * D.y, (float)entry->anim.info.frameCount, slot);
            raised = true;
        }
        GKRecover_SetHoldCheck(team, GKRECOVER_MODE_CHECK, &cand.ballPoint);
    } else {
        // Saves without a keyed contact are moved through the chain, and only in x and z. The
        // height is made up by raising the animation or, failing that, by guiding the ball.
        ActionChain_AlignLastContact(chain, D.x, D.z, h);
        if (!AnimProp_Flag77(saveId) && AnimBank_ContactInRaiseWindow(slot)) {
            AnimInfo_RaiseContact(&entry->anim, k * D.y, slot);
            raised = true;
        }
    }
    // Set after the raise, which takes its position from the animation's original frame count.
    AnimInfo_SetFrameCount(&entry->anim, frames);
    if (!raised && cand.enable) GKPlan_GuideBall(team, D.y, 0, span);
    // The contact the executor turns into the keeper's kick: where the save
    // meets the ball in the world, and how hard it goes back.
    // A plan built without a stored heading turns by the keeper's own.
    const float heading = plan->plannedHeading == Unset() ? Footballer_GetHeading(keeper) : plan->plannedHeading;
    const float ch = cosf(-heading), sh = sinf(-heading);
    const Vector4 *P = Footballer_GetPosition(keeper);
    // Turns the target from the keeper's frame into the world. At heading 0 it is simply added to
    // his position; at a quarter turn a reach of 1 along local x becomes 1 along world z.
    const Vector4 C{T2.x * ch + T2.z * sh + P->x, T2.y + P->y, -T2.x * sh + T2.z * ch + P->z, 1};
    GKAction_SetContactTarget(&C);
    GKAction_SetContactPower(cand.ballSpeed);
    GKAction_SetContactHeading(heading);
    int kind = GKCONTACT_NONE;
    if (AnimProp_Flag56(saveId)) kind = GKCONTACT_CLEARANCE;
    // Tested second so that a save with both properties counts as a touch.
    if (AnimProp_Flag57(saveId)) kind = GKCONTACT_TOUCH;
    GKAction_SetContactKind(kind);
    GKAction_SetContactAnim(saveId);
    // The flip is kept for mirrored clearances; clearing it otherwise stops an earlier save's flip
    // from carrying over.
    if (!side && AnimProp_Flag56(saveId)) Footballer_SetKeeperFlip(keeper);
    else Footballer_ClearKeeperFlip(keeper);
}

void GKPlan_TakeChain(ActionPlan *plan, Footballer *keeper)
{
    if (!plan || !keeper) return;
    const int team = Footballer_GetTeam(keeper);
    if (!ValidTeam(team)) return;
    ActionChain_HandOver(&s.chains[team], plan);
}

// Fills candidate C by hand for a ball that misses the goal. Start and contact are both now, so
// GKPlan_Execute commits it within the same update, and enable 0 means no control is claimed and
// no catch checks are armed.
void GKPlan_PlanSmother(int team, const Vector4 *point, int animId)
{
    KeeperPlan *plan = &s.plans[team];
    Footballer *keeper = MatchEntities_GetMan(team, 0);
    if (!keeper || !point) return;
    Footballer_ClearKeeperPlanFlag(keeper);
    GKPlan_ResetPlan(plan);
    plan->plannedHeading = Footballer_GetHeading(keeper);
    PlanCandidate &c = plan->candidates[KEEPERPLAN_C];
    const float sign = (float)MatchEntities_GetAttackSign(1 - team);
    c.target = Vector4{0, 0, sign * (point->z - Footballer_GetPosition(keeper)->z), 1};
    c.zoneCode = GKZONE_ON_TARGET;
    c.enable = 0;
    c.ready = c.filled = 1;
    c.ballSpeed = 0;
    c.saveAnimId = animId;
    c.startTick = c.contactTick = (int32_t)(uint32_t)MatchTick_Get();
    plan->current = KEEPERPLAN_C;
}

// Remembers a pass by the team's own man, so that the keeper does not save it. It is set for a
// touch in the last frame with a pass in flight and a kick of none of the excluded kinds, and it
// then holds over later frames until the last toucher is unknown or from the other team.
void GKPlan_UpdateOwnPass(int team)
{
    if (!ValidTeam(team)) return;
    int flag = 0;
    const ManRef last = Possession_GetLastToucherRef(&flag);
    const bool valid = flag && last.team >= 0;
    if (Possession_WasTouchedLastFrame() && Possession_IsPassInFlight()) {
        const int kick = BallContact_GetLastKickType();
        if (valid && last.team == team && kick != KICKKIND_NONE && kick != KICKKIND_ONBALL_PASS &&
            kick != KICKKIND_ONBALL_SHOT && kick != KICKKIND_REBOUND) {
            s.ownPass[team] = 1;
            s.ownPass[1 - team] = 0;
        } else {
            s.ownPass[team] = 0;
        }
    }
    if (s.ownPass[team] && (!valid || last.team != team)) s.ownPass[team] = 0;
}

// ---- movers ------------------------------------------------------------------------------------------

void GKPlanRecord_DescribeMover(Footballer *f, GKPlanMover *out)
{
    if (!f || !out) return;
    const int anim = CurrentAnim(f);
    out->motionClass = AnimProp_Flag45(anim) ? 0 : (AnimProp_Flag41(anim) ? 2 : 1);
    out->sector = Footballer_GetEndHeadingSector(f);
    out->footballer = f;
    out->position = Footballer_GetPosition(f);
    out->animId = anim;
}

// Moves the man in a straight line at 0, 3 or 6 per unit of t. Sectors are 22.5 degrees each and
// start at +z: sector 4 points along +x, so class 2 with t 0.5 adds 3 to x. A class outside 0 to 2
// stands still.
void GKPlanRecord_PredictMover(const GKPlanMover *m, float t, Vector4 *out)
{
    if (!m || !out || !m->position) return;
    static const float kSpeed[3] = {0.0f, 3.0f, 6.0f};
    const float speed = m->motionClass >= 0 && m->motionClass <= 2 ? kSpeed[m->motionClass] : 0.0f;
    const float a = (float)m->sector * (MATHFUNCTIONS_PI / 8.0f);
    const float d = t * speed;
    *out = Vector4{m->position->x + sinf(a) * d, m->position->y, m->position->z + cosf(a) * d, m->position->w};
}

// Returns 0 when the point is kept and 1 when it is replaced. The distance is taken on the ground,
// but height is scaled along with it: from a centre at the origin with radius 5, the point (6, 2,
// 8) is 10 away and becomes (3, 1, 4). A point straight above or on the centre gives the centre.
int GKPlanRecord_ClampToRadius(Vector4 *out, const Vector4 *centre, const Vector4 *point, float radius)
{
    const Vector4 v{point->x - centre->x, point->y - centre->y, point->z - centre->z, 0};
    const float d = sqrtf(v.x * v.x + v.z * v.z);
    if (d > 0 && d <= radius) {
        *out = *point;
        return 0;
    }
    if (d > radius) {
        const float k = radius / d;
        *out = Vector4{centre->x + v.x * k, centre->y + v.y * k, centre->z + v.z * k, point->w};
        return 1;
    }
    *out = *centre;
    return 1;
}
