/*
 * Decides when a man can make a standing tackle and prepares the action plan for it. Each update
 * runs cheap eligibility tests first, then measures man, ball and opponent into one geometry
 * record, filters the animation table with it and writes the chosen chain into a plan kept per
 * side and slot. If the tests pass, an action is requested, and the plan can be copied out from
 * that store afterwards. The animation table must be registered before planning, and the reach
 * factors have their own setup call. The rest are helpers for target points, reach bands and chain
 * fitting.
 */
#include "game/control/Tackle.h"

#include "game/actions/Action.h"
#include "game/actions/ActionChain.h"
#include "game/actions/AnimProp.h"
#include "game/actions/BallContact.h"
#include "game/actions/ManAction.h"
#include "game/actions/Shield.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/Selection.h"
#include "game/control/Support.h"
#include "game/control/TackleAnim.h"
#include "game/keeper/GKPosition.h"
#include "game/match/ActionPlan.h"
#include "game/match/Angle.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/FootballerAnim.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/rules/ChallengeEval.h"

#include <bit>
#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
// Degrees to radians, so the table can be read in degrees: D(45) is about 0.785.
constexpr float D(float degrees) { return degrees * (kPi / 180.0f); }
// A full turn, for table columns where the angle should not narrow the choice.
constexpr float kAnyLo = -kPi, kAnyHi = kPi;
constexpr int32_t SET = TACKLEANIM_FLAG_SET, CLEAR = TACKLEANIM_FLAG_CLEAR, ANY = TACKLEANIM_FLAG_ANY;

