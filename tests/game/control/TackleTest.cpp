// The standing tackle: the table filter and choice, eligibility, the plan
// words by result, the shared helpers and the editor's debug item.
#include "game/control/Tackle.h"

#include "game/actions/ActionChain.h"
#include "game/actions/ManAction.h"
#include "game/actions/Shield.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/common/DebugMenu.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/TackleAnim.h"
#include "game/control/TackleEditor.h"
#include "game/match/ActionPlan.h"
#include "game/match/Angle.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/rules/ChallengeEval.h"
#include "tests/support/ActionScene.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The nearest float to pi. The range and heading tests use it as an exact bound, so a rounder
// value would change which angles pass.
constexpr float kPi = 3.1415927f;
// Used for each contact offset the tests work out themselves; offsets measured for another height
// would not line up with the plan's.
constexpr float kHeight = 1.85f;

// Points a move at the animation in the given bank slot and keeps the rest of its row. Mirroring
// is cleared so that the contact stays on the side KickOffset measures.
void Route(int move, int slot)
{
    AnimMoveRow row = *AnimFlags_GetMoveRow(move);
    row.animId = AnimBank_GetAnimId(slot);
    row.mirrored = 0;
    AnimFlags_SetMoveRow(move, &row);
}

// The kick slot's contact: time and offset in the man's frame.
Vector4 KickOffset(int slot = ACTIONBANK_KICK)
{
    AnimInfoCopy c{};
    AnimBank_CopyInfo(&c, ActionScene::Anim(slot));
    Vector4 o;
    AnimInfo_GetContactOffset(&o, &c, kHeight);
    return o;
}

// Fixture with a tackler from team 0 and a holder from team 1. Scene sets the ball and the man up
// so that a chosen row's box can be hit.
class TackleTest : public ::testing::Test {
protected:
    // Must stay the first member, since the two lookups below need the scene to be built.
    ActionScene scene;
    Footballer *man = ActionScene::Man(0, 5);
    Footballer *holder = ActionScene::Man(1, 5);

    void SetUp() override
    {
        // With every standing move playing the same kick, contact times tie and a row is picked by
        // its filter, its box and its place in the table.
        for (int i = 0; i < TACKLE_STANDING_ROWS; i++) Route(Tackle_GetStandingTable()[i].anim, ACTIONBANK_KICK);
        // The registry has to be opened before Tackle_Init, as it refuses tables until then. The
        // standing table becomes number 0, which the heading test selects by that number.
        TackleAnim_Init(TACKLEANIM_MAX_TABLES);
        Tackle_Init();
        Tackle_InitReachFactors();
        Shield_Reset();
    }
    void TearDown() override
    {
        Tackle_Reset();
        TackleAnim_Reset();
        // Some tests assign a control slot; this drops it so that the next test starts with plain
        // computer men.
        ActiveMan_Init();
    }

    // The ball launched straight up so that it stands at the contact's
    // height when the kick slot's contact comes (170 ms); the man placed so
    // that the ball is `d` off his contact (man's frame), facing h.
    void Scene(float h, const Vector4 &d, float holderHeading = 0.0f, bool withHolder = true)
    {
        const Vector4 off = KickOffset();
        // Tries 300 launch speeds in steps of 0.002 and keeps the one whose predicted height at
        // 170 ms is closest to the contact's. Only the prediction is used, so no frames need to
        // run.
        float best = 1e9f, bestV = 0.0f;
        for (float vy = 0.0f; vy < 0.6f; vy += 0.002f) {
            ActionScene::LaunchBall(Vector4{0, Ball_GetRadius(), 0, 1}, Vector4{0, vy, 0, 0});
            Vector4 p;
            ActionChain_BallPositionAt(&p, 170.0f);
            if (fabsf(p.y - off.y) < best) best = fabsf(p.y - off.y), bestV = vy;
        }
        // The search leaves its last trial in flight, so the best launch has to be made again
        // before the ball's position is read.
        ActionScene::LaunchBall(Vector4{0, Ball_GetRadius(), 0, 1}, Vector4{0, bestV, 0, 0});
        Vector4 p;
        ActionChain_BallPositionAt(&p, 170.0f);
        // The man goes where the ball minus the rotated offset lies. With h = 0, off.x = 0.5, d.x
        // = 0.2 and the ball at x = 0, he stands at x = -0.7. Height is left out because the
        // launch already took care of it.
        const Vector4 local = {off.x + d.x, 0.0f, off.z + d.z, 0.0f};
        Vector4 w;
        ActionChain_ToWorld(&w, &local, h);
        ActionScene::Place(man, p.x - w.x, p.z - w.z, h);
        // Clearing first means that withHolder = false really leaves the ball loose. The holder
        // starts at the origin; tests that need him elsewhere move him after this call, once the
        // man's place is known.
        Possession_Init();
        if (withHolder) {
            ActionScene::Place(holder, 0.0f, 0.0f, holderHeading);
            Possession_GiveBallTo(holder);
        }
    }
};

