#include "game/match/TeamStats.h"

#include "game/control/ActiveMan.h"
#include "game/data/Competition.h"
#include "tests/support/TestRecord.h"
#include "game/data/CustomSquad.h"
#include "tests/support/TestCreatedPlayer.h"
#include "game/data/MatchInfo.h"
#include "game/data/MatchPlayer.h"
#include "game/data/TeamSheet.h"
#include "game/match/Ball.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/MatchStats.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/rules/Shootout.h"
#include "tests/game/match/StatsMatch.h"

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

namespace {

class MatchResultTest : public testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void Fresh()
    {
        StatsMatch_Start();
        Shootout_Reset();
        Condition_Reset();
        // The match plays the tournament's one stored fixture.
        MatchInfo_Create();
        TestRecord_Start();
        ASSERT_EQ(Competition_InitRounds(1), 1);
        uint8_t *round = Competition_GetRound(0);
        round[ROUND_BYTE_KIND] = ROUND_SINGLE_MATCH;
        round[ROUND_BYTE_STAGE] = STAGE_GROUP;
        round[ROUND_BYTE_LEG] = LEG_SINGLE;
        GiveSlots();
        ASSERT_EQ(Competition_AddFixture(round, 7, 9), 1);
        std::memset(Stored(), 0, MATCHINFO_FIXTURE_BYTES);
        MatchInfo_SetFixture(0, Stored());
        Competition_SetKind(0);
        // The created player's counters live in his record.
        TestCreatedPlayer_Start();
        CustomSquad_ResetCareer();
    }
    void TearDown() override
    {
        TestCreatedPlayer_Stop();
        MatchInfo_SetFixture(-1, nullptr);
        MatchInfo_Free();
        TestRecord_Stop();
        ActiveMan_Init();
        Shootout_Reset();
    }

    // The tournament's one fixture, which the match plays.
    static uint8_t *Stored() { return Competition_GetRoundFixture(Competition_GetRound(0), 0); }
    // Two teams whose statistics slots hold the default sheets' players,
    // fitness 1 marking a slot the match has not written.
    static void GiveSlots()
    {
        ASSERT_EQ(Competition_AddTeam(7), 1);
        ASSERT_EQ(Competition_AddTeam(9), 1);
        uint8_t *r = Competition_GetRecord();
        for (int t = 0; t < 2; t++)
            for (int p = 0; p < 16; p++) {
                uint8_t *slot = r + TOURNAMENT_PLAYER_STATS + 192 * t + TOURNAMENT_PLAYER_STATS_BYTES * p;
                const int id = t * 100 + p;
                slot[0] = (uint8_t)id;
                slot[1] = (uint8_t)(id >> 8);
                slot[9] = 1;
            }
    }
    static Footballer *Man(int team, int slot) { return MatchEntities_GetMan(team, slot); }
    static void Goal(int team, int slot)
    {
        Possession_RecordLastToucher(Man(team, slot));
        Possession_RecordLastContact(Man(team, slot));
        TeamStats_AddGoal(team, 0, 1, 0);
    }
    static void Goals(int team, int n)
    {
        for (int i = 0; i < n; i++) Goal(team, 9);
    }
    static void Hold(int team, int slot, int ticks)
    {
        ASSERT_EQ(Possession_RequestControl(Man(team, slot), 1, 0, 1), 1);
        Possession_GainControl();
        for (int i = 0; i < ticks; i++) TeamStats_Update();
    }
    static void BallTicks(float x, int ticks)
    {
        Possession_ClearHolder();
        MatchEntities_GetBall()->position = Vector4{x, 0.11f, 0.0f, 1.0f};
        for (int i = 0; i < ticks; i++) TeamStats_Update();
    }
    static uint32_t Word(int offset)
    {
        const uint8_t *f = MatchInfo_GetFixture();
        return (uint32_t)f[offset] | (uint32_t)f[offset + 1] << 8 | (uint32_t)f[offset + 2] << 16 |
               (uint32_t)f[offset + 3] << 24;
    }
    static uint32_t CommittedWord(int offset)
    {
        const uint8_t *f = Stored();
        return (uint32_t)f[offset] | (uint32_t)f[offset + 1] << 8 | (uint32_t)f[offset + 2] << 16 |
               (uint32_t)f[offset + 3] << 24;
    }
    // A shoot-out with these goals, team 1 kicking first.
    static void Shootout(int goals0, int goals1)
    {
        for (int k = 0; k < std::max(goals0, goals1); k++) {
            Shootout_SetUpKick(1, 1);
            Shootout_RecordKick(k < goals1);
            Shootout_SetUpKick(0, 1);
            Shootout_RecordKick(k < goals0);
        }
    }
    // What the competition keeps of the players of both squads.
    struct Totals {
        int appearances, goals, cards, fitnessSet, injured;
    };
    static Totals CompetitionTotals()
    {
        Totals n{};
        for (int t = 0; t < 2; t++)
            for (int i = 0; i < 16; i++) {
                const int32_t id = MatchPlayer_GetPlayerId(t, i);
                n.appearances += Competition_GetAppearances(id);
                n.goals += Competition_GetGoals(id);
                n.cards += Competition_GetPlayerCards(id);
                n.fitnessSet += Competition_GetPlayerFitness(id) != 1;
                n.injured += Competition_IsPlayerInjured(id);
            }
        return n;
    }
};