// Animation, flag A, target, range 1, range 2, range 3, result, box.
const TackleAnimRow kStanding[TACKLE_STANDING_ROWS] = {
    {461, ANY, SET, kAnyLo, kAnyHi, D(-45), D(45), D(-180), 0, 1, {-1, -0.2f, -0.5f}, {1, 0.2f, 1}},
    {462, ANY, SET, kAnyLo, kAnyHi, D(-45), D(45), 0, D(180), 1, {-1, -0.2f, -1}, {1, 0.2f, 0.5f}},
    {461, ANY, CLEAR, D(-180), 0, D(-45), D(45), kAnyLo, kAnyHi, 1, {-1, -0.2f, -0.5f}, {1, 0.2f, 1}},
    {462, ANY, CLEAR, 0, D(180), D(-45), D(45), kAnyLo, kAnyHi, 1, {-1, -0.2f, -1}, {1, 0.2f, 0.5f}},
    {441, SET, SET, kAnyLo, kAnyHi, D(67.5f), D(-67.5f), 0, D(180), 2, {-0.2f, -0.2f, -0.1f}, {0.2f, 0.2f, 0.1f}},
    {455, CLEAR, SET, kAnyLo, kAnyHi, D(67.5f), D(-67.5f), 0, D(180), 2, {-0.2f, -0.2f, -0.1f}, {0.2f, 0.2f, 0.1f}},
    {442, SET, SET, kAnyLo, kAnyHi, D(67.5f), D(-67.5f), D(-180), 0, 2, {-0.2f, -0.2f, -0.1f}, {0.2f, 0.2f, 0.1f}},
    {456, CLEAR, SET, kAnyLo, kAnyHi, D(67.5f), D(-67.5f), D(-180), 0, 2, {-0.2f, -0.2f, -0.1f}, {0.2f, 0.2f, 0.1f}},
    {445, SET, ANY, kAnyLo, kAnyHi, D(-67.5f), D(67.5f), kAnyLo, kAnyHi, 3, {0, -0.2f, -0.15f}, {0.5f, 0.2f, 0.3f}},
    {459, CLEAR, ANY, kAnyLo, kAnyHi, D(-67.5f), D(67.5f), kAnyLo, kAnyHi, 3, {0, -0.2f, -0.15f}, {0.6f, 0.2f, 0.4f}},
    {446, SET, ANY, kAnyLo, kAnyHi, D(-67.5f), D(67.5f), kAnyLo, kAnyHi, 3, {0, -0.2f, -0.15f}, {0.5f, 0.2f, 0.3f}},
    {460, CLEAR, ANY, kAnyLo, kAnyHi, D(-67.5f), D(67.5f), kAnyLo, kAnyHi, 3, {0, -0.2f, -0.15f}, {0.6f, 0.2f, 0.4f}},
    {439, SET, ANY, kAnyLo, kAnyHi, kAnyLo, kAnyHi, D(-180), 0, 4, {-1.3f, -0.2f, 0.1f}, {0.5f, 0.2f, 0.3f}},
    {453, CLEAR, ANY, kAnyLo, kAnyHi, kAnyLo, kAnyHi, D(-180), 0, 4, {-1.3f, -0.2f, 0.1f}, {0.5f, 0.2f, 0.3f}},
    {439, SET, ANY, kAnyLo, kAnyHi, D(180), D(-180), 0, D(180), 4, {-1.3f, -0.2f, 0.1f}, {0.5f, 0.2f, 0.3f}},
    {453, CLEAR, ANY, kAnyLo, kAnyHi, D(180), D(-180), 0, D(180), 4, {-1.3f, -0.2f, 0.1f}, {0.5f, 0.2f, 0.3f}},
    {440, SET, ANY, kAnyLo, kAnyHi, kAnyLo, kAnyHi, 0, D(180), 4, {-1.3f, -0.2f, -0.3f}, {0.5f, 0.2f, -0.1f}},
    {454, CLEAR, ANY, kAnyLo, kAnyHi, kAnyLo, kAnyHi, 0, D(180), 4, {-1.3f, -0.2f, -0.3f}, {0.5f, 0.2f, -0.1f}},
    {440, SET, ANY, kAnyLo, kAnyHi, D(180), D(-180), D(-180), 0, 4, {-1.3f, -0.2f, -0.3f}, {0.5f, 0.2f, -0.1f}},
    {454, CLEAR, ANY, kAnyLo, kAnyHi, D(180), D(-180), D(-180), 0, 4, {-1.3f, -0.2f, -0.3f}, {0.5f, 0.2f, -0.1f}},
    {436, SET, ANY, kAnyLo, kAnyHi, D(67.5f), D(-67.5f), kAnyLo, kAnyHi, 4, {-0.5f, -0.2f, -0.1f}, {0.6f, 0.2f, 0.3f}},
    {450, CLEAR, ANY, kAnyLo, kAnyHi, D(67.5f), D(-67.5f), kAnyLo, kAnyHi, 4, {-0.3f, -0.2f, -0.1f}, {0.6f, 0.2f, 0.3f}},
    {435, SET, ANY, kAnyLo, kAnyHi, D(67.5f), D(-67.5f), kAnyLo, kAnyHi, 4, {-0.5f, -0.2f, -0.3f}, {0.6f, 0.2f, 0.1f}},
    {449, CLEAR, ANY, kAnyLo, kAnyHi, D(67.5f), D(-67.5f), kAnyLo, kAnyHi, 4, {-0.3f, -0.2f, -0.3f}, {0.6f, 0.2f, 0.1f}},
    {438, SET, ANY, kAnyLo, kAnyHi, D(45), D(-45), kAnyLo, kAnyHi, 4, {-0.2f, -0.2f, -0.4f}, {0.65f, 0.2f, 0.3f}},
    {452, CLEAR, ANY, kAnyLo, kAnyHi, D(45), D(-45), kAnyLo, kAnyHi, 4, {-0.1f, -0.2f, -0.4f}, {0.65f, 0.2f, 0.3f}},
    {437, SET, ANY, kAnyLo, kAnyHi, D(45), D(-45), kAnyLo, kAnyHi, 4, {-0.2f, -0.2f, -0.3f}, {0.65f, 0.2f, 0.4f}},
    {451, CLEAR, ANY, kAnyLo, kAnyHi, D(45), D(-45), kAnyLo, kAnyHi, 4, {-0.1f, -0.2f, -0.3f}, {0.65f, 0.2f, 0.4f}},
    {517, SET, ANY, kAnyLo, kAnyHi, D(67.5f), D(-67.5f), D(-67.5f), D(67.5f), 5, {-0.1f, -0.2f, -0.2f}, {0.4f, 0.2f, 0.4f}},
    {519, CLEAR, ANY, kAnyLo, kAnyHi, D(67.5f), D(-67.5f), D(-67.5f), D(67.5f), 5, {0.1f, -0.2f, -0.2f}, {0.6f, 0.2f, 0.4f}},
    {518, SET, ANY, kAnyLo, kAnyHi, D(67.5f), D(-67.5f), D(-67.5f), D(67.5f), 5, {-0.1f, -0.2f, -0.4f}, {0.4f, 0.2f, 0.2f}},
    {520, CLEAR, ANY, kAnyLo, kAnyHi, D(67.5f), D(-67.5f), D(-67.5f), D(67.5f), 5, {0.1f, -0.2f, -0.4f}, {0.6f, 0.2f, 0.2f}},
};

