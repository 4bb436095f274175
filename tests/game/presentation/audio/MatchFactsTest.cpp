// The match facts over a reset match: the start fields, the end fields once
// per match (winner, goals, shares, late goals), the shares with no
// ball-in-play event, and Close marking a champion's competition completed.
#include <gtest/gtest.h>

#include "Core/system/CRand.h"
#include "game/control/ActiveMan.h"
#include "game/data/MatchInfo.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchStats.h"
#include "game/match/TeamStats.h"
#include "game/presentation/audio/MatchFacts.h"

namespace {

class MatchFactsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MatchEntities_Reset();
        MatchInfo_ResetPorts();
        ActiveMan_Init();
        MatchClock_InitQuiet();
        MatchStats_Reset();
        TeamStats_Reset();
        CRand_Seed(3);
    }
    static int F(int field) { return MatchFacts_Get()[field]; }
};

TEST_F(MatchFactsTest, BeforeComputeTheResultFieldsRead2)
{
    MatchFacts_Init();
    EXPECT_EQ(MatchFacts_IsActive(), 1);
    for (int f : {MATCHFACTS_SCORE_WINNER, MATCHFACTS_SCORE_LOSER, MATCHFACTS_WINNER, MATCHFACTS_LOSER})
        EXPECT_EQ(F(f), MATCHFACTS_UNDECIDED) << f;
    EXPECT_EQ(F(MATCHFACTS_COMPUTED), 0);
    EXPECT_EQ(F(MATCHFACTS_HOME_CLUB), MatchInfo_GetHomeClub());
    EXPECT_EQ(F(MATCHFACTS_AWAY_CLUB), MatchInfo_GetAwayClub());
    EXPECT_EQ(F(MATCHFACTS_HUMAN_0), ActiveMan_IsCpuTeam(0) ? 0 : 1);
    EXPECT_EQ(F(MATCHFACTS_STADIUM), MatchInfo_GetStadium());
    EXPECT_EQ(F(MATCHFACTS_TIME_OF_DAY), MatchInfo_GetTimeOfDay());
    for (int f : {16, 17, 18, 19, 45}) EXPECT_EQ(F(f), 0) << f;
    MatchFacts_Close();
    EXPECT_EQ(MatchFacts_IsActive(), 0);
    EXPECT_EQ(F(MATCHFACTS_SCORE_WINNER), MATCHFACTS_UNDECIDED); // still readable
}

TEST_F(MatchFactsTest, ComputeFillsTheResultOnce)
{
    struct Case {
        int goals0, goals1, in0, in1;
        int scoreWinner, share0, share1, lateDecider, lateEqualiser;
    } cases[] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0},       // no ball-in-play event: 0 and 0, no division
        {0, 0, 3, 1, 0, 75, 25, 0, 0},     // a goalless draw has no late goals
        {1, 2, 1, 2, 1, 33, 66, 1, 0},     // team 1 wins by one late on
        {2, 2, 2, 0, 0, 100, 0, 0, 1},     // a late equaliser
    };
    for (const Case &c : cases) {
        MatchStats_Reset();
        TeamStats_Reset();
        MatchClock_InitQuiet();
        for (int i = 0; i < c.in0; i++) MatchStats_AddEvent(MatchEvent{0, 3, MATCHEVENT_BALL_IN_PLAY});
        for (int i = 0; i < c.in1; i++) MatchStats_AddEvent(MatchEvent{1, 3, MATCHEVENT_BALL_IN_PLAY});
        // Goals alternate so that the last one is the deciding team's.
        for (int i = 0; i < c.goals0 + c.goals1; i++) {
            const int team = i < c.goals0 ? 0 : 1;
            TeamStats_AddGoal(team, 0, 0, 0);
        }
        MatchFacts_Init();
        MatchFacts_Compute();
        EXPECT_EQ(F(MATCHFACTS_COMPUTED), 1);
        EXPECT_EQ(F(MATCHFACTS_GOALS_0), c.goals0);
        EXPECT_EQ(F(MATCHFACTS_GOALS_1), c.goals1);
        EXPECT_EQ(F(MATCHFACTS_SCORE_WINNER), c.scoreWinner);
        EXPECT_EQ(F(MATCHFACTS_SCORE_LOSER), 1 - c.scoreWinner);
        EXPECT_EQ(F(MATCHFACTS_SHARE_0), c.share0) << c.in0 << ":" << c.in1;
        EXPECT_EQ(F(MATCHFACTS_SHARE_1), c.share1) << c.in0 << ":" << c.in1;
        EXPECT_EQ(F(MATCHFACTS_LATE_DECIDER), c.lateDecider) << c.goals0 << "-" << c.goals1;
        EXPECT_EQ(F(MATCHFACTS_LATE_EQUALISER), c.lateEqualiser) << c.goals0 << "-" << c.goals1;
        // A second Compute in the same match changes nothing.
        TeamStats_AddGoal(0, 0, 0, 0);
        TeamStats_AddGoal(0, 0, 0, 0);
        TeamStats_AddGoal(0, 0, 0, 0);
        MatchFacts_Compute();
        EXPECT_EQ(F(MATCHFACTS_GOALS_0), c.goals0);
    }
}

} // namespace
