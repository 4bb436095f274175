// Rumble in a match through the real game frame, controller port 0 on side 0
// with a scripted pad: a challenge put in the referee's report on the human's
// man rumbles port 0 with the table's kind (read back from the controllers),
// another one inside 2.5 s does not, one after the gap does; a goal of side 0
// gives port 0 the long rumble, one of side 1 does not.
#include "game/actions/Rumble.h"
#include "game/control/ActiveMan.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/MatchStats.h"
#include "game/match/SetPieceState.h"
#include "game/rules/ChallengeReport.h"
#include "game/ui/menu/PadMap.h"
#include "tests/support/MatchRun.h"
#include "tests/support/ScriptedPads.h"

#include <gtest/gtest.h>

namespace {

TEST(RumbleMatchTest, ChallengesAndGoalsRumbleTheHumansPort)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    // Each step is put in before a frame and read back after a frame (a
    // challenge rumbles after that frame's tick; a goal event is read by the
    // rumble step of the frame after the one that booked it).
    enum Step { WAIT, FIRST, INSIDE_GAP, AFTER_GAP, GOAL_SIDE_1, GOAL_SIDE_0, DONE };
    int step = WAIT, man = -1, putAt = -1, readAt = -1;
    uint64_t firstMs = 0;
    int firstKind = -1, insideKind = -1, afterKind = -1, goal1Kind = -1, goal0Kind = -1;
    const MatchRunResult r = MatchRun_Play(99, 0, 3000, [&](int frame, int after) {
        if (frame == 0 && !after) {
            ScriptedPads_Install();
            ScriptedPads_Connect(0, 1);
        }
        if (step == WAIT) {
            // The side's own kick-off is taken by its pad.
            if (!after) {
                ScriptedPads_ClearActions();
                ScriptedPads_PassAtRestarts(0);
            }
            if (after && frame > 100 && MatchPhase_GetState() == MATCHSTATE_IN_PLAY &&
                ActiveMan_GetManOrNone(0, 0) >= 0) {
                step = FIRST;
                putAt = readAt = frame + 1;
            }
            return;
        }
        if (step == DONE) return;
        if (!after) {
            if (frame != putAt) return;
            man = ActiveMan_GetManOrNone(0, 0);
            Footballer *computer = MatchEntities_GetMan(1, 4);
            if (step == FIRST) // kind 4, fouled: severity 3; the human is the other man
                ChallengeReport_SetChallenge(computer, MatchEntities_GetMan(0, man), 4, 1, 1);
            else if (step == INSIDE_GAP || step == AFTER_GAP) // kind 1, no contact: severity 1
                ChallengeReport_SetChallenge(computer, MatchEntities_GetMan(0, man), 1, 0, 0);
            else if (step == GOAL_SIDE_1)
                MatchStats_AddEvent(MatchEvent{1, 9, MATCHEVENT_GOAL});
            else if (step == GOAL_SIDE_0)
                MatchStats_AddEvent(MatchEvent{0, 9, MATCHEVENT_GOAL});
            return;
        }
        if (frame != readAt) return;
        // The slot's man switched in the tick: the challenge found no human.
        if (step <= AFTER_GAP && ActiveMan_GetManOrNone(0, 0) != man) {
            putAt = readAt = frame + 1;
            return;
        }
        const int kind = PadMap_GetRumbleKind(0);
        const uint64_t sinceFirst = PadMap_GetTimeMs() - firstMs;
        switch (step) {
        case FIRST:
            firstKind = kind;
            firstMs = PadMap_GetTimeMs();
            step = INSIDE_GAP;
            putAt = readAt = frame + 50; // 1 s on
            break;
        case INSIDE_GAP:
            EXPECT_LT(sinceFirst, RUMBLE_CHALLENGE_GAP_MS);
            insideKind = kind;
            step = AFTER_GAP;
            putAt = readAt = frame + 100; // 3 s after the first
            break;
        case AFTER_GAP:
            EXPECT_GT(sinceFirst, RUMBLE_CHALLENGE_GAP_MS);
            afterKind = kind;
            step = GOAL_SIDE_1;
            putAt = frame + 10; // the 60 ms rumble is over by then
            readAt = putAt + 1;
            break;
        case GOAL_SIDE_1:
            goal1Kind = kind;
            step = GOAL_SIDE_0;
            putAt = frame + 1;
            readAt = putAt + 1;
            break;
        case GOAL_SIDE_0:
            goal0Kind = kind;
            step = DONE;
            break;
        default: break;
        }
    }, 1);
    ScriptedPads_Remove();
    ASSERT_TRUE(r.started);
    ASSERT_EQ(step, DONE) << "the match never let every step run";
    EXPECT_EQ(firstKind, RUMBLE_SHORT_STRONG); // severity 3, the other man
    EXPECT_NE(insideKind, RUMBLE_SHORT_WEAK);  // dropped: severity 1 would give 2
    EXPECT_EQ(afterKind, RUMBLE_SHORT_WEAK);
    EXPECT_EQ(goal1Kind, 0);
    EXPECT_EQ(goal0Kind, RUMBLE_LONG);
}

} // namespace
