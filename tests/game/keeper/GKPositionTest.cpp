// Keeper positioning, mode and rush geometry on small scenes: the mode rule
// step by step, the cover, arc and set-piece points, where a rushing keeper
// meets an attacker, when he is engaged or wants the ball, the human rush's
// preparation, and who moves a keeper holding the ball.
#include "game/keeper/GKCaption.h"
#include "game/keeper/GKCover.h"
#include "game/keeper/GKGoalMouth.h"
#include "game/keeper/GKIntercept.h"
#include "game/keeper/GKMode.h"
#include "game/keeper/GKPlan.h"
#include "game/keeper/GKPosition.h"
#include "game/keeper/GKSave.h"
#include "game/match/Ball.h"
#include "game/match/BallTypes.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;

KeeperSituation Situation(int opp, int wide, int wedge, int area, int held, int phase, int code, int beatsOpp,
                          int beatsMates)
{
    KeeperSituation s{};
    s.opponentHolds = opp;
    s.inWideOwnEnd = wide;
    s.inApproachWedge = wedge;
    s.inOwnPenaltyArea = area;
    s.ballHeld = held;
    s.phaseState = phase;
    s.goalAreaCode = code;
    s.keeperBeatsOpponents = beatsOpp;
    s.keeperBeatsTeamMates = beatsMates;
    return s;
}

TEST(GKModeTest, TheRuleStepByStep)
{
    const struct {
        KeeperSituation s;
        int mode;
    } cases[] = {
        // An opponent holds it in the wedge (not wide) or in the area: the arc.
        {Situation(1, 0, 1, 0, 1, 3, 45, 0, 0), GKMODE_APPROACH},
        {Situation(1, 0, 0, 1, 1, 3, 45, 0, 0), GKMODE_APPROACH},
        // ... wide and in the wedge as well: the cover line.
        {Situation(1, 1, 1, 1, 1, 3, 45, 0, 0), GKMODE_WIDE_WEDGE},
        // Wide outside the wedge: the plain cover point, whoever holds it.
        {Situation(0, 1, 0, 0, 1, 3, 51, 0, 0), GKMODE_WIDE},
        {Situation(0, 1, 0, 0, 0, 3, 43, 1, 1), GKMODE_WIDE},
        {Situation(0, 1, 1, 0, 0, 3, 51, 0, 0), GKMODE_WIDE_WEDGE},
        // A held ball elsewhere keeps 0.
        {Situation(0, 0, 0, 0, 1, 3, 51, 0, 0), GKMODE_HELD},
        // Loose: 43 wins the ball point outright, 44 and 45 only with both flags.
        {Situation(0, 0, 0, 0, 0, 3, 43, 0, 0), GKMODE_NEAR_GOAL},
        {Situation(0, 0, 0, 0, 0, 3, 44, 1, 1), GKMODE_NEAR_GOAL},
        {Situation(0, 0, 0, 0, 0, 3, 45, 1, 1), GKMODE_NEAR_GOAL},
        {Situation(0, 0, 0, 0, 0, 3, 44, 1, 0), GKMODE_WIDE_WEDGE},
        {Situation(0, 0, 0, 0, 0, 3, 45, 0, 1), GKMODE_WIDE_WEDGE},
        {Situation(0, 0, 0, 0, 0, 3, 51, 1, 1), GKMODE_LOOSE_AWAY},
        // Play stopped overrides everything.
        {Situation(1, 0, 1, 0, 1, 1, 45, 0, 0), GKMODE_STOPPED},
        {Situation(0, 0, 0, 0, 0, 1, 43, 0, 0), GKMODE_STOPPED},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GKMode_Decide(&c.s, &c.s), c.mode)
            << c.s.opponentHolds << c.s.inWideOwnEnd << c.s.inApproachWedge << c.s.inOwnPenaltyArea << c.s.ballHeld
            << " phase " << c.s.phaseState << " code " << c.s.goalAreaCode;
}

