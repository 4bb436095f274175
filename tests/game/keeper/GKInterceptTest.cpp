// The keeper's situation record: the ball point when held, touched or
// loose (a high bouncing ball, a ball over the goal line), the arrivals,
// the goal-area code at its edges, the distances, and a side with no
// active outfield man.
#include "game/ai/PlayerAI.h"
#include "game/keeper/GKIntercept.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

// Checks the record that GKIntercept_Update builds for each side's keeper, chiefly which point
// stands for the ball and how that point is classified and measured. The fixture puts the match
// state into a known layout; a test then places men, launches a ball, sets possession or chasers,
// runs the update and reads the record back. Active flags are shared match state, so the helper
// here rebuilds the active list after changing them, and the fixture restores them around each
// test.
void SetAllActive(int on)
{
    for (int t = 0; t < 2; t++)
        for (int s = 0; s < 11; s++) MatchEntities_SetManActive(ManRef{t, s}, on);
    MatchEntities_BuildActiveList();
}

class GKInterceptTest : public ::testing::Test {
protected:
    ActionScene scene;
    int sign = 1;
    float r = 0.11f;
    void SetUp() override
    {
        Possession_Init();
        GKIntercept_Init();
        // Tests build their x coordinates from this sign, so they hold whichever end team 0
        // defends.
        sign = MatchEntities_GetAttackSign(0);
        r = Ball_GetRadius();
        SetAllActive(1);
        // Everyone well away from the play, team 0's keeper on his line.
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++)
                ActionScene::Place(ActionScene::Man(t, s), 10.0f + (float)s, t ? 30.0f : -30.0f, 0.0f);
        // This must follow the loop, which has just put slot 0 out at x 10, z -30 with the others.
        // At 51 m he stands 1.46 m in front of the goal line at 52.46.
        ActionScene::Place(ActionScene::Man(0, 0), -sign * 51.0f, 0.0f, 0.0f);
    }
    // One test switches the outfield men off; this puts them back even when an assertion ends that
    // test early.
    void TearDown() override { SetAllActive(1); }
    // x measured from team 0's own goal line toward the pitch.
    float X(float fromOwnLine) const { return -sign * (52.46f - fromOwnLine); }
};

TEST_F(GKInterceptTest, ResetValues)
{
    // No update has run yet, so these are the values left by GKIntercept_Init in SetUp.
    const KeeperSituation *s = GKIntercept_GetRecord(0);
    EXPECT_EQ(s->goalAreaCode, GKGOALAREA_NONE);
    EXPECT_EQ(s->pitchThird, 51);
    EXPECT_EQ(s->distToOwnGoalLine, 1.0f);
    EXPECT_EQ(s->situationValid, 0);
    EXPECT_EQ(GKIntercept_GetRecord(2), nullptr);
}

TEST_F(GKInterceptTest, GoalAreaCodeAtItsEdges)
{
    const struct {
        float xo, z; // x toward the pitch from the own goal line
        // The rows straddle each limit by 0.01 m, and the limits themselves count as inside: 2.0 m
        // out and 9.22 m across still gives 43, while 2.01 m out gives 44. A point just behind the
        // goal line gets 51, the same as one far upfield.
        int code;
    } cases[] = {{0.0f, 0.0f, 43},   {2.0f, 9.22f, 43},   {2.01f, 0.0f, 44},   {11.0f, -9.22f, 44},
                 {11.01f, 0.0f, 45}, {5.0f, 9.23f, 45},   {16.63f, 20.22f, 45}, {16.64f, 0.0f, 51},
                 {5.0f, 20.23f, 51}, {-0.01f, 0.0f, 51},  {60.0f, 0.0f, 51},   {100.0f, 0.0f, 51}};
    // Each row is mirrored for both ends, since the code must depend on the distance from the own
    // line and not on the sign of x.
    for (int s : {1, -1})
        for (const auto &c : cases) {
            const Vector4 p{-s * (52.46f - c.xo), 0.0f, c.z, 1.0f};
            EXPECT_EQ(GKIntercept_GoalAreaCode(&p, s), c.code) << s << " " << c.xo << " " << c.z;
        }
}

