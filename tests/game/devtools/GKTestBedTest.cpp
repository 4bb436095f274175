// The goalkeeper test bed: its queries before and after activation, the
// shot-saver and free-mode resets, positioning with the pad, the menus and
// the kick tool it starts.
#include "game/devtools/GKTestBed.h"

#include "game/devtools/KickTool.h"
#include "game/match/Possession.h"
#include "tests/game/devtools/TestBedFixture.h"

namespace {

constexpr float kPi = 3.1415927f;

class GKTestBedTest : public TestBedTest {
protected:
    void SetUp() override
    {
        TestBedTest::SetUp();
        GKTestBed_Start();
    }
    // Undoes SetUp in reverse: the bed is deactivated and shut down while the scene of the base
    // fixture still exists.
    void TearDown() override
    {
        GKTestBed_Activate(0);
        GKTestBed_Shutdown();
        TestBedTest::TearDown();
    }
    // Returns what the bed reports for the step: 1 in the tests where it deals with the pad
    // itself, 0 where a visible menu has taken it.
    int Step(std::initializer_list<int> pressed, std::initializer_list<int> held = {})
    {
        const PadActionRecord pad = Pad(pressed, held);
        return GKTestBed_PadStep(&pad);
    }
};

// Started and active are separate states: after Start the bed is running, but its queries answer 0
// until Activate(1).
TEST_F(GKTestBedTest, EveryQueryIsFalseBeforeActivation)
{
    EXPECT_EQ(GKTestBed_IsRunning(), 1);
    EXPECT_EQ(GKTestBed_IsActive(), 0);
    EXPECT_EQ(GKTestBed_IsShotSaverArmed(), 0);
    // Asks for positioning and shows the menu first, so the zeros below come from the bed being
    // inactive and not from nothing having been requested. The visible menu also lets the test see
    // that activation hides it.
    GKTestBed_PositionKeeper();
    DevMenu_SetVisible(1);
    EXPECT_EQ(GKTestBed_IsPositioning(), 0);
    EXPECT_EQ(GKTestBed_HoldsKeeper(), 0);
    EXPECT_EQ(GKTestBed_IsShotSaverActive(), 0);
    EXPECT_EQ(GKTestBed_GetMode(), GKTESTBED_NOT_SET_UP);

    GKTestBed_Activate(1);
    EXPECT_EQ(DevMenu_IsVisible(), 0);
    EXPECT_EQ(*DevMenu_GetCurrentSlot(), GKTestBed_GetMainMenu());
    EXPECT_EQ(GKTestBed_GetMode(), GKTESTBED_SHOT_SAVER);
    EXPECT_EQ(GKTestBed_IsShotSaverActive(), 1);
    EXPECT_EQ(GKTestBed_IsPositioning(), 1);
    EXPECT_EQ(GKTestBed_HoldsKeeper(), 1);
}

// Men are named by side and index: (0,0) and (1,0) are the keepers at x -45 and 45, and (0,6) is
// the striker at x 10. The ball lies at x 12, two units from the striker towards the keeper of
// side 1.
TEST_F(GKTestBedTest, ShotSaverResetLeavesBothKeepersAndTheStriker)
{
    GKTestBed_Activate(1);
    EXPECT_EQ(GKTestBed_IsShotSaverArmed(), 1);
    EXPECT_EQ(ActiveCount(), 3);
    EXPECT_TRUE(MatchEntities_IsManActive(1, 0));
    EXPECT_TRUE(MatchEntities_IsManActive(0, 0));
    EXPECT_TRUE(MatchEntities_IsManActive(0, 6));

    EXPECT_FLOAT_EQ(Where(0, 6).x, 10.0f);
    EXPECT_FLOAT_EQ(Where(1, 0).x, 45.0f);
    EXPECT_FLOAT_EQ(Footballer_GetHeading(ActionScene::Man(1, 0)), kPi);
    EXPECT_FLOAT_EQ(Where(0, 0).x, -45.0f);
    const Vector4 *ball = Ball_GetPosition(ActionScene::Ball());
    EXPECT_FLOAT_EQ(ball->x, 12.0f);
    EXPECT_FLOAT_EQ(ball->z, 0.0f);
    EXPECT_EQ(Ball_IsPlaced(ActionScene::Ball()), 1);
}

TEST_F(GKTestBedTest, FreeModeResetBringsBackTheSidesItShould)
{
    GKTestBed_Activate(1);
    GKTestBed_ResetForMode(1);
    EXPECT_EQ(GKTestBed_GetMode(), GKTESTBED_FREE_MODE);
    EXPECT_EQ(ActiveCount(), 12);
    // The setting is checked after the next free-mode reset, which raises the count from 12 to 22.
    // Going back to the shot saver must still leave three men, although the setting is on.
    GKTestBed_SetAllOpponents(1);
    GKTestBed_ResetFreeMode();
    EXPECT_EQ(ActiveCount(), 22);
    GKTestBed_ResetForMode(0);
    EXPECT_EQ(GKTestBed_GetMode(), GKTESTBED_SHOT_SAVER);
    EXPECT_EQ(ActiveCount(), 3);
}

TEST_F(GKTestBedTest, PositionStrikerClearsPossessionOnlyWhenHeHoldsTheBall)
{
    GKTestBed_Activate(1);
    // The keeper of side 0 holds the ball first, and positioning the striker must not take it from
    // him. Only when the striker himself is the holder is possession cleared.
    Possession_GiveBallTo(ActionScene::Man(0, 0));
    GKTestBed_PositionStriker();
    EXPECT_EQ(Possession_GetHolder(), ActionScene::Man(0, 0));
    Possession_GiveBallTo(ActionScene::Man(0, 6));
    GKTestBed_PositionStriker();
    EXPECT_EQ(GKTestBed_GetPositioning(), 2);
    EXPECT_EQ(Possession_GetHolder(), nullptr);
}

TEST_F(GKTestBedTest, PositioningMovesTheChosenManAlongTheView)
{
    GKTestBed_Activate(1);
    GKTestBed_PositionKeeper();
    EXPECT_EQ(Possession_GetContactMan(), ActionScene::Man(1, 0));
    // The view looks along +z: action 2 forward (+z), action 0 its side (-x).
    EXPECT_EQ(Step({}, {2, 0}), 1);
    // One step moves 0.3 along each held direction, so x goes from 45 to 44.7. Neighbouring floats
    // there are about 4e-6 apart, which is why the tolerance is 1e-5 and not smaller.
    EXPECT_NEAR(Where(1, 0).x, 45.0f - 0.3f, 1e-5f);
    EXPECT_NEAR(Where(1, 0).z, 0.3f, 1e-5f);
    // The stored spot has to follow the man, because a reset places him from the spot and would
    // otherwise undo the move.
    EXPECT_NEAR(GKTestBed_GetKeeperSpot()->z, 0.3f, 1e-5f);
    // The keeper goes back to the moved spot at the next reset.
    GKTestBed_ResetShotSaver();
    EXPECT_NEAR(Where(1, 0).z, 0.3f, 1e-5f);

    GKTestBed_PositionStriker();
    Step({}, {3});
    EXPECT_NEAR(Where(0, 6).z, -0.3f, 1e-5f);
    EXPECT_NEAR(GKTestBed_GetStrikerSpot()->z, -0.3f, 1e-5f);
}

TEST_F(GKTestBedTest, MenuActionDuringPositioningEndsItAndShowsTheMenuAtOnce)
{
    GKTestBed_Activate(1);
    GKTestBed_PositionKeeper();
    // Action 8 wins over the held direction in the same record: the menu appears and the keeper's
    // z stays 0, not 0.3.
    EXPECT_EQ(Step({8}, {2}), 1);
    EXPECT_EQ(GKTestBed_GetPositioning(), 0);
    EXPECT_EQ(DevMenu_IsVisible(), 1);
    EXPECT_FLOAT_EQ(Where(1, 0).z, 0.0f);
}

TEST_F(GKTestBedTest, VisibleMenuTakesThePadAndLeadsIntoTheShotSaverMenu)
{
    GKTestBed_Activate(1);
    EXPECT_EQ(Step({8}), 1);
    ASSERT_EQ(DevMenu_IsVisible(), 1);
    EXPECT_EQ(Step({1}), 0);
    EXPECT_EQ(*DevMenu_GetCurrentSlot(), GKTestBed_GetShotSaverMenu());
    // Down to "Visual Debug Aids" and switch it on with a modifier held.
    Step({3});
    // Three presses without a modifier only move the selection. The fourth has 5 held, so it edits
    // the selected row instead of moving on.
    Step({3});
    Step({3});
    Step({3}, {5});
    EXPECT_EQ(GKTestBed_GetVisualAids(), 1);
    // Back returns to the main menu.
    Step({0});
    EXPECT_EQ(*DevMenu_GetCurrentSlot(), GKTestBed_GetMainMenu());
}

TEST_F(GKTestBedTest, KickToolShotDisarmsTheShotSaver)
{
    GKTestBed_Activate(1);
    DevMenu_SetVisible(1);
    // The tool has to be started from this menu, because the last check expects to be back in it
    // once the kick is over.
    DevMenu_SetCurrent(GKTestBed_GetShotSaverMenu());
    GKTestBed_StartKickTool();
    ASSERT_EQ(KickTool_IsActive(), 1);
    EXPECT_EQ(GKTestBed_IsShotSaverArmed(), 1);
    EXPECT_EQ(Step({}), 1);
    GKTestBed_KickToolStep();
    // The kick is fired with the menu visible, and hiding it lets the next tool step finish. The
    // shot saver is still armed while the tool is being used and is disarmed once the fired kick
    // has ended.
    DevMenu_SetVisible(1);
    KickTool_ExecuteKick();
    DevMenu_SetVisible(0);
    GKTestBed_KickToolStep();
    EXPECT_EQ(KickTool_IsActive(), 0);
    EXPECT_EQ(GKTestBed_IsShotSaverArmed(), 0);
    EXPECT_EQ(*DevMenu_GetCurrentSlot(), GKTestBed_GetShotSaverMenu());
}

// Shutdown closes the menu system only if Start was the one that opened it. In SetUp it was, so it
// closes; in the second half it was already open, so it stays open.
TEST_F(GKTestBedTest, ShutdownClosesTheMenusItOpened)
{
    EXPECT_EQ(DevMenu_IsOpen(), 1);
    GKTestBed_Shutdown();
    EXPECT_EQ(DevMenu_IsOpen(), 0);
    EXPECT_EQ(GKTestBed_IsRunning(), 0);
    EXPECT_EQ(KickTool_IsStarted(), 0);
    // Menus opened by someone else stay open.
    DevMenu_Open();
    GKTestBed_Start();
    GKTestBed_Shutdown();
    EXPECT_EQ(DevMenu_IsOpen(), 1);
    // Starts the bed again so that TearDown finds it running, as after the other tests.
    GKTestBed_Start();
}

TEST_F(GKTestBedTest, QueryHoldsTheKeeperWhileTheShotSaverWaits)
{
    // Save execution aims the keeper at his own spot while the armed shot
    // saver waits and nobody is being positioned.
    EXPECT_EQ(GKTestBed_Query(), 0); // inactive
    GKTestBed_Activate(1);
    GKTestBed_SetPositioning(0);
    ASSERT_EQ(GKTestBed_IsShotSaverArmed(), 1);
    EXPECT_EQ(GKTestBed_Query(), 1);
    // 1 positions the keeper and 2 the striker. Either one ends the hold, since the query needs an
    // active bed, an armed shot saver and nobody being positioned.
    for (int who : {1, 2}) {
        GKTestBed_SetPositioning(who);
        EXPECT_EQ(GKTestBed_Query(), 0) << who;
    }
    GKTestBed_SetPositioning(0);
    GKTestBed_Activate(0);
    EXPECT_EQ(GKTestBed_Query(), 0);
}

TEST(GKTestBedRecordTest, InitialiserClearsTheGivenRecordOrTheOwnOne)
{
    // Starts with values other than the defaults, so the checks prove that both fields are
    // written.
    GKTestBedRecord record = {7, 9};
    GKTestBed_InitRecord(&record);
    EXPECT_EQ(record.first, -1);
    EXPECT_EQ(record.flag, 0);
    GKTestBed_InitRecord(nullptr);
    GKTestBedRecord *own = GKTestBed_GetRecord();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own, GKTestBed_GetRecord());
    // Changes the bed's own record first. Without this, a call that did nothing would pass, as the
    // record already holds -1 from the null call.
    own->first = 3;
    GKTestBed_InitRecord(own);
    EXPECT_EQ(GKTestBed_GetRecord()->first, -1);
}

} // namespace