class GKPositionTest : public ::testing::Test {
protected:
    ActionScene scene;
    int sign = 1;
    float r = 0.11f;
    void SetUp() override
    {
        Possession_Init();
        GKIntercept_Init();
        GKMode_Init();
        GKPosition_Init();
        sign = MatchEntities_GetAttackSign(0);
        r = Ball_GetRadius();
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++)
                ActionScene::Place(ActionScene::Man(t, s), 10.0f + (float)s, t ? 30.0f : -30.0f, 0.0f);
        ActionScene::Place(ActionScene::Man(0, 0), X(1.0f), 0.0f, 0.0f);
    }
    // x measured from team 0's own goal line toward the pitch.
    float X(float fromOwnLine) const { return -sign * (52.46f - fromOwnLine); }
    // The ball held by a team-0 mate at (x, z): the ball point is the ball.
    void HoldAt(float x, float z)
    {
        ActionScene::LaunchBall(Vector4{x, r, z, 1.0f}, Vector4{0, 0, 0, 0});
        Possession_GiveBallTo(ActionScene::Man(0, 5));
        GKIntercept_UpdateOne(0);
    }
};

TEST_F(GKPositionTest, ModeSevenFromARestartUntilTheNextUpdate)
{
    HoldAt(0.0f, 0.0f);
    GKMode_Update();
    EXPECT_EQ(GKMode_Get(0), GKMODE_HELD);
    GKMode_OnRestart();
    EXPECT_EQ(GKMode_Get(0), GKMODE_NONE);
    Vector4 t;
    GKPosition_ComputeTarget(&t, 0);
    EXPECT_EQ(t.x, 0.0f);
    EXPECT_EQ(t.z, 0.0f);
    GKMode_Update();
    EXPECT_EQ(GKMode_Get(0), GKMODE_HELD);
}

TEST_F(GKPositionTest, CoverPointOnTheHalfwayCentre)
{
    HoldAt(0.0f, 0.0f);
    Vector4 plain, projected;
    GKPosition_ComputeCoverPoint(&plain, 0, 0);
    // 52.46 / 14 in front plus the 0.75 m floor; 0.12 m toward the ball's side.
    EXPECT_NEAR(plain.x, -sign * 47.963f, 1e-3f);
    EXPECT_NEAR(plain.z, 3.02f - 34.8025f / 12.0f, 1e-4f);
    // Projected onto the ball-to-arc-point line: the pitch's long axis.
    GKPosition_ComputeCoverPoint(&projected, 0, 1);
    EXPECT_NEAR(projected.x, plain.x, 1e-3f);
    EXPECT_NEAR(projected.z, 0.0f, 1e-4f);
}

TEST_F(GKPositionTest, CoverPointNeverNearerTheLineThanTheFloor)
{
    HoldAt(X(0.0f), 0.0f);
    Vector4 t;
    GKPosition_ComputeCoverPoint(&t, 0, 1);
    EXPECT_NEAR(std::fabs(t.x), 51.71f, 1e-3f);
    EXPECT_LT(-sign * t.x, 52.46f - 0.75f + 1e-3f);
}

TEST_F(GKPositionTest, ArcPointByTheBallToGoalLine)
{
    const struct {
        float x, z, expectX, expectZ;
    } cases[] = {
        {X(30.0f), 0.0f, X(5.0f), 0.0f},     // straight in front: 5 m out at the centre
        {X(22.46f), 30.0f, X(0.8f), 2.5f},   // the line meets the arc segment at 5/8 of it
        {X(22.46f), -30.0f, X(0.8f), -2.5f},
    };
    for (const auto &c : cases) {
        HoldAt(c.x, c.z);
        Vector4 a;
        GKPosition_ComputeArcPoint(&a, 0);
        EXPECT_NEAR(a.x, c.expectX, 2e-3f) << c.x << " " << c.z;
        EXPECT_NEAR(a.z, c.expectZ, 2e-3f) << c.x << " " << c.z;
    }
}

TEST_F(GKPositionTest, StoppageAndBallPointTargets)
{
    Vector4 t;
    GKPosition_GetStoppageSpot(&t, 0);
    EXPECT_NEAR(t.x, -sign * 48.46f, 1e-4f);
    HoldAt(X(3.0f), 5.0f);
    GKPosition_GetBallPointTarget(&t, 0);
    EXPECT_NEAR(t.x, X(3.0f), 1e-3f);
    EXPECT_NEAR(t.z, 5.0f, 1e-3f);
}