// If lo is above hi, the range runs through the half turn: from 1 to -1 it takes 2 and -2 but not
// 0. From kPi to -kPi only the two ends are left, so 3.0 is out.
TEST(TackleAnimRangeTest, PlainAndWrappingRangesIncludeTheirBounds)
{
    struct Case {
        float a, lo, hi;
        int in;
    } cases[] = {
        {0.0f, -1.0f, 1.0f, 1},  {1.0f, -1.0f, 1.0f, 1},  {1.01f, -1.0f, 1.0f, 0}, {2.0f, 1.0f, -1.0f, 1},
        {-2.0f, 1.0f, -1.0f, 1}, {0.0f, 1.0f, -1.0f, 0},  {1.0f, 1.0f, -1.0f, 1},  {-kPi, kPi, -kPi, 1},
        {3.0f, kPi, -kPi, 0},
    };
    for (const Case &c : cases) EXPECT_EQ(TackleAnim_InRange(c.a, c.lo, c.hi), c.in) << c.a << " " << c.lo;
}

TEST(TackleAnimRegistryTest, HoldsTheCapacityGivenAndRefusesBadTables)
{
    static const TackleAnimRow row = {1, 2, 2, -1, 1, -1, 1, -1, 1, 0, {0, 0, 0}, {1, 1, 1}};
    // Register returns the table's index, or -1 when the registry is full, the rows are null or
    // the count is 0.
    TackleAnim_Init(2);
    const int a = TackleAnim_Register(&row, 1), b = TackleAnim_Register(&row, 1);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(TackleAnim_Register(&row, 1), -1);
    EXPECT_EQ(TackleAnim_Register(nullptr, 1), -1);
    EXPECT_EQ(TackleAnim_Register(&row, 0), -1);
    TackleAnim_SetCurrent(b);
    EXPECT_EQ(TackleAnim_GetCurrent(), b);
    // Removing the current table also clears the selection, so no stale index is left, and the
    // freed index 1 is the next one handed out.
    TackleAnim_Unregister(b);
    EXPECT_EQ(TackleAnim_GetCurrent(), -1);
    EXPECT_EQ(TackleAnim_Register(&row, 1), 1);
    // A capacity above the limit is cut down to TACKLEANIM_MAX_TABLES instead of being refused.
    TackleAnim_Init(99);
    for (int i = 0; i < TACKLEANIM_MAX_TABLES; i++) EXPECT_EQ(TackleAnim_Register(&row, 1), i);
    EXPECT_EQ(TackleAnim_Register(&row, 1), -1);
    TackleAnim_Reset();
    EXPECT_EQ(TackleAnim_Register(&row, 1), -1) << "a reset registry holds nothing until the next init";
}

