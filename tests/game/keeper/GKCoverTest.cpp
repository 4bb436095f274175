// The goal arc: the spot along it, the right stick's thresholds and limits,
// the hold after a release or a re-initialisation, the stick at a penalty,
// stepping out with the ball, and the arc search falling back to the ball.
#include "game/ai/TeamShape.h"
#include "game/characters/AnimInfo.h"
#include "game/control/PadSlot.h"
#include "game/data/MatchInfo.h"
#include "game/keeper/GKCover.h"
#include "game/keeper/GKIntercept.h"
#include "game/keeper/GKMode.h"
#include "game/keeper/GKPosition.h"
#include "game/keeper/GKSave.h"
#include "game/match/Ball.h"
#include "game/match/BallTypes.h"
#include "Core/graphics/Blitter3D.h"
#include "Core/graphics/RenderState.h"
#include "platform/gpu/GpuDevice.h"
#include "game/match/DebugDraw.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchHost.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/match/TeamStats.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

class GKCoverTest : public ::testing::Test {
protected:
    ActionScene scene;
    int sign = 1;
    KeeperArcRecord *arc = nullptr;
    void SetUp() override
    {
        Possession_Init();
        GKCover_Init();
        sign = MatchEntities_GetAttackSign(0);
        arc = GKCover_GetRecord(0);
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++)
                ActionScene::Place(ActionScene::Man(t, s), 10.0f + (float)s, t ? 30.0f : -30.0f, 0.0f);
        Keeper(0.8f, 0.0f);
        Ball(30.0f, 0.0f);
    }
    float X(float fromOwnLine) const { return -sign * (52.46f - fromOwnLine); }
    void Keeper(float fromLine, float z) { ActionScene::Place(ActionScene::Man(0, 0), X(fromLine), z, 0.0f); }
    void Ball(float fromLine, float z)
    {
        ActionScene::LaunchBall(Vector4{X(fromLine), 0.11f, z, 1.0f}, Vector4{0, 0, 0, 0});
    }
    Vector4 Spot()
    {
        Vector4 s;
        GKCover_GetArcPosition(0, &s);
        return s;
    }
};

TEST_F(GKCoverTest, InitLeavesTheKeeperHeldAtHome)
{
    EXPECT_NEAR(arc->home.x, X(0.8f), 1e-4f);
    EXPECT_EQ(arc->arcParam, 1.0f);
    EXPECT_EQ(arc->moveKind, GKCOVER_MOVE_HELD);
    EXPECT_EQ(arc->aiControl, 0);
    const Vector4 s = Spot();
    EXPECT_NEAR(s.x, X(0.8f), 1e-4f);
    EXPECT_NEAR(s.z, 0.0f, 1e-4f);
    EXPECT_EQ(GKCover_GetRecord(2), nullptr);
}

TEST_F(GKCoverTest, ArcEndsAreUsedAsPointTwoAndOnePointEight)
{
    const struct {
        float set, used;
    } cases[] = {{0.0f, 0.2f}, {-1.0f, 0.2f}, {2.0f, 1.8f}, {5.0f, 1.8f}};
    for (const auto &c : cases) {
        arc->arcParam = c.set;
        const Vector4 s = Spot();
        EXPECT_EQ(arc->arcParam, c.used);
        arc->arcParam = c.used;
        const Vector4 u = Spot();
        EXPECT_EQ(s.x, u.x);
        EXPECT_EQ(s.z, u.z);
    }
    // Toward postA (z +3.72) below 1, toward postB above; never at a post.
    arc->arcParam = 0.2f;
    const Vector4 a = Spot();
    EXPECT_GT(a.z, 3.0f);
    EXPECT_LT(a.z, 3.72f);
    arc->arcParam = 1.8f;
    EXPECT_LT(Spot().z, -3.0f);
}

