/*
 * Drives the match's state machine through its frame cycle: a numbered request is only noted when
 * made, and MatchPhase_Update turns it into a change of state. The entered flags belong to the
 * update that made the change and fall at the next one. The fixture applies request 1 after a
 * reset, so the tests begin in a stoppage that has just been entered.
 */
#include "game/match/MatchPhase.h"

#include <gtest/gtest.h>

namespace {
// One frame as the handler runs it: pending cleared first, requests made
// during the frame, the update last.
void Frame(int request = 0)
{
    MatchPhase_ClearPendingTransition();
    // Zero means no request, so a plain Frame() runs an update that leaves the state alone and
    // lets the entered flags fall.
    if (request) MatchPhase_RequestTransition(request);
    MatchPhase_Update();
}

class MatchPhaseTest : public testing::Test {
protected:
    void SetUp() override
    {
        MatchPhase_Reset();
        MatchPhase_RequestTransition(1);
        MatchPhase_Update();
    }
};
} // namespace

TEST_F(MatchPhaseTest, MatchStartsInAStoppageOfThePeriodOne)
{
    EXPECT_EQ(MatchPhase_GetState(), MATCHSTATE_STOPPAGE);
    EXPECT_EQ(MatchPhase_GetPeriod(), 1);
    EXPECT_TRUE(MatchPhase_JustEnteredStoppage());
    Frame();
    EXPECT_FALSE(MatchPhase_JustEnteredStoppage());
}

TEST_F(MatchPhaseTest, CycleAndEnteredFlagsLastOneFrame)
{
    // The rows form one sequence, each starting from the state the row before it left, so they
    // cannot be reordered freely. Play is reached both by 4 from a pending restart and by 6 from a
    // stoppage. Going idle raises none of the three flags.
    struct Step {
        int request, state;
        int restart, play, stoppage;
    } steps[] = {
        {3, MATCHSTATE_RESTART_PENDING, 1, 0, 0}, {0, MATCHSTATE_RESTART_PENDING, 0, 0, 0},
        {4, MATCHSTATE_IN_PLAY, 0, 1, 0},        {5, MATCHSTATE_STOPPAGE, 0, 0, 1},
        {6, MATCHSTATE_IN_PLAY, 0, 1, 0},        {2, MATCHSTATE_IDLE, 0, 0, 0},
        {3, MATCHSTATE_IDLE, 0, 0, 0}, // an advance from idle stays idle
    };
    for (const Step &s : steps) {
        Frame(s.request);
        EXPECT_EQ(MatchPhase_GetState(), s.state) << s.request;
        EXPECT_EQ(MatchPhase_JustEnteredRestart(), s.restart);
        EXPECT_EQ(MatchPhase_JustEnteredPlay(), s.play);
        EXPECT_EQ(MatchPhase_JustEnteredStoppage(), s.stoppage);
    }
}

TEST_F(MatchPhaseTest, LastRequestOfAFrameWins)
{
    MatchPhase_ClearPendingTransition();
    MatchPhase_RequestTransition(6);
    MatchPhase_RequestTransition(2);
    MatchPhase_Update();
    EXPECT_EQ(MatchPhase_GetState(), MATCHSTATE_IDLE);
    // The previous state is the stoppage, so the overwritten request 6 never put the match in play
    // on the way.
    EXPECT_EQ(MatchPhase_GetPrevState(), MATCHSTATE_STOPPAGE);
}

TEST_F(MatchPhaseTest, AdvanceFromRestartOnlyWhilePending)
{
    MatchPhase_ClearPendingTransition();
    MatchPhase_RequestAdvanceFromRestart(); // in a stoppage: nothing
    MatchPhase_Update();
    EXPECT_EQ(MatchPhase_GetState(), MATCHSTATE_STOPPAGE);
    // Request 3 makes the restart pending, the one state of the three tried here in which the
    // advance takes effect.
    Frame(3);
    MatchPhase_ClearPendingTransition();
    MatchPhase_RequestAdvanceFromRestart();
    MatchPhase_Update();
    EXPECT_EQ(MatchPhase_GetState(), MATCHSTATE_IN_PLAY);
    MatchPhase_ClearPendingTransition();
    MatchPhase_RequestAdvanceFromRestart(); // in play: nothing
    MatchPhase_Update();
    EXPECT_EQ(MatchPhase_GetState(), MATCHSTATE_IN_PLAY);
}

TEST_F(MatchPhaseTest, KickOffSetUpAppliesWithoutARequest)
{
    MatchPhase_InitForKickOff();
    EXPECT_EQ(MatchPhase_GetState(), MATCHSTATE_STOPPAGE);
    // Clearing the pending request does not cancel the kick-off set-up, which still moves the
    // stoppage to a pending restart at the next update.
    MatchPhase_ClearPendingTransition();
    MatchPhase_Update();
    EXPECT_EQ(MatchPhase_GetState(), MATCHSTATE_RESTART_PENDING);
    MatchPhase_Update(); // applied once only
    EXPECT_EQ(MatchPhase_GetState(), MATCHSTATE_RESTART_PENDING);
    MatchPhase_InitForScenario();
    EXPECT_EQ(MatchPhase_GetPrevState(), 5);
    // The scenario set-up raises the entered flag at once, with no update in between.
    EXPECT_TRUE(MatchPhase_JustEnteredStoppage());
    MatchPhase_SetMatchOver();
    EXPECT_TRUE(MatchPhase_IsMatchOver());
    MatchPhase_Reset();
    EXPECT_FALSE(MatchPhase_IsMatchOver());
}