// In both flag columns 2 means no demand. For the man flag 0 asks for it set and 1 for it clear;
// for the target 0 asks for one and 1 for none.
TEST(TackleAnimFilterTest, FlagsTargetAndRangesByTableOrder)
{
    // Rows by what they ask: flag A, flag B, range 1, range 2, range 3.
    static const TackleAnimRow rows[] = {
        {10, 0, 2, -kPi, kPi, -kPi, kPi, -kPi, kPi, 0, {}, {}},       // man flag set
        {11, 1, 2, -kPi, kPi, -kPi, kPi, -kPi, kPi, 0, {}, {}},       // man flag clear
        {12, 2, 0, -kPi, kPi, -kPi, kPi, -kPi, kPi, 0, {}, {}},       // target needed
        {13, 2, 1, -kPi, kPi, -kPi, kPi, -kPi, kPi, 0, {}, {}},       // no target
        {14, 2, 2, 0.0f, 1.0f, -kPi, kPi, -kPi, kPi, 0, {}, {}},      // ball going 0..1
        {15, 2, 2, -kPi, kPi, 2.0f, -2.0f, -kPi, kPi, 0, {}, {}},     // target turned away (wraps)
        {16, 2, 2, -kPi, kPi, -kPi, kPi, -1.0f, 0.0f, 0, {}, {}},     // bearing -1..0
    };
    TackleAnim_Init(1);
    TackleAnim_SetCurrent(TackleAnim_Register(rows, 7));
    // In the second case row 5 drops out because a target angle of 0 is outside 2 to -2. In the
    // third the angle is also 0 but there is no target, so that range is not asked and row 5
    // stays. Row 4 is lost there because the moving ball's angle, 2, is outside 0 to 1.
    struct Case {
        int manFlag, hasTarget, moving;
        float ballAngle, targetAngle, bearing;
        std::vector<int> want;
    } cases[] = {
        {1, 1, 0, 0.0f, 3.0f, -0.5f, {0, 2, 4, 5, 6}},
        {0, 1, 0, 0.0f, 0.0f, 0.5f, {1, 2, 4}},
        {0, 0, 1, 2.0f, 0.0f, 0.5f, {1, 3, 5, 6}},
        {0, 0, 1, 0.5f, 0.0f, 0.5f, {1, 3, 4, 5, 6}},
    };
    for (const Case &c : cases) {
        TackleGeometry g{};
        g.manFlag = c.manFlag;
        g.hasTarget = c.hasTarget;
        g.ballMoving = c.moving;
        g.ballAngle = c.ballAngle;
        g.targetAngle = c.targetAngle;
        g.bearing = c.bearing;
        // Receives row indices, not move ids, in table order. It is sized for the largest table
        // because the filter is given no length.
        int out[TACKLEANIM_MAX_ROWS];
        const int n = TackleAnim_Filter(out, &g);
        EXPECT_EQ(std::vector<int>(out, out + n), c.want) << c.manFlag << c.hasTarget << c.moving << c.ballAngle;
    }
    TackleAnim_Reset();
}

TEST_F(TackleTest, OppositeHeadingRowsMatchOnlyExactlyOpposite)
{
    // Rows 14, 15, 18 and 19 ask the target's heading to be opposite the man's.
    ActionScene::Place(man, -1.0f, 0.5f, 0.0f);
    Possession_Init();
    // Being 0.01 rad off, about half a degree, on either side is already too much.
    for (float th : {kPi, kPi - 0.01f, -kPi + 0.01f}) {
        ActionScene::Place(holder, 0.0f, 0.0f, th);
        Possession_GiveBallTo(holder);
        TackleGeometry g;
        Tackle_Measure(&g, ActionScene::Ball(), man);
        // The filter reads the current table, so the standing one must be selected before the
        // call.
        TackleAnim_SetCurrent(0);
        int out[TACKLEANIM_MAX_ROWS];
        const int n = TackleAnim_Filter(out, &g);
        bool opposite = false;
        for (int i = 0; i < n; i++) opposite |= out[i] == 14 || out[i] == 15 || out[i] == 18 || out[i] == 19;
        EXPECT_EQ(opposite, th == kPi) << th;
    }
}