TEST_F(GKCoverTest, SideStickThresholdsAndLimitsByDistanceFromGoal)
{
    const struct {
        float keeperOut;    // metres out from the goal line
        float sx;
        float start, expected;
    } cases[] = {
        {1.0f, -0.79f, 1.0f, 1.0f},  // inside the dead zone
        {1.0f, -0.81f, 1.0f, 0.98f}, // one step of 0.2 x stick speed
        {1.0f, 0.81f, 1.0f, 1.02f},
        {1.0f, -0.81f, 0.01f, 0.0f}, // near the goal the whole arc
        {6.0f, -0.81f, 0.41f, 0.4f}, // 4.989 m out: 0.4 to 1.6
        {6.0f, 0.81f, 1.59f, 1.6f},
        {6.0f, -0.81f, 0.4f, 0.4f},
        {9.0f, -0.81f, 0.71f, 0.7f}, // 8.315 m out: 0.7 to 1.3
        {9.0f, 0.81f, 1.29f, 1.3f},
        {9.0f, 0.81f, 1.3f, 1.3f},
    };
    for (const auto &c : cases) {
        GKCover_InitTeam(0);
        Keeper(c.keeperOut, 0.0f);
        arc->arcParam = c.start;
        KeeperMoveRequest r{};
        GKCover_ApplyStick(0, c.sx, 0.0f, &r);
        EXPECT_NEAR(arc->arcParam, c.expected, 1e-5f) << c.keeperOut << " " << c.sx << " " << c.start;
        EXPECT_EQ(r.stickMoved, 1);
        EXPECT_EQ(arc->aiControl, 0);
    }
}

TEST_F(GKCoverTest, ForwardStickStepsOutOnlyPastTheThreshold)
{
    Ball(12.0f, 0.0f);
    KeeperMoveRequest r{};
    GKCover_ApplyStick(0, 0.0f, -0.59f, &r);
    EXPECT_NEAR(arc->home.x, X(0.8f), 1e-4f);
    GKCover_ApplyStick(0, 0.0f, -0.61f, &r);
    EXPECT_NEAR(arc->home.x, X(0.8f + 0.1f), 1e-4f);
    EXPECT_EQ(arc->moveNeeded, 1);
    // Back: home reset, then a step back toward it.
    GKCover_ApplyStick(0, 0.0f, 0.61f, &r);
    EXPECT_NEAR(arc->home.x, X(0.8f), 1e-4f);
}

// At a penalty the keeper may shuffle along his line but not come off it.
TEST_F(GKCoverTest, AtAPenaltyOnlyTheSideStickMovesHim)
{
    Ball(11.0f, 0.0f);
    const int type = SetPieceState_GetRestartType(), inProgress = SetPieceState_IsInProgress();
    SetPieceState_SetRestartType(RESTART_PENALTY);
    SetPieceState_SetInProgress(1);
    ASSERT_TRUE(SetPieceState_IsPenaltySituation());
    KeeperMoveRequest r{};
    GKCover_ApplyStick(0, 0.0f, -1.0f, &r);
    EXPECT_NEAR(arc->home.x, X(0.8f), 1e-4f) << "forward is ignored";
    GKCover_ApplyStick(0, 1.0f, 0.0f, &r);
    EXPECT_NEAR(arc->arcParam, 1.02f, 1e-5f) << "across still works";
    SetPieceState_SetInProgress(inProgress);
    SetPieceState_SetRestartType(type);
    ASSERT_FALSE(SetPieceState_IsPenaltySituation());
    GKCover_ApplyStick(0, 0.0f, -1.0f, &r);
    // From the spot 0.02 along the arc: a step of 0.1 m toward the ball.
    EXPECT_NEAR(arc->home.x, X(0.8f + 0.1f), 1e-3f) << "outside a penalty forward steps him out";
}

TEST_F(GKCoverTest, StickOutsideTheAreaOnlyMarksIt)
{
    Keeper(20.0f, 0.0f);
    KeeperMoveRequest r{};
    GKCover_ApplyStick(0, -1.0f, -1.0f, &r);
    EXPECT_EQ(arc->outOfArea, 1);
    EXPECT_EQ(arc->arcParam, 1.0f);
    EXPECT_NEAR(arc->home.x, X(0.8f), 1e-4f);
    EXPECT_EQ(r.stickMoved, 1);
}