TEST_F(GKPositionTest, SetPieceSpotWithAndWithoutProjection)
{
    const Vector4 p{X(12.46f), 0.0f, 30.0f, 1.0f};
    Vector4 plain;
    GKPosition_SetPieceCoverPoint(&p, 0, 0, &p, &plain);
    EXPECT_NEAR(plain.x, X(12.46f / 14.0f + 0.75f), 1e-3f);
    EXPECT_NEAR(plain.z, 3.72f - 4.8025f / 12.0f, 1e-3f);
    // Projected: on the line from the ball through the angle-cover point,
    // so between the ball and the goal and nearer the goal than the ball.
    Vector4 projected;
    GKPosition_SetPieceCoverPoint(&p, 0, 1, &p, &projected);
    EXPECT_GT(std::hypot(projected.x - plain.x, projected.z - plain.z), 0.01f);
    const float cross = (projected.x - p.x) * (0.0f - p.z) - (projected.z - p.z) * (X(0.0f) - p.x);
    EXPECT_LT(std::fabs(cross) / std::hypot(X(0.0f) - p.x, p.z), 3.0f);
    GKPosition_SetPieceCoverPoint(nullptr, 0, 0, nullptr, &projected);
    EXPECT_EQ(projected.x, 0.0f);
}

// Shot range: the ball within 19.13 m of the own goal line and 17 m of the
// goal centre.
TEST_F(GKPositionTest, ShotRangeByTheLineAndTheGoalCentre)
{
    const struct {
        float fromLine, z;
        int inRange;
    } cases[] = {{19.0f, 0.0f, 0}, {16.9f, 0.0f, 1}, {17.1f, 0.0f, 0}, {10.0f, 13.0f, 1},
                 {10.0f, -14.0f, 0}, {2.0f, 16.0f, 1}, {19.3f, 1.0f, 0}};
    for (const auto &c : cases) {
        ActionScene::LaunchBall(Vector4{X(c.fromLine), r, c.z, 1.0f}, Vector4{0, 0, 0, 0});
        EXPECT_EQ(GKPosition_IsBallInShotRange(0), c.inRange) << c.fromLine << " m out, z " << c.z;
    }
}

// The clear path: a team mate in the triangle from the keeper toward the
// ball an opponent holds, or within 3 m of the ball, blocks it.
TEST_F(GKPositionTest, ClearPathToTheBallTriangleAndBallRadius)
{
    ActionScene::Place(ActionScene::Man(0, 0), X(1.0f), 0.0f, 0.0f);
    ActionScene::LaunchBall(Vector4{X(11.0f), r, 0.0f, 1.0f}, Vector4{0, 0, 0, 0});
    Possession_GiveBallTo(ActionScene::Man(1, 9));
    ActionScene::Place(ActionScene::Man(1, 9), X(11.5f), 0.0f, 0.0f);
    // Ten metres from the keeper: the triangle reaches 10 m out, 3.5 m to
    // each side at its far end.
    const struct {
        float fromLine, z;
        int clear;
    } mates[] = {{6.0f, 0.0f, 0},  {6.0f, 1.5f, 0},  {6.0f, 2.0f, 1}, {10.0f, 3.0f, 0},
                 {13.5f, 1.0f, 0}, {14.5f, 0.0f, 1}, {3.0f, -8.0f, 1}};
    for (const auto &m : mates) {
        ActionScene::Place(ActionScene::Man(0, 4), X(m.fromLine), m.z, 0.0f);
        EXPECT_EQ(GKMode_IsPathToBallClear(0), m.clear) << "mate " << m.fromLine << " m out, z " << m.z;
    }
    // While his own team holds the ball the path counts as clear.
    ActionScene::Place(ActionScene::Man(0, 4), X(6.0f), 0.0f, 0.0f);
    Possession_GiveBallTo(ActionScene::Man(0, 7));
    EXPECT_EQ(GKMode_IsPathToBallClear(0), 1);
}

// The rush: time 1 s, reach 4.2 m, minimum step 0.84 m.
class GKRushTest : public GKPositionTest {
protected:
    Footballer *keeper = nullptr;
    Footballer *attacker = nullptr;
    GKPlanMover mover{};
    void SetUp() override
    {
        GKPositionTest::SetUp();
        GKGoalMouth_SetRushConstants(1.0f, 4.2f, 0.84f);
        keeper = ActionScene::Man(0, 0);
        attacker = ActionScene::Man(1, 9);
    }
    Vector4 Rush(float attackerFromLine, float attackerZ, float heading, float keeperFromLine, float keeperZ,
                 Vector4 *look = nullptr)
    {
        ActionScene::Place(keeper, X(keeperFromLine), keeperZ, 0.0f);
        ActionScene::Place(attacker, X(attackerFromLine), attackerZ, heading);
        ActionScene::LaunchBall(Vector4{X(attackerFromLine), r, attackerZ, 1}, Vector4{0, 0, 0, 0});
        mover = GKPlanMover{0, 0, attacker, Footballer_GetPosition(attacker), -1};
        Vector4 t{}, l{};
        GKGoalMouth_ComputeRushTarget(&mover, keeper, &t, &l);
        if (look) *look = l;
        return t;
    }
};

