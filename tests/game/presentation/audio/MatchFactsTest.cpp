// The match facts over a reset match: the start fields, the end fields once
// per match (winner, goals, shares, late goals), the shares with no
// ball-in-play event, and Close marking a champion's competition completed.
#include <gtest/gtest.h>

#include "Core/system/CRand.h"
#include "game/control/ActiveMan.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/data/MatchInfo.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchStats.h"
#include "game/match/TeamStats.h"
#include "game/presentation/audio/MatchFacts.h"
#include "tests/support/TestWorld.h"

#include <cstring>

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
        // Goals logged without a scorer carry no minute, so they are never
        // late (the match test checks late goals scored in play).
        {1, 2, 1, 2, 1, 33, 66, 0, 0},     // team 1 wins by one
        {2, 2, 2, 0, 0, 100, 0, 0, 0},     // a draw with goals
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

// A league of four clubs played to its end: the facts name a human team's
// club champion only when it tops the table, and Close then marks the
// competition completed; a computer team's title, or a club not on top,
// leaves it open.
class MatchFactsChampionTest : public MatchFactsTest {
protected:
    void SetUp() override
    {
        MatchFactsTest::SetUp();
        world.Start(4);
        Competition_Construct(GameData::GetCompetition());
        CompetitionRules rules;
        Competition_InitRules(&rules);
        rules.kind = COMPETITION_LEAGUE;
        rules.teamCount = 4;
        rules.legs = 1;
        rules.groupCount = 1;
        rules.qualifiers = 1;
        std::strcpy(rules.name, "Test League");
        for (int i = 0; i < 4; i++) rules.teams[i] = CompetitionRulesTeam{TestWorld_Club(i), i == 0 ? 1 : 0};
        ASSERT_EQ(Competition_Start(GameData::GetCompetition(), &rules), COMPSTART_OK);
        Competition_SimulateRemaining();
        while (!Competition_IsFinished() && Competition_AdvanceRound(GameData::GetCompetition())) Competition_SimulateRemaining();
        ASSERT_EQ(Competition_IsFinished(), 1);
        leader = Competition_GetLeader();
        ASSERT_NE(leader, -1);
        for (int i = 0; i < 4; i++)
            if (TestWorld_Club(i) != leader) other = TestWorld_Club(i);
        MatchInfo_Create();
    }
    void TearDown() override
    {
        MatchInfo_Free();
        world.Stop();
    }
    TestClubWorld world;
    int32_t leader = -1, other = -1;
};

TEST_F(MatchFactsChampionTest, CloseMarksTheCompetitionCompletedForAHumanChampion)
{
    struct Case {
        int homeIsLeader, human0, human1, kind;
        int champion0, champion1;
    } cases[] = {
        {1, 1, 0, COMPETITION_LEAGUE, 1, 0},
        {0, 0, 1, COMPETITION_LEAGUE, 0, 1}, // the away side's club on top, played by a human
        {0, 1, 0, COMPETITION_LEAGUE, 0, 0}, // the human's club is not on top
        {1, 0, 1, COMPETITION_LEAGUE, 0, 0}, // the champion is the computer's team
        {1, 1, 0, COMPETITION_CUP, 0, 0},    // no title at this competition's end
    };
    for (const Case &c : cases) {
        ASSERT_EQ(Competition_SetKind(c.kind), 1);
        Competition_SetCompleted(0);
        ASSERT_EQ(MatchInfo_SetHomeClub(c.homeIsLeader ? leader : other), 1);
        ASSERT_EQ(MatchInfo_SetAwayClub(c.homeIsLeader ? other : leader), 1);
        ActiveMan_SetSlots(0, 1, c.human0);
        ActiveMan_SetSlots(1, 1, c.human1);
        MatchFacts_Init();
        MatchFacts_Compute();
        EXPECT_EQ(F(MATCHFACTS_CHAMPION_0), c.champion0) << c.homeIsLeader << c.human0 << c.human1 << c.kind;
        EXPECT_EQ(F(MATCHFACTS_CHAMPION_1), c.champion1) << c.homeIsLeader << c.human0 << c.human1 << c.kind;
        EXPECT_EQ(Competition_IsCompleted(), 0);
        MatchFacts_Close();
        EXPECT_EQ(Competition_IsCompleted(), c.champion0 || c.champion1 ? 1 : 0)
            << c.homeIsLeader << c.human0 << c.human1 << c.kind;
    }
    // A completed competition stays so.
    Competition_SetKind(COMPETITION_LEAGUE);
    Competition_SetCompleted(1);
    MatchInfo_SetHomeClub(other);
    MatchFacts_Init();
    MatchFacts_Compute();
    MatchFacts_Close();
    EXPECT_EQ(Competition_IsCompleted(), 1);
    ActiveMan_Init();
}

} // namespace
