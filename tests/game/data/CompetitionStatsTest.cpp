// The competition statistics of players: fresh slots for a club's squad,
// goals, cards, suspensions, seeded injury draws, fitness, replacements,
// and the human teams' kept team sheets.
#include "game/data/Competition.h"

#include "Core/system/CRand.h"
#include "game/data/ClubNameTable.h"
#include "game/data/TeamSheet.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

int32_t ClubId(int entry) { return ClubNameTable_GetEntry(entry)->clubId; }

// One club whose squad is players 0..15 and one more player (16) outside it.
class CompetitionStatsTest : public testing::Test {
protected:
    void SetUp() override
    {
        TestWorld_MakePlayers(&attrib, &names, 17, {0});
        WorldClubSpec a;
        a.id = (int16_t)ClubId(0);
        for (int i = 0; i < 16; i++) a.players[i] = i;
        attrib.clubs = {a};
        attrib.lists[0][0] = {a.id};
        world.Start(&attrib, &names);
        Competition_Reset();
        ASSERT_EQ(Competition_AddTeam(ClubId(0)), 1);
    }
    void TearDown() override { world.Stop(); }
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    TestWorld world;
};

// The first random draw of the seed, modulo 200: seeds are searched for
// the draws that sit on the weights' boundaries.
uint32_t SeedGiving(int r)
{
    for (uint32_t seed = 1;; seed++) {
        CRand_Seed(seed);
        if (CRand_Next() % 200 == r) return seed;
    }
}

} // namespace

TEST_F(CompetitionStatsTest, TheSquadGetsFreshSlots)
{
    for (int id = 0; id < 16; id++) {
        ASSERT_NE(Competition_FindPlayerStats(id), nullptr) << id;
        EXPECT_EQ(Competition_GetPlayerFitness(id), 100);
        EXPECT_EQ(Competition_GetInjuryKind(id), INJURYKIND_NONE);
        EXPECT_EQ(Competition_GetAppearances(id), 0);
    }
    EXPECT_EQ(Competition_FindPlayerStats(16), nullptr);
    // A player without a slot reads the defaults and changes nothing.
    Competition_AddPlayerGoals(16, 2, STAGE_FINAL);
    EXPECT_EQ(Competition_GetGoals(16), 0);
    EXPECT_EQ(Competition_GetGoalRecordCount(), 0);
    EXPECT_EQ(Competition_GiveRandomInjury(16), INJURYKIND_NONE);
    EXPECT_EQ(Competition_SetPlayerFitness(16, 50), 0);
}

TEST_F(CompetitionStatsTest, GoalsCardsAndSuspensionsKeepToTheirBits)
{
    Competition_AddPlayerGoals(3, 2, STAGE_LEAGUE_WEEK);
    Competition_AddPlayerGoals(3, 1, STAGE_FINAL);
    EXPECT_EQ(Competition_GetGoals(3), 3);
    EXPECT_EQ(Competition_GetGoalsOutsideLeague(3), 1);
    EXPECT_EQ(Competition_GetGoalRecordCount(), 2);
    // Counters stop at their field rather than spill into the next one.
    Competition_AddPlayerGoals(4, 5000, STAGE_FINAL);
    EXPECT_EQ(Competition_GetGoals(4), 1023);
    EXPECT_EQ(Competition_GetGoalsOutsideLeague(4), 255);
    EXPECT_EQ(Competition_GetPlayerBookings(4, 1), 0);
    EXPECT_EQ(Competition_GetInjuryRounds(4), 0);
    EXPECT_EQ(Competition_GetSuspension(4), 0);

    Competition_AddPlayerCard(5, 0);
    EXPECT_EQ(Competition_GetPlayerCards(5), 1);
    EXPECT_EQ(Competition_IsPlayerSuspended(5), 0);
    Competition_AddPlayerCard(5, 1);
    EXPECT_EQ(Competition_GetPlayerCards(5), 2);
    EXPECT_EQ(Competition_GetSuspension(5), 3);
    Competition_SetSuspension(6, 0);
    EXPECT_EQ(Competition_GetSuspension(6), 2);
    Competition_RecordBooking(5, 2, 1); // bookings are not kept
    EXPECT_EQ(Competition_GetPlayerBookings(5, 1), 0);
    EXPECT_EQ(Competition_GetPlayerBookings(5, 0), 0);

    Competition_AddPlayerGoals(5, 4, STAGE_FINAL);
    Competition_GiveRandomInjury(5);
    Competition_ClearInjuryAndSuspension(5);
    EXPECT_EQ(Competition_IsPlayerInjured(5), 0);
    EXPECT_EQ(Competition_IsPlayerSuspended(5), 0);
    EXPECT_EQ(Competition_GetGoals(5), 4);

    EXPECT_EQ(Competition_SetPlayerFitness(7, 101), 0);
    EXPECT_EQ(Competition_SetPlayerFitness(7, -1), 0);
    EXPECT_EQ(Competition_SetPlayerFitness(7, 40), 1);
    EXPECT_EQ(Competition_GetPlayerFitness(7), 40);
    // A new round: injuries and suspensions run down, fitness recovers.
    Competition_AgePlayers();
    EXPECT_EQ(Competition_GetPlayerFitness(7), 70);
    EXPECT_EQ(Competition_GetSuspension(6), 1);
}

