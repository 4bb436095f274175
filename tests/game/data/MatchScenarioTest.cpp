/*
 * Starts prepared match situations from a record of words and checks what they do to the clock,
 * the teams, the players and the competition. A test writes the words, starts the scenario and
 * then applies steps, which are bits that can be combined. Each step reaches into other match
 * modules, so the fixture first resets all of them. The competition step is the exception in
 * timing, as starting the scenario already carries it out.
 */
#include "game/data/MatchScenario.h"

#include "game/data/Competition.h"
#include "tests/support/TestRecord.h"
#include "game/data/MatchInfo.h"
#include "game/data/TeamSheet.h"
#include "game/match/Ball.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/MatchStats.h"
#include "game/match/Possession.h"
#include "game/match/Substitution.h"
#include "game/match/TeamStats.h"

#include <gtest/gtest.h>

namespace {

class MatchScenarioTest : public testing::Test {
protected:
    void SetUp() override { Fresh(5400000); }
    // Rebuilds the whole match state for a given clock length. It serves both as set-up and
    // between the cases of one test, where the changes of the previous case must not remain.
    void Fresh(int32_t clockMs)
    {
        MatchInfo_Create(); // the game data's record, which the fixture lives in
        MatchScenario_ResetAll();
        MatchEntities_Reset();
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) Footballer_Reset(MatchEntities_GetMan(t, s), ManRef{t, s}, 0.0f, 0.0f, 0.0f);
        // The men are reset first, so the list of active men starts from a full set on both sides.
        MatchEntities_BuildActiveList();
        Vector4 centre = {0, 0.11f, 0, 1};
        Ball_Reset(MatchEntities_GetBall(), &centre);
        MatchPhase_Reset();
        MatchClock_InitQuiet();
        // The first value is the clock's own length and the second the game time it stands for;
        // 5400000 ms is 90 minutes.
        MatchClock_Setup(clockMs, 5400000, 0);
        Possession_Init();
        MatchStats_Reset();
        Condition_Reset();
        Substitution_Init();
        TeamSheet_ResetDefaults();
        TeamStats_Reset();
        // The tournament record the scenario's competition is set up in.
        TestRecord_Start();
        // Clears the words too, so a test must call Fresh before it writes any.
        record = MatchScenarioRecord{};
    }
    void TearDown() override
    {
        MatchScenario_ResetAll();
        TestRecord_Stop();
    }
    void TeamWord(int team, int index, int32_t value)
    {
        // The teams' words follow each other in blocks of equal size, so team 1 begins one block
        // after team 0.
        record.word[MSW_TEAM0 + MATCHSCENARIO_TEAM_WORDS * team + index] = value;
    }
    MatchScenarioRecord record{};
};

TEST_F(MatchScenarioTest, StartMinuteInEachPeriod)
{
    struct Case {
        int32_t clockMs, minute;
        int period, swapped, rescaled;
        // In clock milliseconds, not game time: minute 60 is 3600000 game ms, and divided by 4.5
        // that is 800000. In extra time the count starts again, so minute 110 gives 20 minutes,
        // 1200000.
        int32_t elapsedMs;
    } cases[] = {
        {5400000, 30, 1, 0, 0, 1800000},
        {5400000, 60, 2, 1, 0, 3600000},
        {1200000, 60, 2, 1, 0, 800000}, // a 20-minute match: 4.5 game ms per clock ms
        {5400000, 100, 3, 0, 1, 600000}, // 10 minutes into 30 of extra time
        {5400000, 110, 4, 1, 1, 1200000},
    };
    for (const Case &c : cases) {
        Fresh(c.clockMs);
        record.word[MSW_START_MINUTE] = c.minute;
        MatchScenario_Start(&record);
        MatchScenario_Apply(MSS_START_MINUTE);
        EXPECT_EQ(MatchPhase_GetPeriod(), c.period) << c.minute;
        // Sides are changed in the second and fourth periods, which turns team 0's direction from
        // 1 to -1.
        EXPECT_EQ(MatchEntities_GetAttackSign(0), c.swapped ? -1 : 1) << c.minute;
        EXPECT_EQ(MatchClock_IsRescaled(), c.rescaled) << c.minute;
        EXPECT_EQ(MatchClock_GetElapsedMs(), c.elapsedMs) << c.minute;
    }
}

