/*
 * Checks which man each side's watch picks while nobody holds the ball, and whether that man also
 * gets a brain decision. The fixture puts a chaser on each side of a ball at the origin, but only
 * side 0's man 9 fills a computer slot. Tests set brain states, step possession to age the last
 * touch, then call the watch update and read its answers.
 */
#include "tests/game/ai/BrainFixture.h"

#include "game/ai/AIContext.h"
#include "game/ai/BrainWatch.h"
#include "game/ai/DribbleMoves.h"
#include "game/ai/PossStage.h"
#include "game/ai/PossessorBrain.h"

namespace {

class BrainWatchTest : public BrainTest {
protected:
    void SetUp() override
    {
        BrainTest::SetUp();
        BrainWatch_Init();
        PossessorBrain_Init();
        for (int stage = 0; stage < POSSSTAGE_COUNT; stage++) PossStage_Init(stage);
        DribbleMoves_Init();
        // Side 0 has a computer slot on its man 9, side 1 none.
        ActiveMan_SetSlots(0, 1, 0);
        ActiveMan_Assign(0, 0, 9);
        ActiveMan_UpdateControlModes();
        Put(0, 9, 10.0f, 0.0f);
        Put(1, 4, -10.0f, 0.0f);
        PlaceBall(0.0f, 0.0f);
    }
    void TearDown() override
    {
        // Brain states are cleared on all 22 men before the base teardown, so a chaser set here
        // does not stay one.
        for (int t = 0; t < 2; t++)
            for (int m = 0; m < 11; m++) Footballer_SetBrainState(Man(t, m), 0);
        BrainTest::TearDown();
    }
    static void Quiet(int frames)
    {
        for (int i = 0; i < frames; i++) Possession_Update();
    }
    // Any code other than POSSCODE_NONE counts as a thought.
    static int Thought(int team) { return AIContext_Get(team)->decisionCode != POSSCODE_NONE; }
};

} // namespace

TEST_F(BrainWatchTest, WatchesTheAirChaserAfter200MsAndThinksOnlyForAComputerSlotMan)
{
    Footballer_SetBrainState(Man(0, 9), BRAIN_AIR);
    Footballer_SetBrainState(Man(1, 4), BRAIN_AIR);
    Quiet(1);
    ASSERT_LE(Possession_GetTimeSinceTouch(), 200);
    BrainWatch_Update();
    EXPECT_EQ(BrainWatch_GetMan(0), -1) << "too soon after the touch";
    EXPECT_FALSE(Thought(0));

    Quiet(8);
    ASSERT_GT(Possession_GetTimeSinceTouch(), 200);
    BrainWatch_Update();
    EXPECT_EQ(BrainWatch_GetMan(0), 9);
    EXPECT_TRUE(Thought(0)) << "a computer slot's man thinks as a holder";
    EXPECT_EQ(BrainWatch_GetMan(1), 4) << "an ordinary computer man is watched";
    EXPECT_FALSE(Thought(1)) << "but does not think";
    EXPECT_EQ(BrainWatch_GetMan(2), -1);

    // Nobody chasing: forgotten. A holder: both forgotten.
    Footballer_SetBrainState(Man(1, 4), 0);
    BrainWatch_Update();
    EXPECT_EQ(BrainWatch_GetMan(1), -1);
    // Man 9 is still in the air state here, so only the holder can make side 0 forget him.
    Hold(1, 4);
    BrainWatch_Update();
    EXPECT_EQ(BrainWatch_GetMan(0), -1);
}

TEST_F(BrainWatchTest, NothingOutOfPlay)
{
    Footballer_SetBrainState(Man(0, 9), BRAIN_AIR);
    // Nine updates already pass 200 ms in the test above, so after ten only the stoppage can keep
    // the watch empty.
    Quiet(10);
    MatchPhase_SetState(MATCHSTATE_STOPPAGE);
    BrainWatch_Update();
    EXPECT_EQ(BrainWatch_GetMan(0), -1);
    EXPECT_FALSE(Thought(0));
    MatchPhase_SetState(MATCHSTATE_IN_PLAY);
}
