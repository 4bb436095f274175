/*
 * Runs a defensive wall at a free kick, from choosing its men to their jump or side step as the
 * ball comes. Setup picks the members, Drive advances the clock and sends each one his action
 * request, and Execute adds the animation for his current state to a chain. PredictKick works out
 * the flight once and plans who reacts; from then on the clock runs and due triggers change the
 * members' states. All of it shares one wall state, so one wall can exist at a time.
 */
#include "game/rules/FreeKickWall.h"

#include "Core/system/Random.h"
#include "game/actions/Action.h"
#include "game/actions/ActionChain.h"
#include "game/actions/ManAction.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/ManAnim.h"
#include "game/data/MatchPlayer.h"
#include "game/match/ActionPlan.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/BallTypes.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/Geom.h"
#include "game/match/MatchEntities.h"
#include "game/match/SetPieceState.h"
#include "game/rules/KickAim.h"
#include "game/rules/SetPieceKick.h"

#include <cstring>

namespace {
constexpr float kWallJump = 0.5f;
constexpr float kMetresPerCm = 0.01f;
constexpr int kSlots = 11;
constexpr float kPaceLow = 0.8f;
constexpr float kPaceHigh = 1.2f;

// The arrays are indexed by member, not by slot, except memberIndex, which maps a slot to its
// member. Only the first `members` entries are in use. The description is a borrowed pointer read
// until the wall is replaced, so it must outlive the wall.
struct FreeKickWallState {
    int32_t active;
    int32_t members;
    int32_t state[FREEKICKWALL_MAX_MEMBERS];
    uint8_t memberIndex[kSlots];
    int32_t triggerTime[FREEKICKWALL_MAX_MEMBERS];
    int32_t triggerKind[FREEKICKWALL_MAX_MEMBERS];
    int32_t elapsed;
    int32_t memberSlots[FREEKICKWALL_MAX_MEMBERS];
    const SetPieceTarget *description;
    int32_t team;
    int32_t armed;
    int32_t predicted;
};

FreeKickWallState s_wall;
FreeKickWallPlan s_plan;

void Clear()
{
    s_wall = FreeKickWallState{};
    s_wall.team = -1;
    s_plan = FreeKickWallPlan{0, 0, 0.0f, 0.0f, 0.0f, -1, -1};
}

bool IsMemberIndex(int i) { return i >= 0 && i < s_wall.members; }

// The -1 for other kinds is what makes UpdateTimers pass over a trigger that is unset or already
// done.
int StateOfTrigger(int kind)
{
    switch (kind) {
    case FREEKICKWALL_TRIGGER_JUMP: return FREEKICKWALL_STATE_JUMP;
    case FREEKICKWALL_TRIGGER_STEP: return FREEKICKWALL_STATE_STEP;
    case FREEKICKWALL_TRIGGER_STEP_MIRROR: return FREEKICKWALL_STATE_STEP_MIRROR;
    default: return -1;
    }
}

// A footballer without a man counts as finishing, so his next stand is still queued.
bool Finishing(const Footballer *f)
{
    const Man *man = Footballer_GetMan(f);
    return !man || ManAnim_IsFinishing(man);
}

// One step of a member's animation state; returns the state he goes on in.
int StepMember(Footballer *f, int state, ActionChain *chain)
{
    switch (state) {
    case FREEKICKWALL_STATE_FORM: {
        // Each man forms at his own pace, so a wall never snaps in as one.
        const float pace = Geom_RandFloat(kPaceLow, kPaceHigh);
        // The length of the forming move is scaled by the pace: 50 frames become 40 at 0.8 and 60
        // at 1.2. The stand is added behind it so that he has a pose to go on to.
        ActionChainEntry *e = nullptr;
        if (ActionChain_AddAnimGetEntry(chain, &e, FREEKICKWALL_MOVE_FORM) && e)
            AnimInfo_SetFrameCount(&e->anim, (uint32_t)((float)e->anim.info.frameCount * pace));
        ActionChain_AddAnimAtRate(chain, FREEKICKWALL_MOVE_STAND, 1.0f);
        return FREEKICKWALL_STATE_STAND;
    }
    case FREEKICKWALL_STATE_STAND:
        // A new stand is added only as the current one runs out; adding one on each call would
        // pile them up in the chain.
        if (Finishing(f)) ActionChain_AddAnimAtRate(chain, FREEKICKWALL_MOVE_STAND, 1.0f);
        return state;
    // The three reaction states add their move and pass straight on to the reacted state, so the
    // move is queued once and not again on the next call.
    case FREEKICKWALL_STATE_JUMP:
        ActionChain_AddAnimAtRate(chain, FREEKICKWALL_MOVE_JUMP, 1.0f);
        return FREEKICKWALL_STATE_REACTED;
    case FREEKICKWALL_STATE_STEP_MIRROR: {
        // Mirroring is set on the entry itself, so this side needs the entry back, where the plain
        // step does not.
        ActionChainEntry *e = nullptr;
        if (ActionChain_AddAnimGetEntry(chain, &e, FREEKICKWALL_MOVE_SIDE_STEP) && e) AnimInfo_SetMirrored(&e->anim, 1);
        return FREEKICKWALL_STATE_REACTED;
    }
    case FREEKICKWALL_STATE_STEP:
        ActionChain_AddAnimAtRate(chain, FREEKICKWALL_MOVE_SIDE_STEP, 1.0f);
        return FREEKICKWALL_STATE_REACTED;
    case FREEKICKWALL_STATE_REACTED:
        if (Finishing(f)) ActionChain_AddAnimAtRate(chain, FREEKICKWALL_MOVE_STAND_PLAIN, 1.0f);
        return state;
    default:
        return state;
    }
}

Vector4 Flat(const Vector4 &v) { return Vector4{v.x, 0.0f, v.z, v.w}; }
} // namespace