TEST_F(MatchResultTest, WinnerOverOneOrTwoLegsAndTheShootout)
{
    struct Case {
        int twoLeg, g0, g1, prev0, prev1, so0, so1;
        int decided, winner, margin;
    } cases[] = {
        {0, 2, 1, 0, 0, 0, 0, 1, 0, 1},
        {0, 1, 4, 0, 0, 0, 0, 1, 1, 3},
        {0, 1, 1, 0, 0, 4, 3, 1, 0, 0},
        {0, 1, 1, 0, 0, 2, 2, 0, -1, 0},
        {0, 0, 0, 5, 0, 0, 0, 0, -1, 0}, // a single match ignores the first leg
        {1, 2, 1, 0, 0, 0, 0, 1, 0, 1},
        {1, 0, 1, 3, 0, 0, 0, 1, 0, 2}, // aggregate 3-1
        {1, 1, 2, 1, 0, 0, 0, 1, 1, 1}, // 2-2, team 1's goals here beat team 0's first-leg goals
        {1, 2, 1, 2, 3, 0, 0, 1, 0, 1}, // 4-4, team 1 fell short of them
        {1, 1, 1, 1, 1, 3, 5, 1, 1, 0}, // away goals level: the shoot-out
        {1, 1, 1, 1, 1, 0, 0, 0, -1, 0},
    };
    for (const Case &c : cases) {
        Fresh();
        TeamStats_SetTwoLegTie(c.twoLeg);
        Goals(0, c.g0);
        Goals(1, c.g1);
        TeamStats_SetPreviousLegGoals(0, c.prev0);
        TeamStats_SetPreviousLegGoals(1, c.prev1);
        Shootout(c.so0, c.so1);
        ASSERT_EQ(Shootout_GetGoals(0), c.so0);
        ASSERT_EQ(Shootout_GetGoals(1), c.so1);
        int winner = 9, margin = 9;
        EXPECT_EQ(TeamStats_GetWinner(&winner, &margin), c.decided) << c.g0 << "-" << c.g1;
        EXPECT_EQ(winner, c.winner) << c.g0 << "-" << c.g1 << " prev " << c.prev0 << "-" << c.prev1;
        EXPECT_EQ(margin, c.margin) << c.g0 << "-" << c.g1;
        EXPECT_EQ(TeamStats_GetWinner(), c.winner);
    }
}

TEST_F(MatchResultTest, CountWinAddsAMatchWonToEachOfTheWinnersControllers)
{
    Goals(1, 1);
    TeamStats_CountWin();
    for (int c = 0; c < 4; c++) {
        EXPECT_EQ(TeamStats_GetControllerRecord(1, c)[TSC_MATCHES_WON], 1);
        EXPECT_EQ(TeamStats_GetControllerRecord(0, c)[TSC_MATCHES_WON], 0);
    }
    Fresh();
    TeamStats_CountWin(); // a draw: nobody
    EXPECT_EQ(TeamStats_GetControllerRecord(0, 0)[TSC_MATCHES_WON], 0);
}