TEST_F(GKRushTest, StandingAttackerFarOffTakesTheFullReach)
{
    const Vector4 t = Rush(12.0f, 0.0f, sign > 0 ? kPi : 0.0f, 2.0f, 0.0f);
    EXPECT_NEAR(t.x, X(2.0f + 4.2f), 1e-3f);
    EXPECT_NEAR(t.z, 0.0f, 1e-3f);
}

TEST_F(GKRushTest, StandingAttackerStopsTheKeeperTheMarginShort)
{
    // Facing the goal: 0.5 m short; turned away from it: 2.0 m short.
    const Vector4 facing = Rush(6.0f, 0.0f, sign > 0 ? kPi : 0.0f, 2.0f, 0.0f);
    EXPECT_NEAR(facing.x, X(5.5f), 1e-3f);
    const Vector4 away = Rush(6.0f, 0.0f, sign > 0 ? 0.0f : kPi, 2.0f, 0.0f);
    EXPECT_NEAR(away.x, X(4.0f), 1e-3f);
}

TEST_F(GKRushTest, KeeperBeyondTheReachTakesTheMinimumStepPulledBackToTheRadius)
{
    const Vector4 t = Rush(12.0f, 0.0f, sign > 0 ? kPi : 0.0f, 2.0f, 6.0f);
    const Vector4 k = *Footballer_GetPosition(keeper);
    EXPECT_NEAR(std::hypot(t.x - k.x, t.z - k.z), 4.2f, 1e-3f);
    // Toward the goal-to-attacker line, a little way out along it.
    EXPECT_LT(std::fabs(t.z), 6.0f);
}

TEST_F(GKRushTest, LooksAtTheBallOnlyWhenCloseToTheAttackersRun)
{
    Vector4 look;
    const BallState *b = MatchEntities_GetBall();
    Rush(2.6f, 0.3f, sign > 0 ? kPi : 0.0f, 2.0f, 0.0f, &look);
    EXPECT_EQ(look.x, b->position.x);
    EXPECT_EQ(look.y, b->position.y);
    Rush(12.0f, 0.0f, sign > 0 ? kPi : 0.0f, 2.0f, 0.0f, &look);
    EXPECT_NEAR(look.x, X(12.0f), 1e-3f);
    EXPECT_EQ(look.y, 0.0f);
}

TEST_F(GKRushTest, VelocityIsMetresPerMillisecondOverTheRushTime)
{
    ActionScene::Place(keeper, X(2.0f), 0.0f, 0.0f);
    const Vector4 target{X(6.0f), 0.0f, 2.0f, 1.0f};
    Vector4 v;
    GKGoalMouth_VelocityTo(keeper, &target, &v);
    EXPECT_NEAR(v.x, sign * 4.0f / 1000.0f, 1e-6f);
    EXPECT_NEAR(v.z, 2.0f / 1000.0f, 1e-6f);
}

} // namespace