TEST_F(TackleTest, AStandingTackleMeetsTheBallAndWritesItsPlan)
{
    // The man beside and behind the holder, both facing +x: rows 0 (461), 9,
    // 11 and 13 survive the filter; all play the kick with the same contact
    // time, so the first row whose box holds the ball wins.
    Scene(0.0f, Vector4{0.2f, 0.0f, 0.2f, 0.0f});
    // Only the holder moves. The ball stays where Scene launched it, so the contact still fits
    // while the target's bearing and distance change.
    ActionScene::Place(holder, Footballer_GetPosition(man)->x + 1.0f, Footballer_GetPosition(man)->z + 0.5f, 0.0f);
    ActionPlan plan{};
    EXPECT_EQ(Tackle_PlanStanding(&plan, ActionScene::Ball(), man), TACKLE_RESULT_OK);
    ASSERT_EQ(plan.chain.count, 1);
    EXPECT_EQ(plan.chain.entries[0].requestedId, 461);
    EXPECT_EQ(plan.chain.entries[0].animId, ActionScene::Anim(ACTIONBANK_KICK));
    // The correction moved the contact onto the predicted ball.
    Vector4 off, ball, m = *Footballer_GetPosition(man);
    // Read from the plan's own animation copy, which carries the correction, and not from the bank
    // as KickOffset does.
    AnimInfo_GetContactOffset(&off, &plan.chain.entries[0].anim, kHeight);
    ActionChain_BallPositionAt(&ball, 170.0f);
    // The ball's predicted place relative to the man, turned into his frame at heading 0, so that
    // it can be compared with the contact offset.
    Vector4 rel = {ball.x - m.x, ball.y - m.y, ball.z - m.z, 0}, local;
    ActionChain_ToLocal(&local, &rel, 0.0f);
    EXPECT_NEAR(off.x + 0.0f, local.x, 0.21f);
    EXPECT_FLOAT_EQ(AnimInfo_GetFacingOverride(&plan.chain.entries[0].anim), -0.0f);
    // Result 1 of the row: handler kind 1, the referee's challenge value 2.
    EXPECT_EQ(plan.params.animId, 0);
    // The mask covers bits 6 to 12, and all of them must be clear in a standing tackle's plan.
    EXPECT_EQ(plan.flags & 0x1FC0, 0);
    EXPECT_EQ(ActionPlan_GetStartMode(&plan), 1);
    // The event word is an integer that holds the bit pattern of a float, so it is cast bit for
    // bit; a numeric conversion would give a different number.
    EXPECT_EQ(std::bit_cast<float>(plan.params.eventB), ChallengeEval_GetParam(2));
    EXPECT_EQ(plan.handlerWords[0], 1);
    // Words 1 and 2 name the holder by team and slot, here 1 and 5; word 3 is the handler kind
    // chosen by the row's result.
    EXPECT_EQ(plan.handlerWords[1], 1);
    EXPECT_EQ(plan.handlerWords[2], 5);
    EXPECT_EQ(plan.handlerWords[3], 1);
    EXPECT_EQ(plan.kickClass, TACKLE_KICK_CLASS);
}

TEST_F(TackleTest, EarliestContactWinsAndTiesKeepTheEarlierRow)
{
    // Only rows 2 (461) and 9 (459) can play; the ball flies so that it is
    // at the contact's height both at 85 ms and at 170 ms, inside both boxes.
    for (int i = 0; i < TACKLE_STANDING_ROWS; i++) {
        // Id 32000 leaves a move with nothing to play, so its rows can't be chosen. The two wanted
        // moves are routed back afterwards.
        AnimMoveRow row = *AnimFlags_GetMoveRow(Tackle_GetStandingTable()[i].anim);
        row.animId = 32000;
        AnimFlags_SetMoveRow(Tackle_GetStandingTable()[i].anim, &row);
    }
    Route(461, ACTIONBANK_KICK);
    Route(459, ACTIONBANK_KICK);
    const Vector4 off = KickOffset();
    float best = 1e9f, vy = 0.0f;
    // Looks for the speed at which the ball is equally high at 85 ms and at 170 ms, with its peak
    // in between. Launching from 5 m keeps the ground out of the search.
    for (float v = 0.0f; v < 0.6f; v += 0.001f) {
        ActionScene::LaunchBall(Vector4{0, 5.0f, 0, 1}, Vector4{0, v, 0, 0});
        Vector4 a, b;
        ActionChain_BallPositionAt(&a, 85.0f);
        ActionChain_BallPositionAt(&b, 170.0f);
        if (fabsf(a.y - b.y) < best) best = fabsf(a.y - b.y), vy = v;
    }
    ActionScene::LaunchBall(Vector4{0, 5.0f, 0, 1}, Vector4{0, vy, 0, 0});
    Vector4 b;
    ActionChain_BallPositionAt(&b, 170.0f);
    // Shifting the start moves the whole flight, so both moments now lie at the contact's height.
    // With off.y = 0.3 and b.y = 5.2 the ball starts at 0.1.
    ActionScene::LaunchBall(Vector4{0, 5.0f + off.y - b.y, 0, 1}, Vector4{0, vy, 0, 0});
    const Vector4 local = {off.x + 0.3f, 0.0f, off.z + 0.1f, 0.0f};
    ActionScene::Place(man, -local.x, -local.z, 0.0f);
    // With no holder, rows that ask for a target drop out.
    Possession_Init();

    ActionPlan plan{};
    ASSERT_EQ(Tackle_PlanStanding(&plan, ActionScene::Ball(), man), TACKLE_RESULT_OK);
    EXPECT_EQ(plan.chain.entries[0].requestedId, 461) << "equal contact times keep the earlier row";

    // 459 at double rate: its contact (85 ms) comes first and wins.
    AnimPropRow row = *AnimFlags_GetRow(ACTIONBANK_KICK1);
    AnimFlags_SetRowFlag(&row, 78, 1);
    row.rate79 = 2.0f;
    AnimFlags_SetRow(ACTIONBANK_KICK1, &row);
    Route(459, ACTIONBANK_KICK1);
    ASSERT_EQ(Tackle_PlanStanding(&plan, ActionScene::Ball(), man), TACKLE_RESULT_OK);
    EXPECT_EQ(plan.chain.entries[0].requestedId, 459);
    EXPECT_EQ(plan.handlerWords[3], 3);
}