// Reach factors {min, max} per phase class for the listed animations.
constexpr int kReachIds = 28;
// The position here is the first index into the reach factors, so the order matters. The first id
// also serves as the fallback row for animations not listed.
const int kReachId[kReachIds] = {216, 228, 233, 209, 229, 230, 210, 237, 241, 244, 235, 242, 243, 236,
                                 254, 255, 256, 257, 258, 2018, 2019, 2020, 2021, 2022, 2023, 2024, 2025, 2026};

// Plans are indexed by side and slot. The entry is the registration handle of the standing table,
// -1 while unregistered. Reach is indexed by id row, phase class, then 0 for the minimum and 1 for
// the maximum.
struct State {
    ActionPlan plans[2][11];
    int standingEntry;
    float reach[kReachIds][3][2];
};
State s = {{}, -1, {}};

// Guards every index into the stored plans: sides 0 to 1, slots 0 to 10.
bool ManOk(int team, int slot) { return team >= 0 && team < 2 && slot >= 0 && slot < 11; }

// Angle from +x towards +z: (1, 0) gives 0 and (0, 1) gives a quarter turn.
float HeadingOf(float x, float z) { return atan2f(z, x); }

// The plan's referee challenge value, kept as the float's bits.
int32_t ChallengeValueBits(int v) { return std::bit_cast<int32_t>(ChallengeEval_GetParam(v)); }

} // namespace

const TackleAnimRow *Tackle_GetStandingTable() { return kStanding; }

// Pair this with Tackle_Reset: a second call in between would overwrite the only copy of the
// handle. The reach factors are not filled here.
void Tackle_Init()
{
    s.standingEntry = TackleAnim_Register(kStanding, TACKLE_STANDING_ROWS);
}

void Tackle_Reset()
{
    // The handle is dropped after release, so a repeated reset, or one before Tackle_Init,
    // unregisters nothing. Reach factors survive a reset.
    if (s.standingEntry >= 0) TackleAnim_Unregister(s.standingEntry);
    s.standingEntry = -1;
    for (auto &team : s.plans)
        for (auto &p : team) p = ActionPlan{};
}

// Reads state only and leaves the stored plan alone, so it can gate the costlier planning.
int Tackle_IsEligible(const Footballer *f)
{
    if (!f) return 0;
    const int team = Footballer_GetTeam(f), slot = Footballer_GetSlot(f);
    if (ActiveMan_GetControlMode(team, slot) == CONTROL_CPU) return 0;
    if (Selection_HasRecordWithoutStick(f)) return 0;
    if (!FootballerAnim_IsFree(f)) return 0;
    // A tackle request still waiting must not be posted a second time.
    if (ManAction_IsRequestPending(f) && ManAction_GetRequestCode(f) == TACKLE_ACTION) return 0;
    // The other side must have possession; a ball that belongs to nobody gives 0 too.
    if (!Possession_HasTeamPossession() || Possession_GetTeam() == team) return 0;
    // Slot 0 is the keeper, who may tackle only while engaged.
    if (slot == 0 && !GKPosition_IsKeeperEngaged(team)) return 0;
    return Footballer_GetBallDistance(f) < TACKLE_BALL_DISTANCE ? 1 : 0;
}

void Tackle_UpdateMan(Footballer *f)
{
    // The order matters: the check overwrites the man's stored plan, so it runs only for an
    // eligible man, and the request goes out only once that plan is ready.
    if (Tackle_IsEligible(f) && Tackle_CheckStanding(MatchEntities_GetBall(), f)) Action_Request138(f);
}

// Returns 1 when the man has a valid plan and his current animation lets him start it. The plan is
// stored before the animation tests, so a 0 from those still leaves a fresh plan behind.
int Tackle_CheckStanding(BallState *ball, Footballer *f)
{
    if (!f || !ball) return 0;
    const int team = Footballer_GetTeam(f), slot = Footballer_GetSlot(f);
    if (!ManOk(team, slot)) return 0;
    if (Support_IsSupporter(team, slot)) return 0;
    Vector4 stick;
    // Only the success of the call counts here; the point itself is not used. A controlled man
    // without a target point does not tackle.
    if (Selection_IsControlled(f) && !Selection_GetTargetPoint(f, &stick)) return 0;
    if (Tackle_PlanStanding(&s.plans[team][slot], ball, f) != TACKLE_RESULT_OK) return 0;
    const int anim = FootballerAnim_GetAnimId(f);
    // These two animations may be left at once; any other must pass one of the property tests
    // below.
    if (anim == TACKLE_START_ANIM_A || anim == TACKLE_START_ANIM_B) return 1;
    const Man *man = Footballer_GetMan(f);
    if (!man) return 0;
    return AnimProp_CurrentFlag3Checked(man) || AnimProp_IsCurrentFinishing(man) ? 1 : 0;
}

