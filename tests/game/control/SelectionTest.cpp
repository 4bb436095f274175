// Selection records: fans by mode, the passing equation, the future index,
// the candidate search, switch permissions and the disallow list.
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/Equations.h"
#include "game/control/PadSlot.h"
#include "game/control/Selection.h"
#include "game/ai/PlayerAI.h"
#include "game/data/MatchInfo.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "tests/support/ActionScene.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr float kDeg = 0.017453292f;

class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MatchEntities_SetAttackSign(0, 1);
        MatchEntities_SetAttackSign(1, -1);
        SetPieceState_Reset();
        MatchInfo_ResetPorts();
        MatchInfo_SetPort(0, 0, 0, 0);
        PadSlot_Init();
        ActiveMan_Init();
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++)
                ActionScene::Place(Man(t, s), t ? 45.0f : -45.0f, (float)s * 3.0f - 15.0f, 0.0f);
        ActionScene::LaunchBall(Vector4{0, 0.11f, 0, 1}, Vector4{0, 0, 0, 0});
    }
    void TearDown() override
    {
        MatchInfo_ResetPorts();
        PadSlot_Init();
        ActiveMan_Init();
    }
    static Footballer *Man(int t, int s) { return ActionScene::Man(t, s); }
    static SelectionView View(int record = 0)
    {
        SelectionView v{};
        EXPECT_EQ(Selection_GetRecord(record, &v), 1);
        return v;
    }
    ActionScene scene;
};

TEST_F(SelectionTest, RecordsFollowTheActiveControllers)
{
    SelectionView v = View();
    EXPECT_EQ(v.side, 0);
    EXPECT_EQ(v.port, 0);
    EXPECT_EQ(v.selected, 10);
    EXPECT_EQ(v.previous, -1);
    EXPECT_EQ(v.candidate, -1);
    EXPECT_FLOAT_EQ(v.changeTimer, 400.0f);
    EXPECT_EQ(Selection_GetRecord(1, &v), 0); // no second controller
    EXPECT_EQ(Selection_SideHasRecord(1), 0);
    EXPECT_EQ(Selection_GetSelectedSlot(0), 10);
    EXPECT_EQ(Selection_GetSelectedSlot(1), -1);
    EXPECT_EQ(Selection_GetManOfPad(0), Man(0, 10));
    EXPECT_EQ(Selection_FindRecordOfFootballer(Man(0, 10)), 0);
    EXPECT_EQ(Selection_IsControlled(Man(1, 10)), 0);
    // The timer counts 20 per frame, not below 0.
    for (int i = 0; i < 25; i++) Selection_UpdateArrows();
    EXPECT_FLOAT_EQ(View().changeTimer, 0.0f);
}