TEST_F(TackleTest, NoFittingRowFailsWithResult3AndLeavesThePlan)
{
    // The ball is 3 m off the contact on both axes, outside each row's box.
    Scene(0.0f, Vector4{3.0f, 0.0f, 3.0f, 0.0f});
    ActionPlan plan{};
    // A marker value: finding 77 again shows that a failed call did not write to the caller's
    // plan.
    plan.kickClass = 77;
    EXPECT_EQ(Tackle_PlanStanding(&plan, ActionScene::Ball(), man), TACKLE_RESULT_FAILED);
    EXPECT_EQ(plan.kickClass, 77);
    // The holder tackling himself fails too.
    EXPECT_EQ(Tackle_PlanStanding(&plan, ActionScene::Ball(), holder), TACKLE_RESULT_FAILED);
}

TEST_F(TackleTest, PlanWordsByRowResult)
{
    // One row left playable per case (the other moves play nothing), the
    // ball placed inside its box.
    struct Case {
        int move, result, kind, value;
        Vector4 d;
        bool target;
    } cases[] = {
        {461, 1, 1, 2, {0.0f, 0.0f, 0.0f, 0.0f}, false},  {455, 2, 4, 1, {0.0f, 0.0f, 0.0f, 0.0f}, true},
        {459, 3, 3, 1, {0.3f, 0.0f, 0.1f, 0.0f}, false},  {453, 4, 2, 1, {0.0f, 0.0f, 0.2f, 0.0f}, false},
        {519, 5, 6, 1, {0.3f, 0.0f, 0.1f, 0.0f}, false},
    };
    for (const Case &c : cases) {
        // Done again for each case, since the previous one left its own move playable.
        for (int i = 0; i < TACKLE_STANDING_ROWS; i++) {
            AnimMoveRow row = *AnimFlags_GetMoveRow(Tackle_GetStandingTable()[i].anim);
            row.animId = 32000;
            AnimFlags_SetMoveRow(Tackle_GetStandingTable()[i].anim, &row);
        }
        Route(c.move, ACTIONBANK_KICK);
        // Scene is told to leave the ball loose. A holder, where the case has one, is placed
        // afterwards relative to the man and turned to face the opposite way.
        Scene(0.0f, c.d, kPi, false);
        if (c.target) {
            ActionScene::Place(holder, Footballer_GetPosition(man)->x + 1.0f, Footballer_GetPosition(man)->z + 0.5f, kPi);
            Possession_GiveBallTo(holder);
        }
        ActionPlan plan{};
        ASSERT_EQ(Tackle_PlanStanding(&plan, ActionScene::Ball(), man), TACKLE_RESULT_OK) << c.move;
        EXPECT_EQ(plan.chain.entries[0].requestedId, c.move);
        EXPECT_EQ(plan.handlerWords[3], c.kind) << c.move;
        EXPECT_EQ(std::bit_cast<float>(plan.params.eventB), ChallengeEval_GetParam(c.value)) << c.move;
        // Without a holder the word for his team is -1, not 0, which would be a real team.
        EXPECT_EQ(plan.handlerWords[1], c.target ? 1 : -1) << c.move;
    }
}

TEST_F(TackleTest, DuelBlocksOnlyWithTsTacklingOff)
{
    Scene(0.0f, Vector4{0.2f, 0.0f, 0.2f, 0.0f});
    ActionScene::Place(holder, Footballer_GetPosition(man)->x + 1.0f, Footballer_GetPosition(man)->z + 0.5f, 0.0f);
    // The same geometry has to succeed while tsTackling is on, which shows that the later refusal
    // comes from the duel role and not from the ball.
    Footballer_SetDuelRole(man, SHIELD_ROLE_CHALLENGER);
    ActionPlan plan{};
    EXPECT_EQ(Tackle_PlanStanding(&plan, ActionScene::Ball(), man), TACKLE_RESULT_OK);
    g_tweak.tsTackling = 0;
    EXPECT_EQ(Tackle_PlanStanding(&plan, ActionScene::Ball(), man), TACKLE_RESULT_DUEL_BLOCK);
    // The switch is global and this fixture's TearDown does not reset the tweak values, so it is
    // put back by hand.
    g_tweak.tsTackling = 1;
}