// Fills the geometry from scratch. Without a man or ball it stops early with failed set and target
// indices of -1; without a target the target angles keep their initial values.
void Tackle_Measure(TackleGeometry *g, BallState *ball, Footballer *f)
{
    *g = TackleGeometry{};
    g->man = f;
    g->targetTeam = g->targetSlot = -1;
    if (!f || !ball) {
        g->failed = 1;
        return;
    }
    g->duel = Footballer_GetDuelRole(f) == SHIELD_ROLE_CHALLENGER && !Shield_PairFaces();
    // The holder takes precedence; the contact man stands in only when there is no holder.
    Footballer *target = Possession_HasHolder() ? Possession_GetHolder() : nullptr;
    if (!target && Possession_HasContactMan()) target = Possession_GetContactMan();
    g->target = target;
    g->hasTarget = target != nullptr;
    if (target) {
        g->targetTeam = Footballer_GetTeam(target);
        g->targetSlot = Footballer_GetSlot(target);
    }
    // A man cannot tackle himself. The remaining fields are still filled in.
    if (target == f) g->failed = 1;
    g->manFlag = FootballerAnim_IsFlag9To11(f) ? 1 : 0;
    g->m = *Footballer_GetPosition(f);
    g->h = Footballer_GetHeading(f);
    g->ball = ball->position;
    g->velocity = ball->velocity;
    g->ballMoving = g->velocity.x != 0.0f || g->velocity.z != 0.0f;
    // Ball direction relative to the man's heading: with heading 0 and the ball moving along +z it
    // is +90 degrees. A ball without ground speed has no direction, hence 0.
    g->ballAngle = g->ballMoving ? Angle_Wrap(HeadingOf(g->velocity.x, g->velocity.z) - g->h) : 0.0f;
    if (target) {
        const Vector4 &t = *Footballer_GetPosition(target);
        const float th = Footballer_GetHeading(target);
        const float fromTarget = HeadingOf(g->m.x - t.x, g->m.z - t.z);
        g->targetAngle = Angle_Wrap(th - g->h);
        // Where the man stands as seen by the target: 0 straight ahead of him, half a turn
        // directly behind. With the target at the origin heading 0, a man at (2, 0) gives 0 and
        // one at (-2, 0) gives 180 degrees.
        g->bearing = Angle_Wrap(fromTarget - th);
        const float ballFromTarget = HeadingOf(g->ball.x - t.x, g->ball.z - t.z);
        // True when the ball lies within 22.5 degrees of the line from target to man. With the man
        // at (2, 0) from the target, a ball at (0.5, 0.1) is about 11 degrees off and counts; one
        // at (0.5, 0.5) is 45 off and does not.
        g->ballOnLine = fabsf(Angle_Wrap(ballFromTarget - fromTarget)) < kPi / 8.0f;
    }
    g->anim = Footballer_GetMan(f);
    g->height = g->anim ? Man_GetHeight(g->anim) : 1.85f;
    g->phaseClass = Tackle_GetPhaseClass(g->anim);
}

