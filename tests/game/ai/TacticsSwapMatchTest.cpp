// Tactics swapping in a computer-v-computer match through the real game
// frame, with "Allow Swap Tactics" on (its default): team 0 schedules a
// routine on a decision minute, switches it on through its override pad once
// the start time has passed, and off again through the pad at its end time.
#include "game/ai/TacticsSwap.h"
#include "game/common/Tweak.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "tests/support/MatchRun.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

struct Shown {
    int minute, second;
};

Shown Now()
{
    int32_t m = 0, s = 0;
    MatchClock_GetMinutesSeconds(&m, &s);
    return Shown{m, s};
}

TEST(TacticsSwapMatchTest, TeamZeroSwitchesARoutineOnAndOffThroughItsOverridePad)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    int wasPending = 0, wasInForce = 0, wasOverride = 0;
    int scheduledOnDecisionMinute = 0, scheduled = 0;
    int switchedOn = 0, switchedOnByPad = 0, routineOn = 0;
    int switchedOff = 0, switchedOffByPad = 0, offAfterEnd = 0, routineOff = 0;
    const MatchRunResult r = MatchRun_Play(7, 0, 40000, [&](int frame, int after) {
        if (!after) {
            if (frame == 0) {
                EXPECT_EQ(g_tweak.allowSwapTactics, 1);
            }
            return;
        }
        int rec[7];
        if (!TacticsSwap_GetRecord(0, rec)) return;
        const Shown now = Now();
        if (rec[2] && !wasPending && !rec[1]) {
            scheduled++;
            if (now.minute % 5 == 0) scheduledOnDecisionMinute++;
        }
        if (rec[1] && !wasInForce) {
            switchedOn++;
            if (wasOverride) switchedOnByPad++;
            if (MatchEntities_GetActiveRoutine(0) != 0) routineOn++;
        }
        if (!rec[1] && wasInForce) {
            switchedOff++;
            if (wasOverride) switchedOffByPad++;
            if (rec[5] < now.minute || (rec[5] == now.minute && rec[6] < now.second)) offAfterEnd++;
            if (MatchEntities_GetActiveRoutine(0) == 0) routineOff++;
        }
        wasPending = rec[2];
        wasInForce = rec[1];
        wasOverride = TacticsSwap_HasOverride(0);
    });
    ASSERT_TRUE(r.started);
    std::printf("scheduled %d on %d off %d\n", scheduled, switchedOn, switchedOff);
    ASSERT_GT(scheduled, 0) << "no routine was scheduled in the whole match";
    EXPECT_EQ(scheduledOnDecisionMinute, scheduled);
    ASSERT_GT(switchedOn, 0);
    EXPECT_EQ(switchedOnByPad, switchedOn);
    EXPECT_EQ(routineOn, switchedOn);
    ASSERT_GT(switchedOff, 0);
    EXPECT_EQ(switchedOffByPad, switchedOff);
    EXPECT_EQ(routineOff, switchedOff);
    // Off at its end time (routine 7 may also end early when it loses its
    // second forward; the default routines never hold it).
    EXPECT_EQ(offAfterEnd, switchedOff);
}

} // namespace