TEST_F(TackleTest, CheckStandingNeedsAnAnimationThatMayBeLeft)
{
    Scene(0.0f, Vector4{0.2f, 0.0f, 0.2f, 0.0f});
    ActionScene::Place(holder, Footballer_GetPosition(man)->x + 1.0f, Footballer_GetPosition(man)->z + 0.5f, 0.0f);
    ::Man *body = Footballer_GetMan(man);
    // Playing the plain stand: neither interruptible nor finishing.
    ASSERT_EQ(ManAnim_Play(body, MANANIM_MODE_NOW, ActionScene::Anim(ACTIONBANK_STAND), nullptr), 1);
    // The requested animation becomes the playing one in this update; the check below looks at
    // what is playing.
    Man_Update(body);
    EXPECT_EQ(Tackle_CheckStanding(ActionScene::Ball(), man), 0);
    // Property 3 (interruptible): the tackle may start now.
    ASSERT_EQ(ManAnim_Play(body, MANANIM_MODE_NOW, ActionScene::Anim(ACTIONBANK_FLAG3), nullptr), 1);
    Man_Update(body);
    EXPECT_EQ(Tackle_CheckStanding(ActionScene::Ball(), man), 1);
    // The automatic update posts 138 for an eligible man.
    Footballer_SetBallDistance(man, 1.0f);
    EXPECT_EQ(Tackle_IsEligible(man), 0) << "a plain computer man (control mode 2)";
    // The order matters: slots are opened, the man is assigned to one, and then the modes are
    // worked out from that. Without the last call he would keep his old mode and stay ineligible.
    ActiveMan_SetSlots(0, 1, 0);
    ActiveMan_Assign(0, 0, 5);
    ActiveMan_UpdateControlModes();
    ASSERT_EQ(ActiveMan_GetControlMode(0, 5), CONTROL_CPU_SLOT);
    ASSERT_EQ(Tackle_IsEligible(man), 1);
    // Runs the whole automatic path for one man: eligibility, the check for a fitting row, and the
    // posting of the action.
    Tackle_UpdateMan(man);
    EXPECT_EQ(ManAction_IsActionPending(man), 1);
    EXPECT_EQ(ManAction_GetActionCode(man), TACKLE_ACTION);
    // No fitting row: no tackle however free the man is.
    ActionScene::Place(man, 20.0f, 20.0f, 0.0f);
    EXPECT_EQ(Tackle_CheckStanding(ActionScene::Ball(), man), 0);
}

TEST(TackleResultTest, Codes)
{
    struct Case {
        // Failure is looked at first, then reach, then the duel: a failed try out of reach gives
        // 3, a duel out of reach gives 2, and a duel gives 4 only in reach.
        int inReach, failed, duel, want;
    } cases[] = {{1, 0, 0, 1}, {0, 0, 0, 2}, {0, 1, 1, 3}, {1, 1, 0, 3}, {1, 0, 1, 4}, {0, 0, 1, 2}};
    for (const Case &c : cases) EXPECT_EQ(Tackle_ResultCode(c.inReach, c.failed, c.duel), c.want);
}

TEST_F(TackleTest, EligibilityNeedsTheOtherTeamOnTheBallNearby)
{
    Scene(0.0f, Vector4{0.2f, 0.0f, 0.2f, 0.0f});
    Footballer_SetBallDistance(man, 1.0f);
    ActiveMan_SetSlots(0, 1, 0);
    ActiveMan_Assign(0, 0, 5);
    ActiveMan_UpdateControlModes();
    // The eligible state that the steps below start from. Each breaks one condition and then
    // restores it, so a 0 can be put down to that condition alone.
    const int base = Tackle_IsEligible(man);
    ASSERT_EQ(base, 1);
    Footballer_SetBallDistance(man, 5.0f);
    EXPECT_EQ(Tackle_IsEligible(man), 0) << "5 m is not below 5 m";
    Footballer_SetBallDistance(man, 1.0f);
    ManAction_PostRequest(man, TACKLE_ACTION);
    EXPECT_EQ(Tackle_IsEligible(man), 0) << "a pending 138";
    // The pending action has to go before possession is tried, or it would hide that result.
    ManAction_ClearPending(man);
    // A team mate of the man gets the ball, so there is no opponent to tackle.
    Possession_GiveBallTo(ActionScene::Man(0, 6));
    EXPECT_EQ(Tackle_IsEligible(man), 0) << "his own team has the ball";
    Possession_GiveBallTo(holder);
    EXPECT_EQ(Tackle_IsEligible(man), base);
    // A keeper only while his team's keeper is engaged (not in this scene).
    Footballer *keeper = ActionScene::Man(0, 0);
    Footballer_SetBallDistance(keeper, 1.0f);
    EXPECT_EQ(Tackle_IsEligible(keeper), 0);
}