TEST_F(GKCoverTest, HeldOneSecondAfterAReleaseThenTheComputersValuesReturn)
{
    // The stick moves the arc; the computer's values were saved first.
    arc->savedValid = 0;
    KeeperMoveRequest r{};
    GKCover_ApplyStick(0, -1.0f, 0.0f, &r);
    const float human = arc->arcParam;
    EXPECT_LT(human, 1.0f);
    const int frames = (int)std::ceil(1000.0 / FrameTiming_GetMsPerFrame());
    for (int i = 1; i < frames; i++) {
        GKCover_UpdateWithoutStick(0);
        ASSERT_EQ(arc->aiControl, 0) << i;
        ASSERT_EQ(arc->atPosition, 1) << i;
    }
    GKCover_UpdateWithoutStick(0);
    EXPECT_EQ(arc->aiControl, 1);
    EXPECT_EQ(arc->waitTimer, 0u);
    EXPECT_EQ(arc->savedValid, 0);
}

TEST_F(GKCoverTest, TheWaitRunsFromTheLastStickFrame)
{
    // Half the hold after a re-initialisation has run when the human takes
    // the stick: released, he is still held the whole second.
    GKCover_InitTeam(0);
    const int frames = (int)std::ceil(1000.0 / FrameTiming_GetMsPerFrame());
    for (int i = 0; i < frames / 2; i++) GKCover_UpdateWithoutStick(0);
    KeeperMoveRequest r{};
    for (int i = 0; i < 3; i++) GKCover_ApplyStick(0, 1.0f, 0.0f, &r);
    for (int i = 1; i < frames; i++) {
        GKCover_UpdateWithoutStick(0);
        ASSERT_EQ(arc->aiControl, 0) << i;
    }
    GKCover_UpdateWithoutStick(0);
    EXPECT_EQ(arc->aiControl, 1);
}

TEST_F(GKCoverTest, HeldOneSecondAfterReinitialisationToo)
{
    GKCover_InitTeam(0);
    const int frames = (int)std::ceil(1000.0 / FrameTiming_GetMsPerFrame());
    for (int i = 1; i < frames; i++) GKCover_UpdateWithoutStick(0);
    EXPECT_EQ(arc->aiControl, 0);
    GKCover_UpdateWithoutStick(0);
    EXPECT_EQ(arc->aiControl, 1);
    // Under the computer the keeper is no longer held.
    GKCover_UpdateWithoutStick(0);
    EXPECT_EQ(arc->atPosition, 0);
}

TEST_F(GKCoverTest, FarBallKeepsTheCentreNearBallFollowsItsLine)
{
    arc->arcParam = 0.5f;
    Ball(30.0f, 5.0f);
    GKCover_ChooseArcParameter(0);
    EXPECT_EQ(arc->arcParam, 1.0f);
    EXPECT_EQ(GKCover_GetArcMode(), 1);
    // Inside 22.36 m the spot is where the ball's line to the goal centre
    // crosses the arc, on the ball's side of the centre, whichever side.
    const struct {
        float fromLine, z;
    } balls[] = {{10.0f, 6.0f}, {10.0f, -6.0f}, {10.0f, 12.0f}, {10.0f, -12.0f}, {20.0f, 2.0f}, {20.0f, -2.0f},
                 {16.0f, 1.0f}, {16.0f, -1.0f}, {8.0f, 8.0f},   {8.0f, -8.0f},   {3.0f, 8.0f},  {3.0f, -8.0f},
                 {18.0f, 0.0f}};
    for (const auto &ball : balls) {
        SCOPED_TRACE(testing::Message() << ball.fromLine << " m out, z " << ball.z);
        Ball(ball.fromLine, ball.z);
        GKCover_ChooseArcParameter(0);
        EXPECT_EQ(GKCover_GetArcMode(), 1);
        const Vector4 sp = Spot();
        const Vector4 b = MatchEntities_GetBall()->position;
        const float gx = X(0.0f);
        // The line's z where it passes the spot.
        const float lineZ = b.z + (sp.x - b.x) * (0.0f - b.z) / (gx - b.x);
        EXPECT_NEAR(sp.z, lineZ, 0.25f);
        if (ball.z != 0.0f) {
            EXPECT_GE(sp.z * ball.z, 0.0f) << "the spot is across the centre from the ball";
        }
    }
}