// Shares are rounded, the closing member takes the rest so the group adds up
// to 100: 33.4, 33.3 and 33.3 give 33, 33 and 34.
TEST_F(MatchResultTest, PercentagesAddUpTo100)
{
    Hold(0, 4, 1);
    Hold(1, 6, 2);
    BallTicks(-30.0f, 334 - 3); // defending third (team 0's view); the holds were in the middle
    BallTicks(0.0f, 333 + 3 - 3);
    BallTicks(30.0f, 333);
    ASSERT_EQ(TeamStats_GetTerritoryFrames(0), 331);
    BallTicks(-30.0f, 3);
    TeamStats_ComputePercentages();
    EXPECT_EQ(TeamStats_GetPossessionPercent(0), 33);
    EXPECT_EQ(TeamStats_GetPossessionPercent(1), 67);
    EXPECT_EQ(TeamStats_GetTerritoryPercent(0), 33);
    EXPECT_EQ(TeamStats_GetTerritoryPercent(1), 33);
    EXPECT_EQ(TeamStats_GetTerritoryPercent(2), 34);
    const uint8_t *f = MatchInfo_GetFixture();
    EXPECT_EQ(f[7], 33);
    EXPECT_EQ(f[12], 33); // defending
    EXPECT_EQ(f[11], 33); // middle
    EXPECT_EQ(f[10], 34); // attacking
}

TEST_F(MatchResultTest, GroupsWithNothingCountedAreAllZero)
{
    TeamStats_ComputePercentages();
    for (int t = 0; t < 2; t++) {
        EXPECT_EQ(TeamStats_GetPossessionPercent(t), 0);
        for (int c = 0; c < 4; c++) EXPECT_EQ(TeamStats_GetControllerRecord(t, c)[TSC_POSSESSION_PERCENT], 0);
    }
    for (int i = 0; i < 3; i++) EXPECT_EQ(TeamStats_GetTerritoryPercent(i), 0);
    const uint8_t *f = MatchInfo_GetFixture();
    for (int i = 4; i <= 12; i++) EXPECT_EQ(f[i], 0) << i;
}

// The controller blocks form one group with no closing member; with a single
// controller slot in the match it takes everything.
TEST_F(MatchResultTest, ControllerSharesAndTheSingleControllerMatch)
{
    ActiveMan_Assign(0, 0, 4);
    ActiveMan_Assign(1, 2, 6);
    Hold(0, 4, 1);
    Hold(1, 6, 2);
    Hold(0, 5, 1); // nobody's controller
    TeamStats_ComputePercentages();
    EXPECT_EQ(TeamStats_GetControllerRecord(0, 0)[TSC_POSSESSION_PERCENT], 25);
    EXPECT_EQ(TeamStats_GetControllerRecord(1, 2)[TSC_POSSESSION_PERCENT], 50);
    EXPECT_EQ(TeamStats_GetControllerRecord(0, 1)[TSC_POSSESSION_PERCENT], 0);

    ActiveMan_SetSlots(0, 1, 1); // one slot in team 0, none in team 1
    ActiveMan_SetSlots(1, 0, 0);
    TeamStats_ComputePercentages();
    EXPECT_EQ(TeamStats_GetControllerRecord(0, 0)[TSC_POSSESSION_PERCENT], 100);
    EXPECT_EQ(TeamStats_GetControllerRecord(0, 1)[TSC_POSSESSION_PERCENT], 0);
    EXPECT_EQ(TeamStats_GetControllerRecord(1, 2)[TSC_POSSESSION_PERCENT], 0);
}

// Each count lands in its bit range; bits above it are cut off.
TEST_F(MatchResultTest, PackedStatisticWords)
{
    ActiveMan_Assign(0, 0, 9);
    Vector4 p = {30.0f, 0.0f, 0.0f, 1.0f};
    Footballer_SetPosition(Man(0, 9), &p);
    for (int i = 0; i < 7; i++) {
        TeamStats_RecordKick(Man(0, 9), 13);
        if (i < 5) Goal(0, 9);
    }
    for (int i = 0; i < 2049; i++) TeamStats_AddInfringement(ManRef{0, 2}, ManRef{1, 2}, 0);
    for (int i = 0; i < 65; i++) TeamStats_AddInfringement(ManRef{0, 2}, ManRef{1, 2}, 1);
    for (int i = 0; i < 1025; i++) TeamStats_AddCaution(0, 3);
    for (int i = 0; i < 3; i++) TeamStats_AddRedCard(0, 3);
    for (int i = 0; i < 4; i++) TeamStats_AddRestart(0, RESTART_CORNER);
    ASSERT_EQ(TeamStats_GetShotsOnTarget(0), 5);
    ASSERT_EQ(TeamStats_GetShotsAttempted(0), 7);
    uint32_t a = 0, b = 0;
    TeamStats_PackWords(0, &a, &b);
    EXPECT_EQ(a, 1u | 5u << 11 | 1u << 22);
    EXPECT_EQ(b, 3u | 4u << 8 | 1u << 16 | 7u << 22);
    TeamStats_StoreResult();
    EXPECT_EQ(Word(80), a);
    EXPECT_EQ(Word(84), b);
    EXPECT_EQ(Word(88), 0u);
    EXPECT_EQ(Word(92), 0u);
}