TEST_F(TackleTest, TargetPointWithoutHolderWhileAKickIsUnderWayIsTheBall)
{
    ActionScene::LaunchBall(Vector4{3, Ball_GetRadius(), 4, 1}, Vector4{0.2f, 0, 0, 0});
    KickRecord *record = MatchEntities_GetKickRecord(0);
    // State 1 marks a kick under way, for which the ball's present place is used instead of a
    // predicted one.
    record->contactState = 1;
    // Values far from the answer show that the call fills in the point.
    Vector4 out = {99, 99, 99, 99};
    Tackle_GetTargetPoint(&out, ActionScene::Ball(), nullptr, 6.0f, 1.0f);
    EXPECT_FLOAT_EQ(out.x, 3.0f);
    EXPECT_FLOAT_EQ(out.z, 4.0f);
    // With a holder: the ball plus d along his end heading.
    Footballer_SetEndHeading(holder, kPi / 2);
    Tackle_GetTargetPoint(&out, ActionScene::Ball(), holder, 6.0f, 1.0f);
    EXPECT_NEAR(out.x, 3.0f, 1e-5f);
    EXPECT_NEAR(out.z, 5.0f, 1e-5f);
    // An idle record: the predicted ball ceil(t / frame scale) steps ahead.
    record->contactState = 0;
    Tackle_GetTargetPoint(&out, ActionScene::Ball(), holder, 6.0f, 1.0f);
    // The holder's heading adds nothing to x, so the growth comes from the prediction: at 0.2 a
    // step, the ball needs at least three steps to pass 3.5.
    EXPECT_GT(out.x, 3.5f);
}

TEST_F(TackleTest, ReachFactorsAndBand)
{
    // The factors depend on the id and the class together: 216 has an upper factor of 1.2 in class
    // 0 but 2.0 in class 1. An id without an entry, such as 9999, still gets a usable pair.
    struct Case {
        int id, cls;
        float lo, hi;
    } cases[] = {{216, 0, 0.0f, 1.2f}, {216, 1, 0.0f, 2.0f}, {2018, 0, 1.15f, 1.3f}, {2021, 1, 1.5f, 2.3f},
                 {2020, 2, 1.0f, 1.6f}, {2022, 0, 0.0f, 1.2f}, {9999, 2, 0.0f, 2.0f}};
    for (const Case &c : cases) {
        float lo, hi;
        Tackle_GetReachFactors(&lo, &hi, c.id, c.cls);
        EXPECT_FLOAT_EQ(lo, c.lo) << c.id;
        EXPECT_FLOAT_EQ(hi, c.hi) << c.id;
    }
    ActionChain chain{};
    ActionChain_AddAnimAtRate(&chain, ActionScene::Move(ACTIONBANK_KICK), 1.0f);
    Vector4 v;
    ActionChain_MeasureContactOffset(&v, &chain, kHeight);
    float lo, hi;
    Tackle_GetReachBand(&lo, &hi, &chain, 1, kHeight);
    EXPECT_FLOAT_EQ(lo, 0.0f);
    // The factor is applied to the contact's horizontal distance, with height left out. A contact
    // at x = 0.6 and z = 0.8 is 1 m away, so a factor of 2 gives a reach of 2 m.
    EXPECT_NEAR(hi, 2.0f * sqrtf(v.x * v.x + v.z * v.z), 1e-5f);
}

TEST_F(TackleTest, AnglesCloseWrapAndLargeAnglesStayDefined)
{
    EXPECT_EQ(Tackle_AnglesClose(0.1f, -0.1f), 1);
    // The plain difference is almost a full turn, but after wrapping it is 0.2, as close as the
    // pair above.
    EXPECT_EQ(Tackle_AnglesClose(kPi - 0.1f, -kPi + 0.1f), 1);
    EXPECT_EQ(Tackle_AnglesClose(1.0f, 0.0f), 0);
    EXPECT_EQ(Tackle_AnglesClose(2.0f * kPi * 1000.0f + 0.1f, 0.0f), 1) << "a thousand turns wrap through 64 bits";
}