TEST_F(SelectionTest, FansByModeAndThePassingEquation)
{
    // Loose ball: off-ball fans, unscaled.
    Selection_UpdateArrows();
    SelectionView v = View();
    EXPECT_TRUE(v.flags & SELECTION_OFF_BALL);
    const float offDist[] = {3, 45, 22, 15, 10};
    const float offWidth[] = {359.9f, 45, 90, 135, 182};
    for (int f = 0; f < SELECTION_FANS; f++) {
        EXPECT_FLOAT_EQ(v.fans[f].distance, offDist[f]) << f;
        EXPECT_NEAR(v.fans[f].width, offWidth[f] * kDeg, 1e-5f) << f;
    }
    // Own side holds the ball: passing fans 2..5 scaled by attribute 1.
    ActionScene::Place(Man(0, 10), 0.0f, 0.0f, 0.0f);
    Possession_GiveBallTo(Man(0, 10));
    Selection_UpdateArrows();
    v = View();
    EXPECT_FALSE(v.flags & SELECTION_OFF_BALL);
    const float a = Equations_GetAttribute(Man(0, 10), 1) * 0.01f;
    const float k = 0.66f + a * (1.0f - 0.66f);
    const float passDist[] = {4, 40, 19.5f, 12, 7.8f};
    const float passWidth[] = {15, 15, 60, 90, 120};
    EXPECT_FLOAT_EQ(v.fans[0].distance, 4.0f);
    EXPECT_NEAR(v.fans[0].width, 15.0f * kDeg, 1e-5f);
    for (int f = 1; f < SELECTION_FANS; f++) {
        EXPECT_NEAR(v.fans[f].distance, passDist[f] * k, 1e-4f) << f;
        EXPECT_NEAR(v.fans[f].width, passWidth[f] * kDeg * k, 1e-5f) << f;
    }
    // Forced stat 50: half way between the base and the full fan.
    g_tweak.forcePassingStat = 1;
    g_tweak.forcedValue12 = 50.0f;
    Selection_UpdateArrows();
    EXPECT_NEAR(View().fans[1].distance, 40.0f * (0.66f + 0.5f * 0.34f), 1e-4f);
    // During a set piece: the fixed set-piece fans.
    g_tweak.forcedValue12 = 100.0f;
    SetPieceState_SetInProgress(1);
    Selection_UpdateArrows();
    EXPECT_FLOAT_EQ(View().fans[2].distance, 6.6666665f);
    EXPECT_NEAR(View().fans[4].width, 90.0f * kDeg, 1e-5f);
    SetPieceState_SetInProgress(0);
}

TEST_F(SelectionTest, OppositionFutureIndex)
{
    struct Case {
        float radius, distance;
        int frames, expected;
    } cases[] = {
        {10.0f, -1.0f, 20, 20}, // no selected man
        {10.0f, 0.0f, 20, 1},   {10.0f, 5.0f, 20, 10}, {10.0f, 10.0f, 20, 20}, {10.0f, 30.0f, 20, 20},
        {0.0f, 5.0f, 20, 1}, // a radius of 0 gives 1, not a division by zero
        {-2.0f, 5.0f, 20, 1},
    };
    for (const Case &c : cases) {
        g_tweak.autoHomeRadius = c.radius;
        g_tweak.oppositionHomeFutureFrames = c.frames;
        EXPECT_EQ(Selection_OppositionFutureIndex(c.distance), c.expected) << c.radius << " " << c.distance;
    }
}

TEST_F(SelectionTest, FutureIndexStaysOnThePath)
{
    // 300 frames ahead when the opponents hold the ball: clamped to the path.
    g_tweak.oppositionHomeFutureFrames = 300;
    ActionScene::Place(Man(1, 4), 0.0f, 0.0f, 0.0f);
    Possession_GiveBallTo(Man(1, 4));
    Selection_UpdateArrows();
    EXPECT_GE(Selection_GetFutureIndex(0), 0);
    EXPECT_LT(Selection_GetFutureIndex(0), 128);
}

TEST_F(SelectionTest, FirstFanDecidesAndFansWidenOnlyWithoutACandidate)
{
    // Opponents have the ball: off-ball mode, fan direction opposite the stick
    // (stick angle 0, so the fans point to -x).
    ActionScene::Place(Man(1, 4), 0.0f, 0.0f, 0.0f);
    Possession_GiveBallTo(Man(1, 4));
    ActionScene::Place(Man(0, 3), -2.0f, 0.0f, 0.0f);  // inside fan 1 (3 m, all round)
    ActionScene::Place(Man(0, 6), -20.0f, 0.0f, 0.0f); // fan 2 and better along the fan
    Selection_UpdateArrows();
    EXPECT_EQ(View().candidate, 3);

    // Nobody near: the fans widen until someone is found.
    ActionScene::Place(Man(0, 3), 60.0f, 30.0f, 0.0f);
    ActionScene::Place(Man(0, 6), 60.0f, 33.0f, 0.0f);
    for (int t = 0; t < 11; t++)
        if (t != 3 && t != 6) ActionScene::Place(Man(0, t), 60.0f + t, -30.0f, 0.0f);
    Selection_Init();
    Selection_UpdateArrows();
    const int widened = View().candidate;
    EXPECT_GT(widened, 0); // never the keeper in off-ball mode
}