namespace {

// The keeper is left to his own action in every brain state but none and
// the human chaser's.
TEST_F(GKPositionTest, EngagedOnlyOutsideBrainStatesNoneAndHumanChaser)
{
    const struct {
        int brain, engaged;
    } cases[] = {{BRAIN_NONE, 0}, {BRAIN_HUMAN_CHASER, 0}, {BRAIN_AIR, 1}, {BRAIN_RECEIVER, 1}, {BRAIN_SHORT_LIST, 1}};
    Footballer *keeper = ActionScene::Man(0, 0);
    for (const auto &c : cases) {
        Footballer_SetBrainState(keeper, c.brain);
        GKPosition_UpdateEngaged();
        EXPECT_EQ(GKPosition_IsKeeperEngaged(0), c.engaged) << "brain " << c.brain;
    }
    Footballer_SetBrainState(keeper, BRAIN_NONE);
}

// With no side in possession a pass aimed at the keeper makes him want the
// ball even while play is not on; a pass to a team-mate does not.
TEST_F(GKPositionTest, APassAimedAtTheKeeperMakesHimWishToEngage)
{
    ActionScene::LaunchBall(Vector4{X(20.0f), r, 0.0f, 1.0f}, Vector4{0, 0, 0, 0});
    const int state = MatchPhase_GetState();
    MatchPhase_SetState(MATCHSTATE_STOPPAGE);
    Possession_StartPass(ManRef{0, 5}, ManRef{0, 3}, 0);
    GKPosition_UpdateEngaged();
    EXPECT_EQ(GKPosition_GetEngageWish(0), 0);
    Possession_ClearPassState();
    Possession_StartPass(ManRef{0, 5}, ManRef{0, 0}, 0);
    ASSERT_TRUE(Possession_IsPassInFlight());
    ASSERT_FALSE(Possession_HasTeamPossession());
    GKPosition_UpdateEngaged();
    EXPECT_EQ(GKPosition_GetEngageWish(0), 1);
    EXPECT_EQ(GKPosition_GetEngageWish(1), 0);
    Possession_ClearPassState();
    MatchPhase_SetState(state);
}

// A human rush with the keeper outside his area: he sprints, and no move
// request is made that frame; inside it a request follows the rush; with
// his own side on the ball there is no rush to prepare.
TEST_F(GKPositionTest, AHumanRushOutsideTheAreaSprintsWithoutARequest)
{
    Footballer *keeper = ActionScene::Man(0, 0);
    ActionScene::LaunchBall(Vector4{X(30.0f), r, 0.0f, 1.0f}, Vector4{0, 0, 0, 0});
    Possession_GiveBallTo(ActionScene::Man(1, 9));
    ActionScene::Place(keeper, X(20.0f), 0.0f, 0.0f);
    EXPECT_EQ(GKPosition_PrepareRush(0, 1), 0);
    EXPECT_TRUE(Footballer_IsSprinting(keeper));
    EXPECT_EQ(GKPosition_PrepareRush(0, 0), 1) << "no rush asked: the request goes ahead";
    ActionScene::Place(keeper, X(6.0f), 0.0f, 0.0f);
    EXPECT_EQ(GKPosition_PrepareRush(0, 1), 1) << "a first rush inside the area is built and submitted";
    Possession_GiveBallTo(ActionScene::Man(0, 5));
    ActionScene::Place(keeper, X(20.0f), 0.0f, 0.0f);
    EXPECT_EQ(GKPosition_PrepareRush(0, 1), 1);
}

} // namespace

namespace {

// A keeper holding the ball for his side is left alone, unless the planner
// found him between 5 and 9 m from the ball.
TEST_F(GKPositionTest, AKeeperHoldingTheBallMovesOnlyInMidRange)
{
    GKCover_Init();
    GKSave_ResetAll();
    Footballer *keeper = ActionScene::Man(0, 0);
    ActionScene::LaunchBall(Vector4{X(1.0f), r, 0.0f, 1.0f}, Vector4{0, 0, 0, 0});
    Possession_GiveBallTo(keeper);
    KeeperArcRecord *arc = GKCover_GetRecord(0);
    arc->midRange = 0;
    GKPosition_MoveKeepers();
    EXPECT_EQ(GKSave_HasPendingRequest(0), 0);
    arc->midRange = 1;
    GKPosition_MoveKeepers();
    EXPECT_EQ(GKSave_HasPendingRequest(0), 1);
    arc->midRange = 0;
    GKSave_ResetAll();
}

} // namespace