// Level with the goal line (or nearly), both posts lie on the ball's line
// to the goal centre: the spot is the near post's end, never the far one
// behind the centre.
TEST_F(GKCoverTest, BallLevelWithTheGoalLineTakesTheNearPost)
{
    for (float z : {20.0f, -20.0f, 12.0f, -12.0f}) {
        for (float fromLine : {0.0f, 0.2f}) {
            SCOPED_TRACE(testing::Message() << fromLine << " m out, z " << z);
            arc->arcParam = 1.0f;
            Ball(fromLine, z);
            GKCover_ChooseArcParameter(0);
            EXPECT_GT(Spot().z * z, 0.0f) << "the spot is across the centre from the ball";
        }
    }
}

TEST_F(GKCoverTest, ArcSearchWithoutAHitMakesTheBallTheSpot)
{
    // Close in and just off the centre line, the ball's line to the goal
    // centre passes between two search steps of the arc: no point is
    // within the tolerance, so the spot becomes the ball.
    for (float z : {0.5f, -0.5f}) {
        SCOPED_TRACE(z);
        GKCover_InitTeam(0);
        arc->arcParam = 0.6f;
        Ball(3.0f, z);
        GKCover_ChooseArcParameter(0);
        EXPECT_EQ(GKCover_GetArcMode(), 0);
        EXPECT_EQ(arc->arcParam, 0.6f) << "the kept value returns";
        const Vector4 s = Spot();
        EXPECT_NEAR(s.x, X(3.0f), 1e-4f);
        EXPECT_NEAR(s.z, z, 1e-4f);
        EXPECT_EQ(arc->followBall, 1);
        EXPECT_EQ(arc->aiPositioning, 1);
    }
    // Straight in front, the centre of the arc is on the line.
    Ball(0.3f, 0.0f);
    GKCover_ChooseArcParameter(0);
    EXPECT_EQ(GKCover_GetArcMode(), 1);
    EXPECT_EQ(arc->arcParam, 1.0f);
}

TEST_F(GKCoverTest, SteppingOutOneMetreForEveryFivePointEight)
{
    arc->stepOutAllowed = 1;
    Ball(11.6f, 0.0f); // the point 2 m out; the keeper stands 0.8 m out
    GKCover_StepTowardBall(0);
    EXPECT_EQ(arc->raceState, GKCOVER_RACE_STEPPING_OUT);
    EXPECT_NEAR(arc->home.x, X(0.9f), 1e-4f);
    // Already there: the home stays.
    GKCover_InitTeam(0);
    arc->stepOutAllowed = 1;
    Keeper(2.0f, 0.0f);
    GKCover_StepTowardBall(0);
    EXPECT_NEAR(arc->home.x, X(0.8f), 1e-4f);
    // Not allowed: the home goes back to its default spot.
    arc->home.x = X(3.0f);
    arc->stepOutAllowed = 0;
    GKCover_StepTowardBall(0);
    EXPECT_NEAR(arc->home.x, X(0.8f), 1e-4f);
}

