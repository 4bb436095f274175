#include "game/match/TeamStats.h"

#include "game/data/Competition.h"
#include "game/data/CustomSquad.h"
#include "game/data/MatchInfo.h"
#include "game/match/Ball.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/MatchStats.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/shell/ServiceLog.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class MatchResultTest : public testing::Test {
protected:
    void SetUp() override
    {
        was = ServiceLog_SetEnabled(1);
        Fresh();
    }
    void Fresh()
    {
        ServiceLog_Clear();
        MatchEntities_Reset();
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) Footballer_Reset(Man(t, s), ManRef{t, s}, 0.0f, 0.0f, (float)s);
        Vector4 centre = {0, 0.11f, 0, 1};
        Ball_Reset(MatchEntities_GetBall(), &centre);
        MatchPhase_Reset();
        MatchPhase_SetState(MATCHSTATE_IN_PLAY);
        MatchClock_InitQuiet();
        SetPieceState_SetRestartType(0);
        Possession_Init();
        MatchStats_Reset();
        Condition_Reset();
        TeamStats_Reset();
        MatchInfo_SetFixture(0, nullptr);
        Competition_SetKind(0);
        CustomSquad_ResetCareer();
        ServiceLog_Clear();
    }
    void TearDown() override
    {
        Competition_SetKind(8);
        ServiceLog_Clear();
        ServiceLog_SetEnabled(was);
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
    // The names and arguments of the world-database and fixture calls, in order.
    static std::vector<std::string> Commits()
    {
        std::vector<std::string> out;
        for (int i = 0; i < ServiceLog_GetCount(); i++) {
            std::string name = ServiceLog_GetName(i);
            if (name.rfind("Competition_", 0) == 0 || name == "MatchInfo_CommitFixture")
                out.push_back(name + " " + std::to_string(ServiceLog_GetArgument(i)));
        }
        return out;
    }
    int was = 0;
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
        ServiceLog_SetAnswer("Shootout_GetGoals", 0, c.so0);
        ServiceLog_SetAnswer("Shootout_GetGoals", 1, c.so1);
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
    ServiceLog_SetAnswer("ActiveMan_GetSlotOfMan", 0 * 16 + 4, 0);
    ServiceLog_SetAnswer("ActiveMan_GetSlotOfMan", 1 * 16 + 6, 2);
    Hold(0, 4, 1);
    Hold(1, 6, 2);
    Hold(0, 5, 1); // nobody's controller
    TeamStats_ComputePercentages();
    EXPECT_EQ(TeamStats_GetControllerRecord(0, 0)[TSC_POSSESSION_PERCENT], 25);
    EXPECT_EQ(TeamStats_GetControllerRecord(1, 2)[TSC_POSSESSION_PERCENT], 50);
    EXPECT_EQ(TeamStats_GetControllerRecord(0, 1)[TSC_POSSESSION_PERCENT], 0);

    ServiceLog_SetAnswer("ActiveMan_GetSlotCount", 0, 1);
    TeamStats_ComputePercentages();
    EXPECT_EQ(TeamStats_GetControllerRecord(0, 0)[TSC_POSSESSION_PERCENT], 100);
    EXPECT_EQ(TeamStats_GetControllerRecord(0, 1)[TSC_POSSESSION_PERCENT], 0);
    EXPECT_EQ(TeamStats_GetControllerRecord(1, 2)[TSC_POSSESSION_PERCENT], 0);
}

// Each count lands in its bit range; bits above it are cut off.
TEST_F(MatchResultTest, PackedStatisticWords)
{
    ServiceLog_SetAnswer("ActiveMan_GetSlotOfMan", 9, 0);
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
    struct Ev {
        int side, id, minute, kind;
    } want[] = {
        {0, 10, 30, 1}, {0, 8, 50, 4}, {0, 7, 0, 3}, {0, 6, 0, 9}, {0, 12, 0, 10},
        {0, 9, 1, 0},   {0, -1, TEAMSTATS_UNSET, 0}, {1, 103, 1, 6}, {1, 105, 1, 0},
    };
    ASSERT_EQ(MatchInfo_GetFixtureEventCount(), (int)(sizeof want / sizeof want[0]));
    for (int i = 0; i < MatchInfo_GetFixtureEventCount(); i++) {
        const MatchInfoEvent *e = MatchInfo_GetFixtureEvent(i);
        EXPECT_EQ(e->side, want[i].side) << i;
        EXPECT_EQ(e->playerId, want[i].id) << i;
        EXPECT_EQ(e->minute, want[i].minute) << i;
        EXPECT_EQ(e->kind, want[i].kind) << i;
    }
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
    ServiceLog_Clear();
    TeamStats_CommitResult();
    std::vector<std::string> want = {"Competition_GiveRandomInjury 3", "Competition_AddPlayerCard 5"};
    for (int i = 0; i < 11; i++) want.push_back("Competition_AddAppearance " + std::to_string(i));
    want.push_back("Competition_AddAppearance 6");
    for (int i = 0; i < 16; i++) want.push_back("Competition_SetPlayerFitness " + std::to_string(i));
    want.push_back("Competition_AddPlayerGoals 10");
    want.push_back("Competition_AddPlayerGoals 9");
    for (int i = 0; i < 11; i++) want.push_back("Competition_AddAppearance " + std::to_string(100 + i));
    for (int i = 0; i < 16; i++) want.push_back("Competition_SetPlayerFitness " + std::to_string(100 + i));
    want.push_back("Competition_AddPlayerGoals 102");
    want.push_back("MatchInfo_CommitFixture 0");
    EXPECT_EQ(Commits(), want);
    EXPECT_EQ(Word(84), 1u); // the packed words were written again (a red card)
}

// A settled result (a conceded match) gets the players' cards, appearances
// and fitness, but no goals and no packed words.
TEST_F(MatchResultTest, SettledFixtureGetsNoGoalsOrPackedWords)
{
    MatchInfo_GetFixture()[3] = 0x40; // bit 30
    Condition_SendOff(1, 4);
    TeamStats_AddInfringement(ManRef{0, 2}, ManRef{1, 2}, 0);
    Goal(0, 9);
    ServiceLog_Clear();
    TeamStats_CommitResult();
    EXPECT_EQ(ServiceLog_CountOf("Competition_AddPlayerGoals"), 0);
    EXPECT_EQ(ServiceLog_CountOf("Competition_AddPlayerCard"), 1);
    EXPECT_EQ(ServiceLog_CountOf("Competition_AddAppearance"), 22);
    EXPECT_EQ(ServiceLog_CountOf("Competition_SetPlayerFitness"), 32);
    EXPECT_EQ(Word(80), 0u);
    EXPECT_EQ(ServiceLog_CountOf("MatchInfo_CommitFixture"), 1);
}

TEST_F(MatchResultTest, CompetitionKindOneStoresNothing)
{
    Competition_SetKind(1);
    Goal(0, 9);
    Condition_SendOff(0, 4);
    Hold(0, 4, 3);
    TeamStats_ComputePercentages();
    ServiceLog_Clear();
    TeamStats_CommitResult();
    const uint8_t *f = MatchInfo_GetFixture();
    for (int i = 0; i < MATCHINFO_FIXTURE_BYTES; i++) EXPECT_EQ(f[i], 0) << i;
    EXPECT_EQ(MatchInfo_GetFixtureEventCount(), 0);
    for (const std::string &c : Commits()) EXPECT_EQ(c.rfind("Competition_", 0), std::string::npos) << c;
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