TEST_F(TackleTest, PressRequestCarriesTheUnitW)
{
    Tackle_PostPressRequest(man);
    EXPECT_EQ(ManAction_GetRequestCode(man), TACKLE_PRESS_REQUEST);
    const Vector4 *d = ManAction_GetDirection(man);
    // The request carries no direction, only w = 1, so code that reads it must not expect a
    // heading in x and z.
    EXPECT_EQ(d->x, 0.0f);
    EXPECT_EQ(d->z, 0.0f);
    EXPECT_EQ(d->w, 1.0f);
}

TEST_F(TackleTest, TakePlanCopiesTheStoredPlan)
{
    Scene(0.0f, Vector4{0.2f, 0.0f, 0.2f, 0.0f});
    ActionScene::Place(holder, Footballer_GetPosition(man)->x + 1.0f, Footballer_GetPosition(man)->z + 0.5f, 0.0f);
    // The check stores the plan it finds for this man, and Tackle_TakePlan hands out that stored
    // plan; it has to run first.
    Tackle_CheckStanding(ActionScene::Ball(), man);
    ActionPlan plan{};
    Tackle_TakePlan(&plan, man);
    EXPECT_EQ(plan.chain.entries[0].requestedId, 461);
    EXPECT_EQ(plan.kickClass, TACKLE_KICK_CLASS);
}

// The camera starts at -1 so that a preset that was never set can't pass for preset 1.
struct EditorCalls {
    int shows = 0, restores = 0, starts = 0, stops = 0, camera = -1;
    void *saved = nullptr;
};
// The hooks capture nothing, so they record their calls in this file-level object.
EditorCalls s_calls;
// Only its address matters: it plays the saved menu, and the same pointer must come back on
// restore.
int s_previousMenu;

TEST(TackleEditorTest, SecondUseRestoresTheMenuAndCameraPreset1)
{
    // Both are cleared first, since an item left by an earlier test would upset the count below.
    DebugMenu_Reset();
    TackleEditor_Reset();
    TackleEditorHooks h = {};
    h.menuShowEditor = [] {
        s_calls.shows++;
        return static_cast<void *>(&s_previousMenu);
    };
    h.menuRestore = [](void *saved) {
        s_calls.restores++;
        s_calls.saved = saved;
    };
    h.viewStartDebugFly = [] { s_calls.starts++; };
    h.viewStopDebugFly = [] { s_calls.stops++; };
    h.viewSetCamera = [](int i) {
        s_calls.camera = i;
        return 1;
    };
    TackleEditor_SetHooks(&h);
    TackleAnim_Init(8);
    // Initialising a second time must find the debug item already there and not add another.
    TackleAnim_Init(8);
    const int item = TackleEditor_GetDebugItem();
    ASSERT_GE(item, 0);
    EXPECT_STREQ(DebugMenu_GetItemText(item), "Toggle Anim Selection Editor");
    EXPECT_EQ(DebugMenu_CountInUse(TACKLEEDITOR_DEBUG_BANK), 1) << "added once";
    // The first use shows the editor, keeps the pointer the show hook returned and starts the free
    // camera. The second hands that pointer back, stops the free camera and picks preset 1.
    EXPECT_EQ(DebugMenu_RunAction(item, TACKLEEDITOR_PAD_BUTTON), 1);
    EXPECT_EQ(TackleAnim_IsEditorOn(), 1);
    EXPECT_EQ(s_calls.shows, 1);
    EXPECT_EQ(s_calls.starts, 1);
    EXPECT_EQ(DebugMenu_RunAction(item, TACKLEEDITOR_PAD_BUTTON), 1);
    EXPECT_EQ(TackleAnim_IsEditorOn(), 0);
    EXPECT_EQ(s_calls.restores, 1);
    EXPECT_EQ(s_calls.saved, &s_previousMenu);
    EXPECT_EQ(s_calls.stops, 1);
    EXPECT_EQ(s_calls.camera, 1);
    // Detaches the test's hooks so that later tests do not count into s_calls.
    TackleEditor_SetHooks(nullptr);
    TackleAnim_Reset();
    DebugMenu_Reset();
}

} // namespace
