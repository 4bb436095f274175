#include "Core/system/CRand.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/rules/Restart.h"

#include <gtest/gtest.h>
#include <set>

// A match with a short clock, run as the handler runs it: the referee's
// decision in the rules step, the clock after it, the phase at frame end.
TEST(LeastReferee, PlaysBothHalvesWithStoppageTimeToFullTime)
{
    CRand_Seed(3);
    MatchEntities_Reset();
    MatchClock_InitQuiet();
    MatchClock_Setup(2000, 5400000, 0); // two clock seconds stand for 90 minutes
    MatchPhase_Reset();
    MatchPhase_RequestTransition(1);
    MatchPhase_Update();

    std::set<int> states;
    bool secondHalf = false, swapped = false;
    int frames = 0;
    for (; frames < 2000 && !MatchPhase_IsMatchOver(); frames++) {
        MatchPhase_ClearPendingTransition();
        Restart_Decide();
        MatchClock_Tick();
        MatchPhase_Update();
        states.insert(MatchPhase_GetState());
        if (MatchPhase_GetPeriod() == 2 && !secondHalf) {
            secondHalf = true;
            swapped = MatchEntities_GetAttackSign(0) == -1;
            EXPECT_GE(MatchClock_GetSeconds(), 2700);
        }
    }
    ASSERT_TRUE(MatchPhase_IsMatchOver()) << "after " << frames << " frames";
    EXPECT_TRUE(secondHalf);
    EXPECT_TRUE(swapped);
    EXPECT_EQ(states, (std::set<int>{MATCHSTATE_STOPPAGE, MATCHSTATE_RESTART_PENDING, MATCHSTATE_IN_PLAY}));
    // Full time comes after the second half's length and its stoppage time.
    EXPECT_GE(MatchClock_GetElapsedMs(), 2000 + MatchClock_GetStoppageMs());
    EXPECT_GT(MatchClock_GetSeconds(), 5400);
    EXPECT_TRUE(MatchClock_IsSecondHalfOver());
    // Nothing more happens once the match is over.
    int32_t elapsed = MatchClock_GetElapsedMs();
    MatchPhase_ClearPendingTransition();
    Restart_Decide();
    MatchClock_Tick();
    MatchPhase_Update();
    EXPECT_EQ(MatchClock_GetElapsedMs(), elapsed);
}