// The wall shuffle: the wall steps 0.1 m away from the half of the goal
// the keeper covers while he shares it with a wall man; the latches stop
// it once that half is clear until the keeper changes halves.
TEST_F(GKCoverTest, TheWallShufflesAgainstTheKeepersHalfAndLatches)
{
    GKCover_Init(); // the latches start clear
    Ball(20.0f, 0.0f);
    arc->wallLast = 0;
    arc->wallSlots[0] = 5;
    auto wallMan = [&](float z) {
        ActionScene::Place(ActionScene::Man(0, 5), X(9.15f), z, 0.0f);
        arc->wallSpots[0] = Vector4{X(9.15f), 0, z, 1};
    };
    auto wallZ = [&] { return MatchEntities_GetMan(0, 5) ? Footballer_GetPosition(MatchEntities_GetMan(0, 5))->z : 0; };
    // The half of the post at z < 0: the keeper and the wall man share it.
    Keeper(0.5f, -1.0f);
    wallMan(-0.5f);
    EXPECT_EQ(GKCover_ShuffleWall(0), 1);
    EXPECT_NEAR(arc->wallSpots[0].z, -0.4f, 1e-5f);
    EXPECT_NEAR(wallZ(), -0.4f, 1e-5f) << "the wall man is put on his new spot";
    // The half is clear: latched, nothing moves.
    wallMan(0.5f);
    EXPECT_EQ(GKCover_ShuffleWall(0), 0);
    EXPECT_EQ(GKCover_ShuffleWall(0), 0);
    EXPECT_NEAR(arc->wallSpots[0].z, 0.5f, 1e-5f);
    // The keeper crosses to the other half, which the wall man is in: the
    // wall steps the other way.
    Keeper(0.5f, 1.0f);
    EXPECT_EQ(GKCover_ShuffleWall(0), 1);
    EXPECT_NEAR(arc->wallSpots[0].z, 0.4f, 1e-5f);
    // A keeper in neither half (beyond the ball's triangles) moves nothing.
    Keeper(0.5f, 6.0f);
    EXPECT_EQ(GKCover_ShuffleWall(0), 0);
}

// The debug view ends with the red line from the keeper to the ball, a
// tenth of a metre above the ground, and draws the last shot's predicted
// crossing only once there is one.
TEST_F(GKCoverTest, DebugViewLinesTheKeeperToTheBall)
{
    // Team 1's view is drawn last.
    ActionScene::Place(ActionScene::Man(1, 0), 20.0f, 5.0f, 0.0f);
    Ball(12.0f, -3.0f);
    EXPECT_EQ(GKCover_GetDebugCrossing(), nullptr);
    const uint32_t zTest = RenderState_SetZEnable(1), zWrite = RenderState_SetZWriteEnable(1);
    GKCover_DrawDebug();
    EXPECT_EQ(RenderState_GetValue(GPU_RS_ZENABLE), 1u) << "the depth test is restored after the view";
    EXPECT_EQ(RenderState_GetValue(GPU_RS_ZWRITEENABLE), 1u) << "depth writes are restored after the view";
    RenderState_SetZEnable(zTest);
    RenderState_SetZWriteEnable(zWrite);
    const Blitter3DLine *lines = nullptr;
    ASSERT_EQ(DebugDraw_GetLastBatch(&lines), 1);
    EXPECT_NEAR(lines[0].end1[0], 20.0f, 1e-4f);
    EXPECT_NEAR(lines[0].end1[2], 5.0f, 1e-4f);
    EXPECT_NEAR(lines[0].end2[0], X(12.0f), 1e-4f);
    EXPECT_NEAR(lines[0].end2[2], -3.0f, 1e-4f);
    EXPECT_NEAR(lines[0].end1[1], 0.1f, 1e-6f);
    EXPECT_EQ(lines[0].colour1, GKCOVER_VIEW_RED);
    // The arc search remembers its aim: the goal centre without a shot.
    GKCover_ChooseArcParameter(0);
    EXPECT_NEAR(GKCover_GetDebugAim()->x, X(0.0f), 1e-4f);
    EXPECT_EQ(GKCover_GetDebugAim()->z, 0.0f);
}

} // namespace