// Also drops the previous wall, its prediction and its clock, even when the new arguments are
// refused. The wall then stays inactive with team -1.
void FreeKickWall_Setup(const SetPieceTarget *description, int team)
{
    Clear();
    if (!description || !MatchEntities_IsValidTeam(team)) return;
    s_wall.active = 1;
    s_wall.description = description;
    s_wall.team = team;
    int size = description->value;
    if (size > FREEKICKWALL_MAX_MEMBERS) size = FREEKICKWALL_MAX_MEMBERS;
    if (size < 0) size = 0;
    // The members are the first flagged men in slot order; a description that
    // flags more men than its size (or than six) still yields at most that.
    int n = 0;
    for (int slot = 0; slot < kSlots && n < size; slot++) {
        if (!description->slotFlags[slot]) continue;
        s_wall.memberSlots[n] = slot;
        s_wall.memberIndex[slot] = (uint8_t)n;
        n++;
    }
    // Unused places get -1, because 0 is a real slot.
    for (int i = n; i < FREEKICKWALL_MAX_MEMBERS; i++) s_wall.memberSlots[i] = -1;
    s_wall.members = n;
}

void FreeKickWall_Stop() { s_wall.active = 0; }

// An active wall whose kick was never predicted is not done, however long it stands, since its
// clock has not started.
int FreeKickWall_IsDone() { return !s_wall.active || (s_wall.predicted && s_wall.elapsed > FREEKICKWALL_DONE_MS) ? 1 : 0; }

// Adds a whole frame on each call, and Drive already calls it, so a further call in the same frame
// would make the wall react early.
void FreeKickWall_UpdateTimers()
{
    // The clock starts with the prediction, so trigger times count from that moment and not from
    // the setup.
    if (!s_wall.predicted) return;
    s_wall.elapsed += FrameTiming_GetMsPerFrame();
    if (!s_wall.armed) return;
    for (int i = 0; i < s_wall.members; i++) {
        const int next = StateOfTrigger(s_wall.triggerKind[i]);
        if (next < 0 || s_wall.elapsed < s_wall.triggerTime[i]) continue;
        // Replaces whatever state the man is in, so one who is still forming reacts too. Marking
        // the trigger done keeps it from firing again next frame.
        s_wall.state[i] = next;
        s_wall.triggerKind[i] = FREEKICKWALL_TRIGGER_DONE;
    }
}