// Callers must check the result before using the plan: after a failure its chain may be empty
// while the other fields still hold an earlier plan's values.
int Tackle_PlanStanding(ActionPlan *plan, BallState *ball, Footballer *f)
{
    TackleGeometry g;
    Tackle_Measure(&g, ball, f);
    int inReach = 0;
    if (!g.failed && plan) {
        ActionChain_Clear(&plan->chain);
        plan->chain.built = 1;
        // The filter takes no table argument, so the standing table has to be made current first.
        TackleAnim_SetCurrent(s.standingEntry);
        int indices[TACKLEANIM_MAX_ROWS];
        const int n = TackleAnim_Filter(indices, &g);
        const int id = TackleAnim_Choose(indices, n, &plan->chain, &g);
        if (id == TACKLEANIM_NO_ANIM) g.failed = 1;
        else inReach = 1;
    }
    if (!plan) g.failed = 1;
    if (!g.failed) {
        plan->params.animId = 0;
        // Keeps bits 0 to 5 and 13 to 15, clears 6 to 12, then sets 4 and 5: 0x1FC1 becomes 0x31.
        plan->flags = (uint16_t)((plan->flags & 0xE03F) | 0x30);
        // An integer field carrying a float's bits, so a reader must cast it back. It depends on
        // the chain chosen above.
        plan->params.eventA = std::bit_cast<int32_t>(Tackle_GetChainEndHeading(plan));
        // k is the tackle kind handed to the action's handler, v the challenge parameter to look
        // up. Only a block uses parameter 2. The result switched on is not set by the measuring
        // step; it comes from the table calls.
        int k = 0, v = 1;
        switch (g.result) {
        case TACKLE_KIND_BLOCK: k = 1, v = 2; break;
        case TACKLE_KIND_BEHIND: k = 4; break;
        case TACKLE_KIND_FRONT: k = 3; break;
        case TACKLE_KIND_SIDE: k = 2; break;
        case TACKLE_KIND_POKE: k = 6; break;
        default: break;
        }
        plan->params.eventB = ChallengeValueBits(v);
        plan->handlerWords[0] = 1;
        plan->handlerWords[1] = g.targetTeam;
        plan->handlerWords[2] = g.targetSlot;
        plan->handlerWords[3] = k;
        // Inverted on purpose of the handler word: 0 means the ball is on the line between the two
        // men, 1 that it is not.
        plan->handlerWords[4] = g.ballOnLine ? 0 : 1;
        plan->kickClass = TACKLE_KICK_CLASS;
    }
    // The tweak lifts the duel block. The plan is already complete here, so a blocked duel changes
    // the return code and not the plan.
    const int duelBlock = g_tweak.tsTackling ? 0 : g.duel;
    return Tackle_ResultCode(inReach, g.failed, duelBlock);
}

// Copies the stored plan and leaves the original in place. For an invalid side or slot the
// caller's plan stays untouched.
void Tackle_TakePlan(ActionPlan *plan, Footballer *f)
{
    if (!plan || !f) return;
    const int team = Footballer_GetTeam(f), slot = Footballer_GetSlot(f);
    if (ManOk(team, slot)) *plan = s.plans[team][slot];
}

// Points into live storage: the next check of that man or a reset changes what it shows.
const ActionPlan *Tackle_GetStoredPlan(int team, int slot) { return ManOk(team, slot) ? &s.plans[team][slot] : nullptr; }

void Tackle_PostPressRequest(Footballer *f)
{
    if (!f) return;
    const Vector4 direction = {0.0f, 0.0f, 0.0f, 1.0f};
    Action_Request68(f, &direction);
}

// Wrapping the difference makes 170 and -170 degrees 20 apart, not 340, so they count as close.
// Exactly 45 degrees does not.
int Tackle_AnglesClose(float a, float b) { return fabsf(Angle_Wrap(a - b)) < kPi / 4.0f ? 1 : 0; }

// With kick record 0 idle the point comes from the predicted ball path, t ahead; otherwise it lies
// d from the ball along the holder's end heading.
void Tackle_GetTargetPoint(Vector4 *out, BallState *ball, const Footballer *holder, float t, float d)
{
    if (!out || !ball) return;
    if (BallContact_IsIdle(MatchEntities_GetKickRecord(0))) {
        const float scale = FrameTiming_GetFrameScale();
        // Rounded up to whole path steps: t 0.05 at a frame scale of 0.02 is 2.5, so step 3. A
        // scale of zero or less gives step 0 instead of a division by zero.
        const int steps = scale > 0.0f ? (int)ceilf(t / scale) : 0;
        if (BallPath_GetLength() > 0) {
            *out = BallPath_GetPoint(steps)->position;
            return;
        }
    } else if (holder) {
        Vector4 u;
        Angle_ToUnitVector(&u, Footballer_GetEndHeading(holder));
        *out = Vector4{ball->position.x + d * u.x, ball->position.y + d * u.y, ball->position.z + d * u.z, 1.0f};
        return;
    }
    // Without a holder while a kick is under way (or without a path) the
    // ball itself is the only point anyone has set.
    *out = ball->position;
}