namespace {

// Port 0 plays for side 0; its right stick reaches the arc through the
// match host's port record, as the pad step leaves it.
TEST_F(GKCoverTest, OnlyTheOtherSidesShotIsStruckAtHim)
{
    // Each team's arc runs the check every frame; a shot at the far goal must
    // not set the shooter's own keeper reacting to it.
    // At a penalty the kick counts whatever the statistics last recorded:
    // here an earlier shot by the other side.
    const struct {
        const char *what;
        int shooterTeam;
        int penalty;
        int struck0, struck1;
    } rows[] = {
        {"team 1 shoots at team 0's goal", 1, 0, 1, 0},
        {"team 0 shoots at team 1's goal", 0, 0, 0, 1},
        {"team 1 takes a penalty", 1, 1, 1, 0},
        {"team 0 takes a penalty", 0, 1, 0, 1},
    };
    const int type = SetPieceState_GetRestartType(), inProgress = SetPieceState_IsInProgress();
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        TeamStats_Reset();
        Possession_Init();
        GKCover_Init();
        SetPieceState_SetRestartType(r.penalty ? RESTART_PENALTY : type);
        SetPieceState_SetInProgress(r.penalty ? 1 : inProgress);
        Footballer *shooter = ActionScene::Man(r.shooterTeam, 9);
        TeamStats_RecordKick(r.penalty ? ActionScene::Man(1 - r.shooterTeam, 9) : shooter, KICKKIND_SHOT_FIRST);
        Possession_OnTouch(shooter);
        Possession_RecordLastToucher(shooter);
        Possession_EndFrame();
        ASSERT_TRUE(Possession_WasTouchedLastFrame());
        GKCover_CheckShot(0);
        GKCover_CheckShot(1);
        EXPECT_EQ(GKCover_GetRecord(0)->shotStruck, r.struck0);
        EXPECT_EQ(GKCover_GetRecord(1)->shotStruck, r.struck1);
    }
    SetPieceState_SetInProgress(inProgress);
    SetPieceState_SetRestartType(type);
    TeamStats_Reset();
    Possession_Init();
}

class GKCoverPadTest : public GKCoverTest {
protected:
    static MatchPadRecord pad;
    static void Record(int port, MatchPadRecord *out) { *out = port == 0 ? pad : MatchPadRecord{}; }
    MatchHost savedHost{};
    MatchPortEntry savedPort{};
    int savedType = 0, savedInProgress = 0, savedStep = 0, savedState = 0;
    void SetUp() override
    {
        GKCoverTest::SetUp();
        savedHost = *MatchHost_Get();
        MatchHost h = savedHost;
        h.getPortRecord = Record;
        MatchHost_Set(&h);
        savedPort = *MatchInfo_GetPortEntry(0);
        MatchInfo_SetPort(0, 0, 0, 0);
        PadSlot_Reset();
        pad = {};
        savedType = SetPieceState_GetRestartType();
        savedInProgress = SetPieceState_IsInProgress();
        savedStep = SetPieceState_GetPenaltyStep();
        savedState = MatchPhase_GetState();
    }
    void TearDown() override
    {
        SetPieceState_SetRestartType(savedType);
        SetPieceState_SetInProgress(savedInProgress);
        SetPieceState_SetPenaltyStep(savedStep);
        MatchPhase_SetState(savedState);
        MatchInfo_SetPort(0, savedPort.side, savedPort.value, savedPort.slot);
        PadSlot_Reset();
        MatchHost_Set(&savedHost);
    }
    // x across; forward toward the pitch.
    void Stick(float x, float forward)
    {
        pad = {};
        pad.amount[GKCOVER_STICK_X_ACTION] = x;
        pad.amount[GKCOVER_STICK_Y_ACTION] = -forward * (float)sign;
    }
    KeeperMoveRequest Frame()
    {
        KeeperMoveRequest r{};
        GKSave_InitMoveRequest(&r);
        r.team = 0;
        GKCover_Update(&r);
        return r;
    }
    void Penalty(int step)
    {
        SetPieceState_SetRestartType(RESTART_PENALTY);
        SetPieceState_SetInProgress(1);
        SetPieceState_SetPenaltyStep(step);
        MatchPhase_SetState(MATCHSTATE_RESTART_PENDING);
    }
};
MatchPadRecord GKCoverPadTest::pad;