void FreeKickWall_Drive()
{
    if (!s_wall.active) return;
    // The timers run before the requests, so a reaction that falls due this frame is already in
    // the state when the man's action is asked for.
    FreeKickWall_UpdateTimers();
    for (int i = 0; i < s_wall.members; i++) {
        Footballer *f = MatchEntities_GetManChecked(s_wall.team, s_wall.memberSlots[i]);
        if (!f) continue;
        if (s_wall.state[i] == FREEKICKWALL_STATE_FORM) ManAction_ClearPending(f);
        Action_Request243(f);
    }
}

void FreeKickWall_Execute(ActionChain *chain, Footballer *f)
{
    if (!chain || !f || !s_wall.active || !s_wall.description) return;
    const int slot = Footballer_GetSlot(f);
    if (Footballer_GetTeam(f) != s_wall.team || slot < 0 || slot >= kSlots) return;
    if (!s_wall.description->slotFlags[slot]) return;
    const int i = s_wall.memberIndex[slot];
    // memberIndex is 0 for men who were not chosen, so the slot is checked back. With size 2 and
    // slots 3, 5 and 7 flagged, slot 7 maps to member 0, whose slot is 3, and is turned away.
    if (!IsMemberIndex(i) || s_wall.memberSlots[i] != slot) return;
    s_wall.state[i] = StepMember(f, s_wall.state[i], chain);
}

void FreeKickWall_PlanReactions()
{
    s_plan = FreeKickWallPlan{0, 0, 0.0f, 0.0f, 0.0f, -1, -1};
    if (!s_wall.description) return;
    // The wall line and the flight are compared on the ground plane; height is worked out
    // separately from the crossing.
    const Vector4 p0 = Flat(s_wall.description->a);
    const Vector4 p1 = Flat(s_wall.description->b);

    // Where the flight first crosses the wall line; never crossing counts as
    // crossing at the foot of the wall.
    Vector4 c{0.0f, 0.0f, 0.0f, 1.0f};
    int inside = 0;
    // Walks the predicted points pairwise and stops at the first crossing. Here u is the place
    // within the flight step and t the place along the wall line from a. Between heights of 1.0
    // and 2.0, a u of 0.25 puts the crossing at 1.25.
    for (int i = 1; i < BALLPATH_POINTS; i++) {
        const Vector4 &a = BallPath_GetPoint(i - 1)->position;
        const Vector4 &b = BallPath_GetPoint(i)->position;
        const Vector4 fa = Flat(a), fb = Flat(b);
        float t = 0.0f, u = 0.0f;
        if (!Geom_IntersectLines(&t, &u, &p0, &p1, &fa, &fb)) continue;
        if (!(u > 0.0f && u < 1.0f)) continue;
        c = Vector4{a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, a.z + (b.z - a.z) * u, 1.0f};
        // A positive t puts the crossing on b's side of a, where the nearest man jumps; otherwise
        // he steps sideways.
        inside = t > 0.0f ? 1 : 0;
        break;
    }
    s_plan.crossX = c.x;
    s_plan.crossY = c.y;
    s_plan.crossZ = c.z;
    s_plan.inside = inside;

    // A high ball always brings a reaction, while one between the two limits does so by chance.
    // The random number is drawn only in that middle case.
    const bool reacts = c.y > FREEKICKWALL_HIGH_CROSSING ||
                        (c.y > FREEKICKWALL_LOW_CROSSING && Random_Get(0) % FREEKICKWALL_LOW_CHANCE == 0);
    // The crossing stays in the plan for readers, but no trigger can fire while the wall is
    // unarmed.
    if (!reacts) {
        s_wall.armed = 0;
        return;
    }

    int nearest = -1, second = -1;
    float dNearest = 0.0f, dSecond = 0.0f;
    for (int i = 0; i < s_wall.members; i++) {
        const Footballer *f = MatchEntities_GetManChecked(s_wall.team, s_wall.memberSlots[i]);
        if (!f) continue;
        const Vector4 *p = Footballer_GetPosition(f);
        const float dx = p->x - c.x, dz = p->z - c.z;
        const float d = dx * dx + dz * dz;
        // One pass keeps the two closest, on squared distances since only their order matters.
        // With 9, 4 and 6, the man at 9 leads first, drops to second when 4 arrives, and then
        // loses that place to 6. Equal distances keep the earlier member.
        if (nearest < 0 || d < dNearest) {
            second = nearest;
            dSecond = dNearest;
            nearest = i;
            dNearest = d;
        } else if (second < 0 || d < dSecond) {
            second = i;
            dSecond = d;
        }
    }
    if (nearest >= 0) {
        s_wall.triggerTime[nearest] = FREEKICKWALL_NEAREST_MS;
        if (inside) {
            s_wall.triggerKind[nearest] = FREEKICKWALL_TRIGGER_JUMP;
        } else {
            // The side of a on which the ball passes is flipped for a team with a negative attack
            // sign, because the same z direction is then the other side for its men.
            const bool side = (c.z > s_wall.description->a.z) != (MatchEntities_GetAttackSign(s_wall.team) < 0);
            s_wall.triggerKind[nearest] = side ? FREEKICKWALL_TRIGGER_STEP : FREEKICKWALL_TRIGGER_STEP_MIRROR;
        }
    }
    // Stays -1 when fewer than two members are present; the second man jumps even when the nearest
    // one steps.
    if (second >= 0) {
        s_wall.triggerTime[second] = FREEKICKWALL_SECOND_MS;
        s_wall.triggerKind[second] = FREEKICKWALL_TRIGGER_JUMP;
    }
    s_plan.reacts = 1;
    s_plan.nearest = nearest;
    s_plan.second = second;
    s_wall.armed = 1;
}