TEST_F(MatchScenarioTest, EachStepIsAppliedOnce)
{
    record.word[MSW_START_MINUTE] = 60;
    TeamWord(0, MST_START_GOALS, 2);
    // The state words hold one entry per slot, added to the base index; state 1 is a booking.
    TeamWord(1, MST_SLOT_STATE + 3, 1);
    MatchScenario_Start(&record);
    // If the second pass took effect, the sides would be swapped back, the goals would be 4 and
    // the bookings 2.
    for (int i = 0; i < 2; i++) MatchScenario_Apply(MSS_START_MINUTE | MSS_SCORE | MSS_BOOKED);
    EXPECT_EQ(MatchEntities_GetAttackSign(0), -1); // swapped once, not back
    EXPECT_EQ(TeamStats_GetGoals(0), 2);
    EXPECT_EQ(Condition_GetBookings(1, 3), 1);
    EXPECT_EQ(MatchScenario_IsApplied(MSS_SCORE), 1);
    EXPECT_EQ(MatchScenario_IsApplied(MSS_FORMATIONS), 0);
}

TEST_F(MatchScenarioTest, PlayerStatesAndTeamSettings)
{
    TeamWord(0, MST_SLOT_STATE + 4, 2); // sent off
    TeamWord(1, MST_SLOT_STATE + 7, 3); // injured
    TeamWord(0, MST_SUBS_ALLOWED, 1);
    TeamWord(1, MST_SUBS_ALLOWED, 2);
    TeamWord(0, MST_FORMATION, 5);
    TeamWord(1, MST_FORMATION, 9);
    TeamWord(1, MST_START_GOALS, 1);
    MatchScenario_Start(&record);
    MatchScenario_Apply(MSS_SUBSTITUTES | MSS_SCORE | MSS_SENT_OFF | MSS_BOOKED | MSS_INJURED | MSS_FORMATIONS);
    EXPECT_EQ(Condition_IsSentOff(0, 4), 1);
    EXPECT_EQ(MatchEntities_IsManActive(0, 4), 0);
    // The record's state 3 and the injury value 2 are different scales, so the numbers are not
    // meant to agree.
    EXPECT_EQ(Condition_GetInjury(1, 7), 2);
    EXPECT_EQ(MatchEntities_IsManActive(1, 7), 0);
    // The neighbouring slot is still active, so only the injured man was taken out.
    EXPECT_EQ(MatchEntities_IsManActive(1, 6), 1);
    EXPECT_EQ(Substitution_GetRemaining(0), 1);
    EXPECT_EQ(Substitution_GetRemaining(1), 2);
    EXPECT_EQ(TeamSheet_GetFormation(0), 5);
    EXPECT_EQ(TeamSheet_GetFormation(1), 9);
    // The starting goal is recorded for the goalkeeper.
    EXPECT_EQ(TeamStats_GetGoals(1), 1);
    EXPECT_EQ(TeamStats_GetGoalEntry(0, 1)->slot, 0);
    EXPECT_EQ(TeamStats_GetGoalEntry(0, 1)->ownGoal, 0);
}