TEST_F(CompetitionStatsTest, InjuryDrawsFollowTheWeights)
{
    struct Case {
        int r, kind, minRounds, maxRounds;
    } cases[] = {
        {0, 0, 2, 2}, {60, 0, 2, 2}, {61, 1, 2, 2}, {100, 1, 2, 2},
        {101, 2, 3, 3}, {150, 4, 4, 5}, {190, 6, 6, 7}, {191, 7, 7, 8}, {199, 8, 9, 10},
    };
    for (const Case &c : cases) {
        CRand_Seed(SeedGiving(c.r));
        EXPECT_EQ(Competition_GiveRandomInjury(8), c.kind) << c.r;
        EXPECT_EQ(Competition_GetInjuryKind(8), c.kind);
        EXPECT_GE(Competition_GetInjuryRounds(8), c.minRounds) << c.r;
        EXPECT_LE(Competition_GetInjuryRounds(8), c.maxRounds) << c.r;
        EXPECT_EQ(Competition_IsPlayerInjured(8), 1);
    }
    // Over many draws every length of a kind shows up.
    bool seen[11] = {};
    CRand_Seed(5);
    for (int i = 0; i < 4000; i++)
        if (Competition_GiveRandomInjury(8) == 8) seen[Competition_GetInjuryRounds(8)] = true;
    EXPECT_TRUE(seen[9]);
    EXPECT_TRUE(seen[10]);
}

TEST_F(CompetitionStatsTest, AReplacedPlayerKeepsOnlyHisGoalsOutsideLeagueWeeks)
{
    Competition_AddPlayerGoals(9, 2, STAGE_FINAL);
    Competition_AddPlayerCard(9, 1);
    Competition_AddAppearance(9);
    EXPECT_EQ(Competition_ReplacePlayer(ClubId(0), 9), 1);
    EXPECT_EQ(Competition_GetGoals(9), 0);
    EXPECT_EQ(Competition_GetGoalsOutsideLeague(9), 2);
    EXPECT_EQ(Competition_GetSuspension(9), 0);
    EXPECT_EQ(Competition_GetAppearances(9), 0);
    EXPECT_EQ(Competition_GetSquadChangeCount(), 1);
    EXPECT_EQ(Competition_ReplacePlayer(ClubId(0), 16), 0); // not in the squad
}

TEST_F(CompetitionStatsTest, AHumanTeamsSheetIsKeptInLeaguesOnly)
{
    ASSERT_EQ(Competition_AddUserTeam(0, ClubId(0)), 1);
    TeamSheet_SetupForClub(0, ClubId(0));
    const int32_t captain = TeamSheet_GetCaptainIndex(0);
    Competition_SetKind(COMPETITION_SINGLE_MATCH);
    Competition_SaveUserTeamSheet(ClubId(0), 0);
    EXPECT_EQ(Competition_RestoreUserTeamSheet(ClubId(0), 0), 0);
    Competition_SetKind(COMPETITION_LEAGUE);
    EXPECT_EQ(Competition_RestoreUserTeamSheet(ClubId(0), 0), 0); // nothing kept yet
    Competition_SaveUserTeamSheet(ClubId(0), 0);
    TeamSheet_SetCaptainIndex(0, (captain + 1) % 11);
    EXPECT_EQ(Competition_RestoreUserTeamSheet(ClubId(0), 0), 1);
    EXPECT_EQ(TeamSheet_GetCaptainIndex(0), captain);
    EXPECT_EQ(Competition_RestoreUserTeamSheet(ClubId(1), 0), 0); // not a human team
}