// Runs once per wall, as the predicted flag blocks a repeat until the next Setup. The order
// matters: PlanReactions reads the ball path, so the kick has to be predicted first.
void FreeKickWall_PredictKick()
{
    if (!s_wall.active || s_wall.predicted) return;
    KickParams kick{};
    SetPieceKick_BuildFromState(&kick);
    BallState *ball = MatchEntities_GetBall();
    const Vector4 from = ball ? *Ball_GetPosition(ball) : Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    KickAim_PredictKick(&kick, &from);
    FreeKickWall_PlanReactions();
    s_wall.predicted = 1;
}

// The tallest listed man's height in metres plus the jump: 185 cm gives 1.85 + 0.5 = 2.35. With no
// usable slot the jump alone remains.
float FreeKickWall_GetHeight(int team, const int *slots, int count)
{
    if (!slots || count <= 0 || !MatchEntities_IsValidTeam(team)) return kWallJump;
    int tallest = 0;
    for (int i = 0; i < count; i++)
        if (slots[i] >= 0 && slots[i] < kSlots) {
            const int h = MatchPlayer_GetHeight(MatchEntities_TeamToSide(team), slots[i]);
            if (h > tallest) tallest = h;
        }
    return kMetresPerCm * (float)tallest + kWallJump;
}

int FreeKickWall_IsActive() { return s_wall.active; }
int FreeKickWall_GetTeam() { return s_wall.team; }
int FreeKickWall_GetMemberCount() { return s_wall.members; }
int FreeKickWall_GetMemberSlot(int i) { return IsMemberIndex(i) ? s_wall.memberSlots[i] : -1; }
// Searches the member list instead of reading memberIndex, whose 0 could mean either member 0 or
// no member.
int FreeKickWall_GetMemberOf(int slot)
{
    for (int i = 0; i < s_wall.members; i++)
        if (s_wall.memberSlots[i] == slot) return i;
    return -1;
}
int FreeKickWall_GetMemberState(int i) { return IsMemberIndex(i) ? s_wall.state[i] : -1; }
int FreeKickWall_GetTriggerKind(int i) { return IsMemberIndex(i) ? s_wall.triggerKind[i] : FREEKICKWALL_TRIGGER_NONE; }
int32_t FreeKickWall_GetTriggerTime(int i) { return IsMemberIndex(i) ? s_wall.triggerTime[i] : 0; }
int32_t FreeKickWall_GetElapsed() { return s_wall.elapsed; }
int FreeKickWall_IsArmed() { return s_wall.armed; }
int FreeKickWall_IsPredicted() { return s_wall.predicted; }
// Points at the live plan, which Setup and PlanReactions overwrite; copy it to keep it.
const FreeKickWallPlan *FreeKickWall_GetPlan() { return &s_plan; }