TEST_F(GKInterceptTest, DistancesOfAPoint)
{
    KeeperSituationDistances d;
    const Vector4 p{-sign * 40.0f, 0.0f, 30.0f, 1.0f};
    GKIntercept_ComputeDistancesAt(sign, 0, &p, &d);
    // The touchline lies at 34.8025, so a point at z 30 is 4.8025 m inside it.
    EXPECT_NEAR(d.distToTouchline, 4.8025f, 1e-4f);
    EXPECT_NEAR(d.distToOwnGoalLine, 12.46f, 1e-4f);
    // This distance runs to the far end: 40 + 52.46 = 92.46 m along x, and 30 - 18.44 = 11.56 m
    // across.
    EXPECT_NEAR(d.distToGoalMouth, std::hypot(92.46f, 30.0f - 18.44f), 1e-3f);
    // The offset is the keeper's position minus the point: 51 m less 40 m, toward his own goal.
    EXPECT_NEAR(d.keeperOffset.x, -sign * 11.0f, 1e-4f);
    const Vector4 beyond{-sign * 53.0f, 0.0f, 40.0f, 1.0f};
    GKIntercept_ComputeDistancesAt(sign, 0, &beyond, &d);
    // Beyond either line the distance stops at zero and does not go negative.
    EXPECT_EQ(d.distToOwnGoalLine, 0.0f);
    EXPECT_EQ(d.distToTouchline, 0.0f);
}

TEST_F(GKInterceptTest, BallHeldByATeamMateOrAnOpponent)
{
    Footballer *mate = ActionScene::Man(0, 4);
    ActionScene::Place(mate, X(20.0f), 3.0f, 0.0f);
    // The ball lies half a metre from the holder, so the x check below can tell the ball's own
    // position from the man's.
    ActionScene::LaunchBall(Vector4{X(19.5f), r, 3.0f, 1.0f}, Vector4{0, 0, 0, 0});
    Possession_GiveBallTo(mate);
    GKIntercept_Update();
    const KeeperSituation *s = GKIntercept_GetRecord(0);
    EXPECT_EQ(s->situationValid, 1);
    EXPECT_EQ(s->ballHeld, 1);
    EXPECT_EQ(s->opponentHolds, 0);
    EXPECT_NEAR(s->ballPoint.x, BallPath_GetPoint(0)->position.x, 1e-5f);
    EXPECT_NEAR(s->ballPoint.z, BallPath_GetPoint(0)->position.z, 1e-5f);
    EXPECT_EQ(s->inOwnPenaltyArea, 0);
    EXPECT_EQ(GKIntercept_GetRecord(1)->opponentHolds, 1);
}

TEST_F(GKInterceptTest, AManInContactGivesHisPosition)
{
    Footballer *f = ActionScene::Man(1, 7);
    ActionScene::Place(f, X(10.0f), -4.0f, 0.0f);
    // Again half a metre apart, but here the man's position is expected and not the ball's.
    ActionScene::LaunchBall(Vector4{X(10.5f), r, -4.0f, 1.0f}, Vector4{0, 0, 0, 0});
    Possession_SetContactMan(f);
    GKIntercept_Update();
    const KeeperSituation *s = GKIntercept_GetRecord(0);
    EXPECT_NEAR(s->ballPoint.x, X(10.0f), 1e-5f);
    EXPECT_NEAR(s->ballPoint.z, -4.0f, 1e-5f);
    // Ten metres out and 4 m across falls within the limits of 11.0 and 9.22 shown by the edge
    // test.
    EXPECT_EQ(s->goalAreaCode, GKGOALAREA_NEAR_GOAL);
    EXPECT_EQ(s->inOwnPenaltyArea, 1);
}

TEST_F(GKInterceptTest, AHighBouncingBallIsMetWhereItComesDown)
{
    ActionScene::LaunchBall(Vector4{X(40.0f), r, 0.0f, 1.0f}, Vector4{-sign * 0.3f, 0.25f, 0.0f, 0.0f});
    // Both conditions are asserted first, so that a launch too low to bring the case about fails
    // here and not in the checks below.
    ASSERT_TRUE(BallPath_HasBounce());
    ASSERT_TRUE(BallPath_RisesAbove(3.1f));
    GKIntercept_Update();
    const KeeperSituation *s = GKIntercept_GetRecord(0);
    const Vector4 &bounce = BallPath_GetPoint(BallPath_GetBounceIndex())->position;
    EXPECT_LT(std::fabs(s->ballPoint.x - bounce.x), 2.0f) << "near the bounce, not at the keeper's nearest point";
    EXPECT_LT(s->ballPoint.y, 1.0f);
}