TEST_F(SelectionTest, BestInFanWeighsTheSelectedManAndTheFanLine)
{
    // Passing mode: own side holds the ball with man 10; fans along the
    // stick's angle (0: +x). Men 5 and 6 both in fan 2 (40 m, 15 degrees).
    ActionScene::Place(Man(0, 10), 0.0f, 0.0f, 0.0f);
    Possession_GiveBallTo(Man(0, 10));
    ActionScene::Place(Man(0, 5), 10.0f, 0.5f, 0.0f);
    ActionScene::Place(Man(0, 6), 20.0f, 0.0f, 0.0f);
    Selection_UpdateArrows();
    SelectionView v = View();
    EXPECT_EQ(v.candidate, 5); // nearer the origin scores higher
    EXPECT_EQ(v.second, 6);
    // The held pass moves on to the second candidate and keeps the first out.
    Selection_NextCandidate(Man(0, 10));
    v = View();
    EXPECT_EQ(v.candidate, 6);
    EXPECT_EQ(v.second, -1);
    EXPECT_EQ(Selection_GetDisallowReason(Man(0, 5)), 6);
}

TEST_F(SelectionTest, SwitchPermissions)
{
    ActionScene::Place(Man(1, 4), 0.0f, 0.0f, 0.0f);
    Possession_GiveBallTo(Man(1, 4));
    for (int i = 0; i < 20; i++) Selection_UpdateArrows();
    // Man 10 far away: allowed once the change timer has run out.
    ActionScene::Place(Man(0, 10), -20.0f, 0.0f, 0.0f);
    Selection_UpdateArrows();
    EXPECT_EQ(Selection_CanSwitchTo(0, 0, 3), 1);
    // Locked within 1.2 m of the ball.
    ActionScene::Place(Man(0, 10), -1.0f, 0.0f, 0.0f);
    Selection_UpdateArrows();
    EXPECT_TRUE(View().flags & SELECTION_LOCKED);
    EXPECT_EQ(Selection_CanSwitchTo(0, 0, 3), 0);
    // An unselectable selected man can always be switched from.
    Selection_DisallowMan(Man(0, 10), 0);
    EXPECT_EQ(Selection_CanSwitchTo(0, 0, 3), 1);
    // No record, no switch.
    EXPECT_EQ(Selection_CanSwitchTo(1, 0, 3), 0);
    // A switch in off-ball mode restarts the timer.
    Selection_SwitchTo(0, 0, 3, -1);
    EXPECT_EQ(ActiveMan_GetMan(0, 0), 3);
    EXPECT_FLOAT_EQ(View().changeTimer, 400.0f);
    EXPECT_EQ(View().previous, 10);
    Selection_SwitchTo(0, 0, 4, 200);
    EXPECT_FLOAT_EQ(View().changeTimer, 200.0f);
}

TEST_F(SelectionTest, DisallowTimesByReason)
{
    const float p = 0.75f;
    for (int reason = -2; reason <= 11; reason++) {
        Selection_Init();
        Footballer *f = Man(0, 5);
        const int r = reason < 0 || reason > 8 ? 4 : reason;
        const float base[] = {1.2f, 0.8f, 0.0f, 0.0f, 1.2f, 0.8f, 0.9f, 0.9f, 20.0f};
        const float a = Equations_GetAttribute(f, 7);
        const float expected = base[r] * (p + a * 0.01f * (1.0f - p));
        SCOPED_TRACE(reason);
        EXPECT_NEAR(Selection_DisallowMan(f, reason), expected, 1e-5f);
        EXPECT_EQ(Selection_GetDisallowReason(f), expected > 0.01f ? r : -1);
        EXPECT_EQ(Selection_IsUnselectable(f), expected > 0.01f ? 1 : 0);
    }
}