TEST_F(GKCoverPadTest, TheStickReachesTheArcThroughThePortRecord)
{
    MatchPhase_SetState(MATCHSTATE_IN_PLAY);
    Stick(1.0f, 0.0f);
    const KeeperMoveRequest r = Frame();
    EXPECT_EQ(r.stickMoved, 1);
    EXPECT_NEAR(arc->arcParam, 1.02f, 1e-5f);
    EXPECT_EQ(arc->aiControl, 0);
    // Side 1 has no pad: its keeper is the computer's.
    Vector4 stick;
    GKCover_ReadStick(1, &stick);
    EXPECT_EQ(stick.x, 0.0f);
    EXPECT_EQ(stick.z, 0.0f);
}

// A human keeper at a penalty: during the countdown (step 0) the stick does
// nothing at all; from step 1 across moves him along his line while
// forward and back stay ignored; standing, his movement kind is 10.
TEST_F(GKCoverPadTest, AtAPenaltyTheStickWaitsForTheCountdown)
{
    Ball(11.0f, 0.0f);
    Penalty(PENALTYSTEP_COUNTDOWN);
    ASSERT_TRUE(SetPieceState_IsPenaltySituation());
    arc->aiControl = 1; // the computer's keeper until the human takes the stick
    for (const auto &st : {std::pair{1.0f, 0.0f}, std::pair{-1.0f, 0.0f}, std::pair{0.0f, 1.0f}}) {
        Stick(st.first, st.second);
        for (int i = 0; i < 5; i++) {
            const KeeperMoveRequest r = Frame();
            EXPECT_EQ(r.stickMoved, 0) << "countdown";
        }
    }
    EXPECT_EQ(arc->arcParam, 1.0f);
    EXPECT_NEAR(arc->home.x, X(0.8f), 1e-4f);
    EXPECT_EQ(arc->aiControl, 1) << "control does not pass to the human during the countdown";
    EXPECT_EQ(arc->moveKind, GKCOVER_MOVE_PENALTY);

    Penalty(PENALTYSTEP_AIM);
    Stick(1.0f, 0.0f);
    for (int i = 0; i < 5; i++) EXPECT_EQ(Frame().stickMoved, 1);
    EXPECT_NEAR(arc->arcParam, 1.1f, 1e-4f) << "across moves him along his line";
    EXPECT_EQ(arc->aiControl, 0);
    Stick(0.0f, 1.0f);
    for (int i = 0; i < 5; i++) Frame();
    Stick(0.0f, -1.0f);
    for (int i = 0; i < 5; i++) Frame();
    EXPECT_NEAR(arc->home.x, X(0.8f), 1e-4f) << "forward and back are ignored";
    EXPECT_NEAR(arc->arcParam, 1.1f, 1e-4f);
    // Released at a penalty he is not taken back by the computer's arc: only
    // the shot check runs.
    Stick(0.0f, 0.0f);
    for (int i = 0; i < 100; i++) Frame();
    EXPECT_NEAR(arc->arcParam, 1.1f, 1e-4f);
}

} // namespace

namespace {

int ManOfRole(int team, int lo, int hi)
{
    for (int m = 1; m < 11; m++) {
        const int role = TeamShape_GetRole(team, m);
        if (role >= lo && role <= hi) return m;
    }
    return -1;
}

// The race for a ball in the area, every man timed at one pace: a loose
// ball the keeper is first to is raced for, one a defender is first to is
// not; a ball an opposing forward holds is raced for while the keeper would
// be on it within the limit (1000 of the race animation's length: a
// second's run, a few metres), and only while the opponents hold it.
// On the build's default data: the race is timed with its animations.
class GKCoverRaceTest : public ::testing::Test {
protected:
    ActionScene scene{true};
    int sign = 1;
    KeeperArcRecord *arc = nullptr;
    void SetUp() override
    {
        ASSERT_TRUE(scene.bank.loaded);
        Possession_Init();
        GKCover_Init();
        sign = MatchEntities_GetAttackSign(0);
        arc = GKCover_GetRecord(0);
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++)
                ActionScene::Place(ActionScene::Man(t, s), 10.0f + (float)s, t ? 30.0f : -30.0f, 0.0f);
    }
    float X(float fromOwnLine) const { return -sign * (52.46f - fromOwnLine); }
    void Keeper(float fromLine, float z) { ActionScene::Place(ActionScene::Man(0, 0), X(fromLine), z, 0.0f); }
    void Ball(float fromLine, float z)
    {
        ActionScene::LaunchBall(Vector4{X(fromLine), 0.11f, z, 1.0f}, Vector4{0, 0, 0, 0});
    }
};