TEST_F(GKInterceptTest, ABallOverTheGoalLineIsPulledBack)
{
    // The keeper behind his line: the path's nearest point lies beyond it.
    ActionScene::Place(ActionScene::Man(0, 0), -sign * 56.0f, 0.0f, 0.0f);
    ActionScene::LaunchBall(Vector4{X(8.0f), r, 0.0f, 1.0f}, Vector4{-sign * 1.0f, 0.0f, 0.0f, 0.0f});
    // Finds the first path step past the goal line at either end; it stays -1 if the ball never
    // gets there, and the assertion then stops the test before it is used as an index.
    int cross = -1;
    for (int i = 0; i < BALLPATH_POINTS && cross < 0; i++)
        if (std::fabs(BallPath_GetPoint(i)->position.x) > 52.46f) cross = i;
    ASSERT_GT(cross, 3);
    GKIntercept_Update();
    const KeeperSituation *s = GKIntercept_GetRecord(0);
    // The point is taken three steps before the crossing, and its height is set to 1.0 instead of
    // being read from the path.
    EXPECT_NEAR(s->ballPoint.x, BallPath_GetPoint(cross - 3)->position.x, 1e-5f);
    EXPECT_EQ(s->ballPoint.y, 1.0f);
    // Crossing within three steps: the crossing step itself, kept inside the pitch.
    ActionScene::LaunchBall(Vector4{X(1.0f), r, 0.0f, 1.0f}, Vector4{-sign * 1.0f, 0.0f, 0.0f, 0.0f});
    GKIntercept_Update();
    // The record is updated in place, so the pointer fetched earlier shows the new result. The x
    // limit is 0.01 m inside the goal line.
    EXPECT_NEAR(s->ballPoint.x, -sign * 52.45f, 1e-4f);
    EXPECT_EQ(s->ballPoint.y, 1.0f);
}

TEST_F(GKInterceptTest, ABallOffTheTouchlineIsKeptWithinTheLimits)
{
    // A ball lying just over a touchline (a throw-in's ball), on either side
    // and at either end: the point stays within the written limits.
    const struct {
        // The last two rows lie past a goal line as well, at about 52.98 m, so both coordinates
        // have to be limited at once.
        float x, z;
    } cases[] = {{X(20.0f), 34.95f}, {X(20.0f), -34.95f}, {X(0.0f) * 1.01f, 34.95f}, {-X(0.0f) * 1.01f, -40.0f}};
    for (const auto &c : cases) {
        ActionScene::LaunchBall(Vector4{c.x, r, c.z, 1.0f}, Vector4{0.0f, 0.0f, 0.0f, 0.0f});
        GKIntercept_Update();
        const KeeperSituation *s = GKIntercept_GetRecord(0);
        EXPECT_LE(std::fabs(s->ballPoint.z), 34.7925f) << c.x << " " << c.z;
        EXPECT_LE(std::fabs(s->ballPoint.x), 52.45f) << c.x << " " << c.z;
        // Equality shows that the point is moved exactly onto the limit, 0.01 m inside the
        // touchline, and not further into the pitch.
        EXPECT_EQ(std::fabs(s->ballPoint.z), 34.7925f) << c.x << " " << c.z;
    }
}