namespace {

// Rule A starts a rush from the keeper's place (at his target, or with the
// rush already on) in front of a holder in range, free at goal, aiming at it
// and straight in front; rule B keeps a rush going once he is off his line.
// Either one needs the planner's front flag.
TEST_F(GKPositionTest, RushRulesAAndB)
{
    struct Row {
        const char *what;
        int opp, range, offLine, inFront, triangle, aiming, atTarget, ongoing, front;
        int a, b, rush;
    };
    const Row rows[] = {
        {"A at his target", 1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 0, 1},
        {"A with the rush on", 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1},
        {"A neither at his target nor rushing", 1, 1, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0},
        {"A with nobody of theirs on the ball", 0, 1, 0, 1, 1, 1, 1, 0, 1, 0, 0, 0},
        {"A out of shot range", 1, 0, 0, 1, 1, 1, 1, 0, 1, 0, 0, 0},
        {"A out of the shot triangle", 1, 1, 0, 1, 0, 1, 1, 0, 1, 0, 0, 0},
        {"A with the holder not aiming", 1, 1, 0, 1, 1, 0, 1, 0, 1, 0, 0, 0},
        {"A with the ball not in front", 1, 1, 0, 0, 1, 1, 1, 0, 1, 0, 0, 0},
        {"B off his line and rushing", 1, 1, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1},
        {"A and B", 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
        {"B not rushing yet", 1, 1, 1, 1, 0, 1, 1, 0, 1, 0, 0, 0},
        {"B on his line", 1, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0},
        {"B with the holder not aiming", 1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0},
        {"B out of shot range", 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0},
        {"B with nobody of theirs on the ball", 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0},
        {"A without the front flag", 1, 1, 0, 1, 1, 1, 1, 0, 0, 1, 0, 0},
        {"B without the front flag", 1, 1, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0},
    };
    for (const Row &r : rows) {
        GKPosition_ResetAll();
        MatchEntities_ClearKeeperMode(0);
        GKPosition_RefreshKeeperModes();
        RushConditions c{};
        c.c[GKRUSH_OPPONENT_HOLDS] = r.opp;
        c.c[GKRUSH_SHOT_RANGE] = r.range;
        c.c[GKRUSH_OFF_LINE] = r.offLine;
        c.c[GKRUSH_IN_FRONT] = r.inFront;
        c.c[GKRUSH_CONSTANT] = 1;
        c.c[GKRUSH_SHOT_TRIANGLE] = r.triangle;
        c.c[GKRUSH_AIMING] = r.aiming;
        c.c[GKRUSH_AT_TARGET] = r.atTarget;
        c.c[GKRUSH_ONGOING] = r.ongoing;
        GKPosition_SetConditions(0, &c);
        GKPlan_SetFrontFlag(0, r.front);
        GKPosition_DecideRush(0);
        const RushConditions *out = GKPosition_GetConditions(0);
        EXPECT_EQ(out->c[GKRUSH_RULE_A], r.a) << r.what;
        EXPECT_EQ(out->c[GKRUSH_RULE_B], r.b) << r.what;
        EXPECT_EQ(GKPosition_IsRushOn(0), r.rush) << r.what;
        EXPECT_EQ(GKPosition_IsAIRush(0), r.rush) << r.what;
        EXPECT_EQ(GKCaption_GetRushFlag(), r.rush) << r.what;
        // The AI rush writes its own keeper-mode value into the match.
        EXPECT_EQ(MatchEntities_HasKeeperMode(0) ? MatchEntities_GetKeeperMode(0) : 0,
                  r.rush ? GKKEEPERMODE_AI_RUSH : GKKEEPERMODE_NONE)
            << r.what;
    }
    GKPlan_SetFrontFlag(0, 0);
    MatchEntities_ClearKeeperMode(0);
    GKPosition_ResetAll();
}

// The human's rush (value 2 from the action layer) is on whatever the rules
// say and is not the AI's; the end of an AI rush takes back only its own
// value, never one the action layer set.
TEST_F(GKPositionTest, HumanRushAndTheKeeperModeValues)
{
    GKPlan_SetFrontFlag(0, 1);
    const RushConditions none{};
    GKPosition_SetConditions(0, &none);
    MatchEntities_SetKeeperMode(0, GKKEEPERMODE_HUMAN_RUSH);
    GKPosition_RefreshKeeperModes();
    GKPosition_DecideRush(0);
    EXPECT_EQ(GKPosition_IsRushOn(0), 1);
    EXPECT_EQ(GKPosition_IsAIRush(0), 0);
    EXPECT_EQ(GKSave_IsHumanRush(0), 1);
    EXPECT_EQ(GKSave_IsAIRush(0), 0);
    EXPECT_EQ(MatchEntities_GetKeeperMode(0), GKKEEPERMODE_HUMAN_RUSH);

    MatchEntities_SetKeeperMode(0, GKKEEPERMODE_CODE61);
    GKPosition_RefreshKeeperModes();
    GKPosition_DecideRush(0);
    EXPECT_EQ(GKPosition_IsRushOn(0), 0);
    EXPECT_EQ(GKSave_IsHumanRush(0), 0);
    EXPECT_EQ(MatchEntities_GetKeeperMode(0), GKKEEPERMODE_CODE61) << "the action layer's value stays";

    // An AI rush started last frame and ended now: its value 1 is cleared,
    // and save execution hears of the AI rush only from the refreshed value.
    RushConditions a{};
    for (int i : {GKRUSH_OPPONENT_HOLDS, GKRUSH_SHOT_RANGE, GKRUSH_IN_FRONT, GKRUSH_CONSTANT, GKRUSH_SHOT_TRIANGLE,
                  GKRUSH_AIMING, GKRUSH_AT_TARGET})
        a.c[i] = 1;
    MatchEntities_ClearKeeperMode(0);
    GKPosition_RefreshKeeperModes();
    GKPosition_SetConditions(0, &a);
    GKPosition_DecideRush(0);
    ASSERT_EQ(GKPosition_IsAIRush(0), 1);
    EXPECT_EQ(GKSave_IsAIRush(0), 0) << "the value is refreshed only at the next frame's action update";
    GKPosition_RefreshKeeperModes();
    GKPosition_DecideRush(0);
    EXPECT_EQ(GKSave_IsAIRush(0), 1);
    GKPosition_SetConditions(0, &none);
    GKPosition_DecideRush(0);
    EXPECT_EQ(GKPosition_IsRushOn(0), 0);
    EXPECT_EQ(MatchEntities_HasKeeperMode(0) ? MatchEntities_GetKeeperMode(0) : 0, GKKEEPERMODE_NONE);
    GKPlan_SetFrontFlag(0, 0);
    GKPosition_ResetAll();
}

// The rules on a real scene, frame by frame through the conditions: a
// holder 12 m out facing the goal with the keeper at his target starts the
// rush (A); off his line and off his target it goes on (A through the rush
// being on); out of the shot triangle, B alone keeps it; a holder turned
// away ends it; and facing the goal again he does not start it from there.
TEST_F(GKPositionTest, RushRulesFrameByFrameOnAScene)
{
    Footballer *keeper = ActionScene::Man(0, 0);
    Footballer *holder = ActionScene::Man(1, 9);
    const float toGoal = sign > 0 ? kPi : 0.0f;
    ActionScene::Place(holder, X(12.0f), 0.0f, toGoal);
    Footballer_SetEndHeading(holder, toGoal);
    ActionScene::LaunchBall(Vector4{X(11.6f), r, 0.0f, 1.0f}, Vector4{0, 0, 0, 0});
    Possession_GiveBallTo(holder);
    GKIntercept_UpdateOne(0);
    GKMode_Update();
    GKPosition_UpdateTargets();
    Vector4 target;
    GKPosition_GetTarget(&target, 0);
    ASSERT_EQ(GKMode_Get(0), GKMODE_APPROACH);
    GKPlan_SetFrontFlag(0, 1);
    MatchEntities_ClearKeeperMode(0);
    GKPosition_RefreshKeeperModes();
    struct Step {
        const char *what;
        float keeperOut, keeperZ, heading;
        int a, b, rush;
    } steps[] = {
        {"at his target", 52.46f - std::fabs(target.x), target.z, toGoal, 1, 0, 1},
        {"off his line and his target", 6.0f, 0.0f, toGoal, 1, 1, 1},
        {"out of the triangle", 5.0f, 9.0f, toGoal, 0, 1, 1},
        {"the holder turned away", 5.0f, 9.0f, toGoal + kPi, 0, 0, 0},
        {"facing the goal again", 5.0f, 9.0f, toGoal, 0, 0, 0},
    };
    for (const Step &st : steps) {
        ActionScene::Place(keeper, X(st.keeperOut), st.keeperZ, 0.0f);
        Footballer_SetEndHeading(holder, st.heading);
        GKPosition_ClearConditions(0);
        GKPosition_UpdateConditions(0);
        GKPosition_DecideRush(0);
        const RushConditions *c = GKPosition_GetConditions(0);
        EXPECT_EQ(c->c[GKRUSH_RULE_A], st.a) << st.what;
        EXPECT_EQ(c->c[GKRUSH_RULE_B], st.b) << st.what;
        EXPECT_EQ(GKPosition_IsAIRush(0), st.rush) << st.what;
        GKPosition_RefreshKeeperModes();
    }
    GKPlan_SetFrontFlag(0, 0);
    MatchEntities_ClearKeeperMode(0);
    GKPosition_ResetAll();
}

} // namespace