TEST_F(GKCoverRaceTest, TheRaceForTheBall)
{
    const int defender = ManOfRole(0, SHAPE_ROLE_FULL_BACK, SHAPE_ROLE_WING_BACK);
    const int forward = ManOfRole(1, SHAPE_ROLE_STRIKER, SHAPE_ROLE_WIDE_ATTACKER);
    ASSERT_GE(defender, 0);
    ASSERT_GE(forward, 0);
    AnimInfo info{};
    ASSERT_TRUE(AnimBank_GetInfo(&info, GKCOVER_RACE_ANIM));
    const float travel = std::hypot(info.displacement.x, info.displacement.z);
    ASSERT_GT(travel, 0.0f);
    // The distance the keeper covers within the limit.
    const float reach = GKCOVER_RACE_FRAMES_LIMIT * travel / (float)info.frameCount;
    EXPECT_GT(reach, 2.0f) << "the limit is a run of a few metres";
    EXPECT_LT(reach, 8.0f);
    const struct {
        const char *what;
        float ballOut, ballZ;
        float defenderOut; // < 0: far away
        int forwardHolds;  // the forward stands on the ball and holds it
        int forwardNear;   // the forward stands 0.5 m from a loose ball
        int raceState, raceFlag;
    } rows[] = {
        {"a loose ball he is first to", 10.0f, 4.0f, -1.0f, 0, 0, GKCOVER_RACE_RACING, 0},
        {"a loose ball a defender is first to", 10.0f, 4.0f, 10.5f, 0, 0, GKCOVER_RACE_NORMAL, 0},
        {"a loose ball a forward is first to", 10.0f, 4.0f, -1.0f, 0, 1, GKCOVER_RACE_NORMAL, 0},
        {"a forward holding it within his reach", 0.8f + 0.7f * reach, 0.0f, -1.0f, 1, 0, GKCOVER_RACE_RACING, 1},
        {"a forward holding it beyond his reach", 0.8f + 1.5f * reach, 0.0f, -1.0f, 1, 0, GKCOVER_RACE_NORMAL, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        GKCover_InitTeam(0);
        Possession_ReleaseHolder();
        GKSave_SetAIRush(0, 0);
        Keeper(0.8f, 0.0f);
        Ball(r.ballOut, r.ballZ);
        ActionScene::Place(ActionScene::Man(0, defender), r.defenderOut < 0 ? 10.0f : X(r.defenderOut),
                           r.defenderOut < 0 ? -30.0f : r.ballZ, 0.0f);
        ActionScene::Place(ActionScene::Man(1, forward), r.forwardHolds || r.forwardNear ? X(r.ballOut - 0.5f) : 15.0f,
                           r.forwardHolds || r.forwardNear ? r.ballZ : 30.0f, 0.0f);
        if (r.forwardHolds) Possession_GiveBallTo(ActionScene::Man(1, forward));
        GKCover_RaceForBall(0);
        EXPECT_EQ(arc->raceState, r.raceState);
        EXPECT_EQ(arc->raceFlag, r.raceFlag);
        EXPECT_EQ(GKSave_IsAIRush(0), r.raceFlag) << "save execution hears of a race against a forward as a rush";
        if (r.raceState == GKCOVER_RACE_RACING) {
            EXPECT_EQ(arc->moveNeeded, 1);
            EXPECT_LT(-sign * arc->home.x, -sign * X(0.8f)) << "the home steps toward the ball";
        }
    }
    Possession_ReleaseHolder();
    GKSave_SetAIRush(0, 0);
}

} // namespace