// Class 2 needs phase A on both the current and previous animation. Class 1 covers A on just one
// of them, or B on both. Anything else, including no man, is 0.
int Tackle_GetPhaseClass(const Man *man)
{
    if (!man) return 0;
    const int cur = ManAnim_GetAnimId(man), prev = ManAnim_GetPrevAnimId(man);
    const bool c13 = AnimProp_HasFlag(cur, TACKLE_PROP_PHASE_A), p13 = AnimProp_HasFlag(prev, TACKLE_PROP_PHASE_A);
    if (c13 && p13) return 2;
    const bool both14 = AnimProp_HasFlag(cur, TACKLE_PROP_PHASE_B) && AnimProp_HasFlag(prev, TACKLE_PROP_PHASE_B);
    if (!c13 && !p13 && !both14) return 0;
    return 1;
}

// Must run before any reach query, since the factors are zero until then and every band would
// collapse to 0. Only ids 2018 to 2021 get a minimum above zero; the rest have just an upper
// limit.
void Tackle_InitReachFactors()
{
    for (int i = 0; i < kReachIds; i++) {
        const bool wide = kReachId[i] >= 2018 && kReachId[i] <= 2021;
        s.reach[i][0][0] = wide ? 1.15f : 0.0f;
        s.reach[i][0][1] = wide ? 1.3f : 1.2f;
        s.reach[i][1][0] = wide ? 1.5f : 0.0f;
        s.reach[i][1][1] = wide ? 2.3f : 2.0f;
        s.reach[i][2][0] = wide ? 1.0f : 0.0f;
        s.reach[i][2][1] = wide ? 1.6f : 2.0f;
    }
}

void Tackle_GetReachFactors(float *outMin, float *outMax, int animId, int phaseClass)
{
    // An unlisted animation keeps row 0 and so gets the factors of the first id.
    int row = 0;
    for (int i = 0; i < kReachIds; i++)
        if (kReachId[i] == animId) row = i;
    // Out-of-range classes are clamped to the nearest valid one, so 5 reads class 2.
    const int c = phaseClass < 0 ? 0 : (phaseClass > 2 ? 2 : phaseClass);
    if (outMin) *outMin = s.reach[row][c][0];
    if (outMax) *outMax = s.reach[row][c][1];
}

// Scales the ground length of the chain's contact offset by the factors of its last animation. An
// offset of x 0.3, z 0.4 is 0.5 long; with animation 2019 in class 1 the band is 0.75 to 1.15.
// Without a chain both ends are 0.
void Tackle_GetReachBand(float *outMin, float *outMax, const ActionChain *chain, int phaseClass, float height)
{
    Vector4 v = {0.0f, 0.0f, 0.0f, 0.0f};
    if (chain) ActionChain_MeasureContactOffset(&v, chain, height);
    const float l = sqrtf(v.x * v.x + v.z * v.z);
    float lo = 0.0f, hi = 0.0f;
    Tackle_GetReachFactors(&lo, &hi, chain ? ActionChain_GetLastAnimId(chain) : 0, phaseClass);
    if (outMin) *outMin = l * lo;
    if (outMax) *outMax = l * hi;
}

// The reach flag is written even on failure, as 0, but the measure only on success, so a caller
// must not read it after a 0 return.
int Tackle_FitChain(int *outInReach, ChainMeasure *outMeasure, Footballer *f, ActionChain *chain,
                    const ReachRequest *request)
{
    ChainMeasure m;
    int inReach = 0;
    const int ok = f && chain ? ActionChain_FitReach(&inReach, &m, chain, f, request) : 0;
    if (outInReach) *outInReach = ok ? inReach : 0;
    if (outMeasure && ok) *outMeasure = m;
    return ok;
}

// Adds the last animation's second ball direction to the negated facing override of the first,
// then wraps. An override of 0.5 and a direction along +z give -0.5 + 1.571, about 1.071. An empty
// chain gives 0.
float Tackle_GetChainEndHeading(const ActionPlan *plan)
{
    if (!plan || plan->chain.count <= 0) return 0.0f;
    const float start = -AnimInfo_GetFacingOverride(&plan->chain.entries[0].anim);
    Vector4 d;
    AnimInfo_GetSecondBallDirection(&d, &plan->chain.entries[plan->chain.count - 1].anim);
    return Angle_Wrap(start + HeadingOf(d.x, d.z));
}

// The order sets the precedence: failure hides being out of reach, which hides the duel block.
// Tackle_PlanStanding marks a missing animation as failed, so it never gets the out-of-reach code
// from here.
int Tackle_ResultCode(int inReach, int failed, int duelBlock)
{
    if (failed) return TACKLE_RESULT_FAILED;
    if (!inReach) return TACKLE_RESULT_OUT_OF_REACH;
    if (duelBlock) return TACKLE_RESULT_DUEL_BLOCK;
    return TACKLE_RESULT_OK;
}
