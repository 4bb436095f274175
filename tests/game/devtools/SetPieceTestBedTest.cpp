// The set-piece test bed: the restart each trigger asks for, the side
// switches, ball in hands, continuous positioning and activation.
#include "game/devtools/SetPieceTestBed.h"

#include "game/actions/ManFlags.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "tests/game/devtools/TestBedFixture.h"

namespace {

class SetPieceTestBedTest : public TestBedTest {
protected:
    void SetUp() override
    {
        // The base fixture must run first, because it builds the scene whose sides get their
        // attack signs here. The bed is started before it is activated.
        TestBedTest::SetUp();
        MatchEntities_SetAttackSign(0, 1);
        MatchEntities_SetAttackSign(1, -1);
        SetPieceTestBed_Start();
        SetPieceTestBed_Activate(1);
    }
    void TearDown() override
    {
        // Taken down in the reverse order: the bed is switched off and shut down while the scene
        // still exists, and the base fixture then closes the menus and deletes it.
        SetPieceTestBed_Activate(0);
        SetPieceTestBed_Shutdown();
        TestBedTest::TearDown();
    }
};

TEST_F(SetPieceTestBedTest, TriggersAskTheRefereeForTheirRestart)
{
    typedef void (*Trigger)();
    struct Case {
        const char *name;
        Trigger trigger;
        int team, side;
        // The expected end is the sign of x. Corner, free kick at the ball and throw-in carry the
        // awarded team's attack sign; penalty, goal kick and kick-off carry the opposite sign; the
        // free kick at the spot carries 0. A corner for team 1, which attacks -x, therefore
        // expects -1, and its goal kick expects 1.
        int kind, end;
    };
    // Team 0 attacks +x, team 1 -x.
    const Case cases[] = {
        {"corner", SetPieceTestBed_TriggerCorner, 1, 0, 3, -1},
        {"corner", SetPieceTestBed_TriggerCorner, 0, 1, 3, 1},
        {"free kick at ball", SetPieceTestBed_TriggerFreeKickAtBall, 1, 0, 1, -1},
        {"free kick at spot", SetPieceTestBed_TriggerFreeKickAtTarget, 0, 1, 2, 0},
        {"penalty", SetPieceTestBed_TriggerPenalty, 1, 1, 6, 1},
        {"penalty", SetPieceTestBed_TriggerPenalty, 0, 1, 6, -1},
        {"goal kick", SetPieceTestBed_TriggerGoalKick, 1, 0, 7, 1},
        {"throw-in", SetPieceTestBed_TriggerThrowIn, 1, 1, 4, -1},
        {"kick-off", SetPieceTestBed_TriggerKickOff, 0, 0, 8, -1},
    };
    for (const Case &c : cases) {
        // Clearing the request in each pass makes sure that the pending flag and the fields come
        // from this trigger and not from the case before.
        Restart_Reset();
        *SetPieceTestBed_TeamAwarded() = c.team;
        *SetPieceTestBed_SideOfPitch() = c.side;
        c.trigger();
        const RestartRequest *r = Restart_GetRequest();
        EXPECT_EQ(r->pending, 1) << c.name;
        EXPECT_EQ(r->kind, c.kind) << c.name;
        EXPECT_EQ(r->team, c.team) << c.name;
        // The menu stores the side as 0 or 1, while the request carries it as a sign: 0 becomes -1
        // and 1 stays 1.
        EXPECT_EQ(r->side, c.side == 1 ? 1 : -1) << c.name;
        EXPECT_EQ(r->end, c.end) << c.name << " team " << c.team;
    }
}

TEST_F(SetPieceTestBedTest, BallInHandsGoesToTheKeeperAgainstHisAttack)
{
    // A man of the other team holds the ball first, so the trigger has to take it off him:
    // afterwards nobody is the holder and his own ball flag is clear.
    Possession_GiveBallTo(ActionScene::Man(0, 5));
    ActionScene::Place(ActionScene::Man(1, 0), 50.0f, 2.0f, 0.0f);
    *SetPieceTestBed_TeamAwarded() = 1;
    SetPieceTestBed_TriggerBallInHands();
    EXPECT_EQ(Possession_GetHolder(), nullptr);
    EXPECT_EQ(Footballer_HasBall(ActionScene::Man(0, 5)), 0);
    const Vector4 *ball = Ball_GetPosition(ActionScene::Ball());
    // The keeper stands at x 50 and his team attacks -x, so one unit against his attack gives 50 +
    // 1 = 51. The ball rests on the ground, its centre one radius up, and keeps his z of 2.
    EXPECT_FLOAT_EQ(ball->x, 51.0f);
    EXPECT_FLOAT_EQ(ball->y, Ball_GetRadius());
    EXPECT_FLOAT_EQ(ball->z, 2.0f);
}

TEST_F(SetPieceTestBedTest, SideSwitchesTurnWholeSidesOffAndOn)
{
    // The two switches differ: this one turns off all eleven men of team 0, while the one for team
    // 1 leaves the keeper in slot 0 on. With team 0 back on, 11 + 1 = 12 men remain active.
    SetPieceTestBed_TogglePlayerTeam();
    for (int s = 0; s < 11; s++) EXPECT_FALSE(MatchEntities_IsManActive(0, s)) << s;
    SetPieceTestBed_TogglePlayerTeam();
    for (int s = 0; s < 11; s++) EXPECT_TRUE(MatchEntities_IsManActive(0, s)) << s;
    SetPieceTestBed_ToggleCplTeam();
    EXPECT_TRUE(MatchEntities_IsManActive(1, 0));
    for (int s = 1; s < 11; s++) EXPECT_FALSE(MatchEntities_IsManActive(1, s)) << s;
    EXPECT_EQ(ActiveCount(), 12);
}

TEST_F(SetPieceTestBedTest, LooseBallCollectionSwitchesTheFlags)
{
    // The flags have to be started and loaded before the switch can be seen in them. The checks
    // below do not end the test when they fail, so ManFlags_Stop is still reached.
    ASSERT_EQ(ManFlags_Start(), 0);
    ManFlags_Load();
    // One switch drives both the match flag 2 and flag 1 of the men, sampled here with one man of
    // each team. The second toggle must bring them back.
    SetPieceTestBed_ToggleLooseBallCollection();
    EXPECT_EQ(SetPieceTestBed_IsLooseBallCollectionOn(), 0);
    EXPECT_EQ(ManFlags_TestMatch(2), 0);
    EXPECT_EQ(ManFlags_Test(0, 4, 1), 0);
    EXPECT_EQ(ManFlags_Test(1, 10, 1), 0);
    SetPieceTestBed_ToggleLooseBallCollection();
    EXPECT_EQ(ManFlags_TestMatch(2), 1);
    EXPECT_EQ(ManFlags_Test(1, 10, 1), 1);
    ManFlags_Stop();
}

TEST_F(SetPieceTestBedTest, NullifyPutsTheComputerKeeperInTheCorner)
{
    SetPieceTestBed_NullifyKeeper();
    // Team 1 attacks -x, so the end it defends has positive x.
    EXPECT_FLOAT_EQ(Where(1, 0).x, 52.46f);
    EXPECT_FLOAT_EQ(Where(1, 0).z, 34.8025f);
}

TEST_F(SetPieceTestBedTest, ContinuousPositioningHoldsTheBallAtTheUnsetSpot)
{
    // With the mode off, an update leaves the ball where it was placed. With it on, each update
    // brings the ball back to the origin and sets restart type 5; the ball is moved away again
    // after every pass so that the second one has something to correct.
    const Vector4 away = {20.0f, 0.11f, 5.0f, 1.0f};
    Ball_Place(ActionScene::Ball(), &away);
    SetPieceTestBed_Update();
    EXPECT_FLOAT_EQ(Ball_GetPosition(ActionScene::Ball())->x, 20.0f);
    *SetPieceTestBed_ContinuousPositioning() = 1;
    for (int frame = 0; frame < 2; frame++) {
        SetPieceTestBed_Update();
        const Vector4 *ball = Ball_GetPosition(ActionScene::Ball());
        EXPECT_FLOAT_EQ(ball->x, 0.0f);
        EXPECT_FLOAT_EQ(ball->z, 0.0f);
        EXPECT_EQ(SetPieceState_GetRestartType(), 5);
        Ball_Place(ActionScene::Ball(), &away);
    }
}

TEST_F(SetPieceTestBedTest, ActivationResetsTheSelectionAndDeactivationIsTakenOnce)
{
    *SetPieceTestBed_TeamAwarded() = 1;
    *SetPieceTestBed_ContinuousPositioning() = 1;
    // Activating a bed that is already active still resets the award and the positioning mode and
    // returns to the main menu, without reporting a deactivation.
    SetPieceTestBed_Activate(1);
    EXPECT_EQ(*SetPieceTestBed_TeamAwarded(), 0);
    EXPECT_EQ(*SetPieceTestBed_ContinuousPositioning(), 0);
    EXPECT_EQ(*DevMenu_GetCurrentSlot(), SetPieceTestBed_GetMainMenu());
    EXPECT_EQ(SetPieceTestBed_TakeDeactivated(), 0);
    SetPieceTestBed_Activate(0);
    EXPECT_EQ(SetPieceTestBed_IsActive(), 0);
    // Reading the deactivation also clears it, so a second read gives 0.
    EXPECT_EQ(SetPieceTestBed_TakeDeactivated(), 1);
    EXPECT_EQ(SetPieceTestBed_TakeDeactivated(), 0);
}

TEST_F(SetPieceTestBedTest, PadShowsTheMenuThenEditsTheAward)
{
    PadActionRecord pad = Pad({8});
    EXPECT_EQ(SetPieceTestBed_PadStep(&pad), 1);
    EXPECT_EQ(SetPieceTestBed_IsMenuShown(), 1);
    pad = Pad({1});
    EXPECT_EQ(SetPieceTestBed_PadStep(&pad), 0);
    EXPECT_EQ(*DevMenu_GetCurrentSlot(), SetPieceTestBed_GetTriggerMenu());
    // Press 2 with 5 held raises the award from 0 to 1. The same input again leaves it at 1, the
    // upper end of the team range.
    pad = Pad({2}, {5});
    SetPieceTestBed_PadStep(&pad);
    EXPECT_EQ(*SetPieceTestBed_TeamAwarded(), 1);
    pad = Pad({2}, {5});
    SetPieceTestBed_PadStep(&pad);
    EXPECT_EQ(*SetPieceTestBed_TeamAwarded(), 1);
}

} // namespace