TEST_F(MatchResultTest, StoreResultWritesLineUpsAndEventsInOrder)
{
    TeamStats_AddPenaltyKick(0, 10, 1, 30);
    TeamStats_AddPenaltyKick(0, 8, 0, 50);
    Goal(0, 9);
    TeamStats_AddGoal(0, 0, 0, 0); // awarded: no scorer
    TeamStats_RecordSubstitution(0, 12, 6);
    TeamStats_AddShootoutKick(0, 7, 1);
    TeamStats_AddRedCard(1, 3);
    Goal(1, 5);
    TeamStats_StoreResult();
    const uint8_t *f = MatchInfo_GetFixture();
    EXPECT_EQ(f[14] | f[15] << 8, 0);        // team 0 squad 0
    EXPECT_EQ(f[14 + 2 * 15], 15);           // team 0 squad 15
    EXPECT_EQ(f[14 + 32] | f[15 + 32] << 8, 100); // team 1 squad 0
    // Kinds 9 and 10 (substitutions) are accepted and not stored, and the
    // awarded goal has no scorer in either line-up.
    struct Ev {
        int side, id, minute, kind;
    } want[] = {
        {0, 10, 30, 1}, {0, 8, 50, 4}, {0, 7, 0, 3}, {0, 9, 1, 0}, {1, 103, 1, 6}, {1, 105, 1, 0},
    };
    const int n = (int)(sizeof want / sizeof want[0]);
    ASSERT_EQ(f[6], n);
    ASSERT_EQ(Competition_GetEventCount(), n);
    for (int i = 0; i < n; i++) {
        const uint8_t *ev = Competition_GetFixtureEvent(f, i);
        ASSERT_NE(ev, nullptr) << i;
        const int e = ev[0] | ev[1] << 8;
        EXPECT_EQ((e >> 7) & 1, want[i].side) << i;
        EXPECT_EQ(Competition_GetEventPlayerId(f, ev), want[i].id) << i;
        EXPECT_EQ(e & 0x7f, want[i].minute) << i;
        EXPECT_EQ((e >> 8) & 0xf, want[i].kind) << i;
    }
    // Storing again (a replayed result) replaces the events, not adds to them.
    TeamStats_StoreResult();
    EXPECT_EQ(f[6], n);
    EXPECT_EQ(Competition_GetEventCount(), n);
}

// A commit: per team the squad's injuries and cards, the appearances of the
// eleven on the pitch and of the players taken off, every fitness, then the
// goals; the fixture goes back last.
TEST_F(MatchResultTest, CommitOrderAndValues)
{
    Condition_SetInjury(0, 3, 2);
    Condition_SendOff(0, 5);
    TeamStats_RecordSubstitution(0, 12, 6);
    TeamStats_AddPenaltyKick(0, 10, 1, 30);
    Possession_RecordLastToucher(Man(0, 10));
    TeamStats_AddGoal(0, 1, 1, 0);
    Goal(0, 9);
    Goal(1, 2);
    ASSERT_EQ(Stored()[4], 0);
    TeamStats_CommitResult();
    for (int t = 0; t < 2; t++) {
        for (int i = 0; i < 16; i++) {
            SCOPED_TRACE(t * 100 + i);
            const int32_t id = MatchPlayer_GetPlayerId(t, i);
            ASSERT_EQ(id, t * 100 + i);
            // The eleven on the pitch and the man taken off (slot 6) played.
            EXPECT_EQ(Competition_GetAppearances(id), (i < 11) + (id == 6));
            EXPECT_EQ(Competition_GetPlayerFitness(id), MatchPlayer_GetAttribute(t, i, 3));
            // The scored penalty and the open-play goals; the penalty's goal
            // entry adds nothing more.
            EXPECT_EQ(Competition_GetGoals(id), id == 10 || id == 9 || id == 102 ? 1 : 0);
            EXPECT_EQ(Competition_GetPlayerCards(id), id == 5 ? 1 : 0);
            EXPECT_EQ(Competition_GetSuspension(id), id == 5 ? 3 : 0); // a red card
            EXPECT_EQ(Competition_IsPlayerInjured(id), id == 3 ? 1 : 0);
        }
    }
    EXPECT_EQ(Word(84), 1u); // the packed words were written again (a red card)
    // The fixture went back to the tournament last, packed words and all.
    EXPECT_EQ(MatchInfo_GetRememberedFixture(), nullptr); // forgotten once written back
    EXPECT_EQ(std::memcmp(Stored(), MatchInfo_GetFixture(), MATCHINFO_FIXTURE_BYTES), 0);
    EXPECT_EQ(CommittedWord(84), 1u);
}