TEST_F(GKInterceptTest, ChasersMeetingPointsComeBeforeTheBallsPath)
{
    // A loose ball rolling across; each side's chaser is the player AI's
    // lead chaser with his meeting point.
    ActionScene::LaunchBall(Vector4{X(30.0f), r, 0.0f, 1.0f}, Vector4{0.0f, 0.0f, 0.2f, 0.0f});
    // Sets up a man as a chaser with a reachable meeting point. PlayerAI_UpdateLeadChasers has to
    // run afterwards, before the keeper's update, for him to be picked up.
    auto chase = [](int team, int slot, const Vector4 &meet) {
        Footballer *f = ActionScene::Man(team, slot);
        Footballer_SetBrainState(f, BRAIN_CHASER);
        PlayerAIRecord *rec = PlayerAI_GetRecord(f);
        rec->reachable = 1;
        rec->reachIndex = 12;
        rec->reachPoint = meet;
    };
    // The two points differ only in z, so z alone tells whose meeting point was used.
    const Vector4 own{X(30.0f), r, 3.0f, 1.0f}, theirs{X(30.0f), r, 5.0f, 1.0f};
    chase(0, 6, own);
    PlayerAI_UpdateLeadChasers();
    GKIntercept_Update();
    const KeeperSituation *s = GKIntercept_GetRecord(0);
    EXPECT_NEAR(s->ballPoint.z, 3.0f, 1e-5f) << "his own side's meeting point";
    chase(1, 8, theirs);
    PlayerAI_UpdateLeadChasers();
    GKIntercept_Update();
    EXPECT_NEAR(s->ballPoint.z, 5.0f, 1e-5f) << "the opponents' meeting point comes first";
    // Both men stop being chasers, and the lead chasers are then worked out again without them.
    for (const auto &m : {ManRef{0, 6}, ManRef{1, 8}}) {
        Footballer *f = ActionScene::Man(m.team, m.slot);
        Footballer_SetBrainState(f, BRAIN_NONE);
        PlayerAI_GetRecord(f)->reachable = 0;
    }
    PlayerAI_UpdateLeadChasers();
}

TEST_F(GKInterceptTest, ArrivalsCompareUnsigned)
{
    Footballer *f = ActionScene::Man(1, 3);
    const Vector4 p{0, 0, 0, 1};
    GKArrival a;
    Footballer_SetBrainState(f, BRAIN_NONE);
    GKIntercept_GetArrival(f, &p, 7, &a);
    EXPECT_EQ(a.going, 0);
    // A man who is not going for the ball is given one step later than the index passed in: 7
    // becomes 8.
    EXPECT_EQ(a.index, 8u);
    // A chaser whose interception lies at no index: later than any step.
    PlayerAIRecord *rec = PlayerAI_GetRecord(f);
    ASSERT_NE(rec, nullptr);
    Footballer_SetBrainState(f, BRAIN_LOOSE);
    rec->reachable = 1;
    // Stored as unsigned, -1 becomes the largest value, so such a man compares as arriving last
    // and not first.
    rec->reachIndex = -1;
    rec->reachPoint = *Footballer_GetPosition(f);
    GKIntercept_GetArrival(f, &p, 7, &a);
    EXPECT_EQ(a.going, 1);
    EXPECT_EQ(a.index, 0xFFFFFFFFu);
    // Zero because the meeting point is the man's own position; the distance is not measured from
    // the point passed in, which is the origin.
    EXPECT_EQ(a.distSq, 0.0f);
    rec->reachable = 0;
    Footballer_SetBrainState(f, BRAIN_NONE);
}

TEST_F(GKInterceptTest, NoActiveOutfieldMan)
{
    // Slots start at 1, so both keepers stay active.
    for (int t = 0; t < 2; t++)
        for (int s = 1; s < 11; s++) MatchEntities_SetManActive(ManRef{t, s}, 0);
    MatchEntities_BuildActiveList();
    int slot = -1;
    float d2 = 0.0f;
    const Vector4 p{0, 0, 0, 1};
    GKIntercept_FindNearestMan(0, &p, &slot, &d2);
    EXPECT_EQ(slot, 0);
    // With nobody to measure, the search reports slot 0 and the largest float as the squared
    // distance.
    EXPECT_EQ(d2, FLT_MAX);
    ActionScene::LaunchBall(Vector4{X(15.0f), r, 0.0f, 1.0f}, Vector4{-sign * 0.3f, 0.0f, 0.0f, 0.0f});
    GKIntercept_Update();
    const KeeperSituation *s = GKIntercept_GetRecord(0);
    EXPECT_EQ(s->keeperBeatsTeamMates, 1) << "his side's man is the keeper himself";
    // That huge distance must not spill into the ball point as an infinity or NaN.
    EXPECT_TRUE(std::isfinite(s->ballPoint.x) && std::isfinite(s->ballPoint.z));
}

} // namespace