TEST_F(MatchScenarioTest, SecondLegFixture)
{
    record.word[MSW_FORM] = 1;
    // 0x102 is 258, but only its low byte counts, which gives 2 goals.
    TeamWord(0, MST_FIRST_LEG_GOALS, 0x102); // low byte only
    TeamWord(1, MST_FIRST_LEG_GOALS, 3);
    TeamWord(0, MST_CLUB, 12);
    TeamWord(1, MST_CLUB, 345);
    MatchScenario_Start(&record);
    EXPECT_EQ(MatchScenario_IsActive(), 1);
    EXPECT_EQ(MatchScenario_WasStarted(), 1);
    // No Apply call has been made: starting a scenario of this form sets up the competition at
    // once.
    EXPECT_EQ(MatchScenario_IsApplied(MSS_COMPETITION), 1);
    EXPECT_EQ(Competition_GetTeamCount(), 2);
    EXPECT_EQ(Competition_GetKind(), 0);
    EXPECT_EQ(MatchInfo_GetRound(), 1);
    const uint8_t *f = MatchInfo_GetFixture();
    // The cast keeps the top byte's shift out of the sign bit of an int.
    uint32_t w = f[0] | f[1] << 8 | f[2] << 16 | (uint32_t)f[3] << 24;
    // The low 15 bits hold club 345 and the bits above hold club 12. Team 1 is at home in the
    // second leg, the reverse of the first.
    EXPECT_EQ(w, 345u | 12u << 15);
    EXPECT_EQ(Competition_CountFixtures(Competition_GetRound(0)), 1);
    EXPECT_EQ(Competition_CountFixtures(Competition_GetRound(1)), 1);
    // The first leg was played at team 0's ground; the second leg finds it.
    const uint8_t *firstLeg = Competition_GetRoundFixture(Competition_GetRound(0), 0);
    ASSERT_NE(firstLeg, nullptr);
    EXPECT_EQ(Competition_GetFixtureHome(firstLeg), 12);
    // Starting at -1 shows whether the call really wrote both scores.
    int home = -1, away = -1;
    ASSERT_EQ(Competition_GetFirstLegScores(Competition_GetRound(1), f, &home, &away), 1);
    EXPECT_EQ(home, 2); // team 0's first-leg goals, then team 1's
    EXPECT_EQ(away, 3);
    MatchScenario_Stop();
    EXPECT_EQ(MatchScenario_IsActive(), 0);
    EXPECT_EQ(MatchScenario_WasStarted(), 0);
}

TEST_F(MatchScenarioTest, OutcomeForTheUsersTeam)
{
    record.word[MSW_USER_TEAM] = 1;
    MatchScenario_Start(&record);
    // Outcomes are seen from the user's team: 0 is a defeat, 1 a draw and 2 a win.
    EXPECT_EQ(MatchScenario_Outcome(), 1); // 0-0
    EXPECT_EQ(MatchScenario_IsWon(), 1);   // a draw will do
    // Resets the scenario but not the test's own record, so the user's team is still 1 for the
    // second start.
    MatchScenario_ResetAll();
    // With result kind 1 a draw no longer counts as won, so 0-0 fails until team 1 scores.
    record.word[MSW_RESULT_KIND] = 1;
    MatchScenario_Start(&record);
    EXPECT_EQ(MatchScenario_IsWon(), 0);
    TeamStats_AddGoal(1, 0, 0, 0);
    EXPECT_EQ(MatchScenario_Outcome(), 2);
    EXPECT_EQ(MatchScenario_IsWon(), 1);
    TeamStats_AddGoal(0, 0, 0, 0);
    TeamStats_AddGoal(0, 0, 0, 0);
    // Two goals for team 0 turn the user's 1-0 lead into a 1-2 defeat.
    EXPECT_EQ(MatchScenario_Outcome(), 0);
}

TEST_F(MatchScenarioTest, StartWithKeepsItsValueAndStopsSeparately)
{
    // This way of starting has its own flag, so WasStarted stays 0 and StopWith is the matching
    // stop.
    MatchScenario_StartWith(&record, 77);
    EXPECT_EQ(MatchScenario_GetValue(), 77);
    EXPECT_EQ(MatchScenario_WasStartedWith(), 1);
    EXPECT_EQ(MatchScenario_WasStarted(), 0);
    MatchScenario_StopWith();
    EXPECT_EQ(MatchScenario_IsActive(), 0);
    EXPECT_EQ(MatchScenario_WasStartedWith(), 0);
    // Both words are asked for after the stop, and team 2 lies outside the two teams; the answer
    // is 0.
    EXPECT_EQ(MatchScenario_GetTeamWord(2, 0), 0);
    EXPECT_EQ(MatchScenario_GetWord(44), 0);
}

} // namespace