// Goals count outside league weeks by the stage of the match's round, not
// by its kind: a league week (kind 2, stage 1) keeps them out, a cup final
// (kind 1, stage 6) and a single match (kind 0, stage 0) count them.
TEST_F(MatchResultTest, GoalsOutsideLeagueWeeksFollowTheRoundsStage)
{
    struct Case {
        int kind, stage, outside;
    };
    const Case cases[] = {{ROUND_LEAGUE, STAGE_LEAGUE_WEEK, 0}, {ROUND_CUP, STAGE_FINAL, 1},
                          {ROUND_SINGLE_MATCH, STAGE_GROUP, 1}, {ROUND_CUP, STAGE_FIRST_ROUND, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stage);
        Fresh();
        uint8_t *round = Competition_GetRound(0);
        round[ROUND_BYTE_KIND] = (uint8_t)c.kind;
        round[ROUND_BYTE_STAGE] = (uint8_t)c.stage;
        Competition_SetKind(c.kind == ROUND_LEAGUE ? COMPETITION_LEAGUE : COMPETITION_CUP);
        Goal(0, 9);
        TeamStats_AddPenaltyKick(0, 10, 1, 30);
        TeamStats_CommitResult();
        EXPECT_EQ(Competition_GetGoals(9), 1);
        EXPECT_EQ(Competition_GetGoals(10), 1);
        EXPECT_EQ(Competition_GetGoalsOutsideLeague(9), c.outside);
        EXPECT_EQ(Competition_GetGoalsOutsideLeague(10), c.outside);
    }
}

// A settled result (a conceded match) gets the players' cards, appearances
// and fitness, but no goals and no packed words.
TEST_F(MatchResultTest, SettledFixtureGetsNoGoalsOrPackedWords)
{
    MatchInfo_GetFixture()[3] = 0x40; // bit 30
    Condition_SendOff(1, 4);
    TeamStats_AddInfringement(ManRef{0, 2}, ManRef{1, 2}, 0);
    Goal(0, 9);
    TeamStats_CommitResult();
    const Totals n = CompetitionTotals();
    EXPECT_EQ(n.goals, 0);
    EXPECT_EQ(n.cards, 1);
    EXPECT_EQ(Competition_GetPlayerCards(104), 1);
    EXPECT_EQ(n.appearances, 22);
    EXPECT_EQ(n.fitnessSet, 32);
    EXPECT_EQ(Word(80), 0u);
    EXPECT_EQ(Stored()[3], 0x40); // written back
}

TEST_F(MatchResultTest, CompetitionKindOneStoresNothing)
{
    Competition_SetKind(1);
    Goal(0, 9);
    Condition_SendOff(0, 4);
    Hold(0, 4, 3);
    TeamStats_ComputePercentages();
    TeamStats_CommitResult();
    const uint8_t *f = MatchInfo_GetFixture();
    for (int i = 0; i < MATCHINFO_FIXTURE_BYTES; i++) EXPECT_EQ(f[i], 0) << i;
    EXPECT_EQ(Competition_GetEventCount(), 0);
    const Totals n = CompetitionTotals();
    EXPECT_EQ(n.appearances + n.goals + n.cards + n.fitnessSet + n.injured, 0);
}

// Key 5 counts whole hat-tricks: 7 goals add 2.
TEST_F(MatchResultTest, CareerStatsOfTheCreatedPlayer)
{
    for (int i = 0; i < 7; i++) Goal(0, 4);
    Hold(0, 4, 3);
    TeamStats_StoreCareerStats(0, 4);
    EXPECT_EQ(CustomSquad_GetCareerStat(0), 1);
    EXPECT_EQ(CustomSquad_GetCareerStat(1), 1); // all the possession frames were his
    EXPECT_EQ(CustomSquad_GetCareerStat(4), 7);
    EXPECT_EQ(CustomSquad_GetCareerStat(5), 2);
    EXPECT_EQ(CustomSquad_GetCareerStat(6), 7); // shots on target
    EXPECT_EQ(CustomSquad_GetCareerStat(7), 7); // shots
    TeamStats_StoreCareerStats(0, 16);          // no such squad position
    TeamStats_StoreCareerStats(2, 0);
    EXPECT_EQ(CustomSquad_GetCareerStat(0), 1);
}

} // namespace