TEST_F(SelectionTest, DisallowListRunsDownAndClearsByReason)
{
    Footballer *f = Man(0, 5);
    const float t = Selection_DisallowMan(f, 6);
    const int frames = Selection_GetDisallowFrames(t);
    for (int i = 1; i < frames; i++) Selection_UpdateDisallowed();
    EXPECT_EQ(Selection_GetDisallowReason(f), 6);
    Selection_UpdateDisallowed();
    EXPECT_EQ(Selection_GetDisallowReason(f), -1);

    // Clearing by reason: 9 and above, and negatives, mean reason 4.
    Selection_DisallowMan(Man(0, 1), 4);
    Selection_DisallowMan(Man(0, 2), 5);
    Selection_ClearDisallowReason(12);
    EXPECT_EQ(Selection_GetDisallowReason(Man(0, 1)), -1);
    EXPECT_EQ(Selection_GetDisallowReason(Man(0, 2)), 5);
    Selection_DisallowMan(Man(0, 1), 4);
    Selection_ClearDisallowReason(-3);
    EXPECT_EQ(Selection_GetDisallowReason(Man(0, 1)), -1);
}

TEST_F(SelectionTest, FullDisallowListStoresNothingMore)
{
    for (int t = 0; t < 2; t++)
        for (int s = 0; s < 11; s++) Selection_DisallowMan(Man(t, s), 8);
    // A 23rd man (a fresh footballer record) finds no free entry.
    Footballer extra{};
    EXPECT_FLOAT_EQ(Selection_DisallowMan(&extra, 8), 0.0f);
    EXPECT_EQ(Selection_GetDisallowReason(&extra), -1);
    // An entry already held is refreshed.
    EXPECT_GT(Selection_DisallowMan(Man(0, 3), 0), 0.0f);
    EXPECT_EQ(Selection_GetDisallowReason(Man(0, 3)), 0);
}

} // namespace

namespace {

TEST_F(SelectionTest, AirPlanBitForAnOutfieldManMeetingAHighLooseBall)
{
    Possession_Init();
    PlayerAI_InitAll();
    Footballer *m = Man(0, 10);
    struct Case {
        float height;
        int planKind;
        int man;
        int bit;
    } cases[] = {
        {3.0f, 1, 10, 1}, // high, loose, plan kind 1
        {0.5f, 1, 10, 0}, // below "Height of Future Point"
        {3.0f, 2, 10, 0}, // another plan kind
        {3.0f, 1, 0, 0},  // the keeper never
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.height);
        ActiveMan_Assign(0, 0, c.man);
        PlayerAI_SetPlanKind(Man(0, c.man), c.planKind);
        ActionScene::LaunchBall(Vector4{0, c.height, 0, 1}, Vector4{0, 0, 0, 0});
        Selection_UpdateAirPlan(0);
        EXPECT_EQ((View().flags & SELECTION_AIR_PLAN) != 0, c.bit != 0);
        EXPECT_EQ(Selection_GetFlag1(0, Man(0, c.man)), c.bit);
    }
    // Held by anyone, the ball is no loose ball.
    ActiveMan_Assign(0, 0, 10);
    PlayerAI_SetPlanKind(m, 1);
    ActionScene::LaunchBall(Vector4{0, 3.0f, 0, 1}, Vector4{0, 0, 0, 0});
    Possession_GiveBallTo(Man(1, 5));
    Selection_UpdateAirPlan(0);
    EXPECT_EQ(View().flags & SELECTION_AIR_PLAN, 0);
    // The bit stops a switch.
    Possession_Init();
    Selection_UpdateAirPlan(0);
    ASSERT_NE(View().flags & SELECTION_AIR_PLAN, 0);
    EXPECT_EQ(Selection_CanSwitchTo(0, 0, 7), 0);
    PlayerAI_InitAll();
    Possession_Init();
}

} // namespace
