// Moving a competition forward: tie winners, tables, draws from winners and
// groups, ageing, conceding, round names, and whole competitions played out
// with one human club (its fixtures entered, the rest simulated), saved and
// reloaded half-way.
#include "game/data/Competition.h"
#include "game/data/CustomSquad.h"

#include "Core/file/LittleEndian.h"
#include "Core/system/CRand.h"
#include "Core/text/Language.h"
#include "game/data/ClubNameTable.h"
#include "game/data/GameData.h"
#include "game/data/MatchInfo.h"
#include "game/data/ResultSim.h"
#include "game/data/WorldDb.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kClubs = 32;

int32_t ClubId(int entry) { return ClubNameTable_GetEntry(entry)->clubId; }

// A world of 32 clubs, each with a squad of 16 (player 16 c the keeper).
class CompetitionProgressTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Renaming a club writes into the program's club-name table: kept
        // and put back so later tests see the table as it was.
        for (int c = 0; c < kClubs; c++) names_[c] = *ClubNameTable_GetEntry(c);
        TestWorld_MakePlayers(&attrib, &names, kClubs * 16, {});
        for (int c = 0; c < kClubs; c++) {
            WorldClubSpec club;
            club.id = (int16_t)ClubId(c);
            for (int i = 0; i < 16; i++) club.players[i] = c * 16 + i;
            attrib.players[c * 16].position[0][0] = 0;
            // Stronger clubs further down the table of entries, so results vary.
            for (int i = 0; i < 16; i++)
                for (int a = 0; a < 19; a++)
                    WorldDbWriter_SetAttribute(&attrib.players[c * 16 + i], a, (int8_t)(40 + (c * 7 + i * 3 + a) % 50));
            attrib.clubs.push_back(club);
            attrib.lists[0][0].push_back(club.id);
        }
        world.Start(&attrib, &names);
        Competition_Construct(GameData::GetCompetition());
        CRand_Seed(99);
    }
    void TearDown() override
    {
        Competition_SetMatchStatsHooks(nullptr);
        world.Stop();
        for (int c = 0; c < kClubs; c++) *ClubNameTable_GetEntry(c) = names_[c];
    }
    ClubNameEntry names_[kClubs];
    static Competition *Comp() { return GameData::GetCompetition(); }
    int Start(int kind, int teams, int legs, int groups, int qualifiers, int human = -1)
    {
        CompetitionRules rules;
        Competition_InitRules(&rules);
        rules.kind = kind;
        rules.teamCount = teams;
        rules.legs = legs;
        rules.groupCount = groups;
        rules.qualifiers = qualifiers;
        std::strcpy(rules.name, "Test Cup");
        for (int i = 0; i < teams; i++) rules.teams[i] = CompetitionRulesTeam{ClubId(i), i == human ? 1 : 0};
        return Competition_Start(Comp(), &rules);
    }
    static void Score(uint8_t *fixture, int home, int away, int homeShootout = 0, int awayShootout = 0)
    {
        fixture[FIXTURE_HOME_GOALS] = (uint8_t)home;
        fixture[FIXTURE_AWAY_GOALS] = (uint8_t)away;
        fixture[8] = (uint8_t)homeShootout;
        fixture[9] = (uint8_t)awayShootout;
    }
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    TestWorld world;
};

// A two-legged tie between clubs A and B built by hand: A at home first.
struct Tie {
    uint8_t *first, *second, *firstRound, *secondRound;
    int32_t a, b;
};
Tie MakeTie(int stage)
{
    Competition_Reset();
    Tie t{};
    t.a = ClubId(0);
    t.b = ClubId(1);
    Competition_AddTeam(t.a);
    Competition_AddTeam(t.b);
    Competition_SetKind(COMPETITION_CUP);
    Competition_InitRounds(2);
    t.firstRound = Competition_GetRound(0);
    t.secondRound = Competition_GetRound(1);
    for (uint8_t *r : {t.firstRound, t.secondRound}) {
        r[ROUND_BYTE_KIND] = ROUND_CUP;
        r[ROUND_BYTE_STAGE] = (uint8_t)stage;
    }
    t.firstRound[ROUND_BYTE_LEG] = LEG_FIRST;
    t.secondRound[ROUND_BYTE_LEG] = LEG_SECOND;
    Competition_AddFixture(t.firstRound, t.a, t.b);
    Competition_AddFixture(t.secondRound, t.b, t.a);
    t.first = Competition_GetRoundFixture(t.firstRound, 0);
    t.second = Competition_GetRoundFixture(t.secondRound, 0);
    return t;
}

// Every fixture of every round, played.
bool AllPlayed()
{
    for (uint8_t *r = Competition_GetRound(0); r; r = Competition_NextRound(r))
        for (int i = 0; i < 16; i++)
            if (const uint8_t *f = Competition_GetRoundFixture(r, i))
                if ((int8_t)f[FIXTURE_HOME_GOALS] < 0 || (int8_t)f[FIXTURE_AWAY_GOALS] < 0) return false;
    return true;
}

} // namespace

namespace {
// The custom squads switched off for a scope: custom teams then have no squad.
struct CustomSquadsOff {
    int was = CustomSquad_IsEnabled();
    CustomSquadsOff() { CustomSquad_Enable(0); }
    ~CustomSquadsOff() { CustomSquad_Enable(was); }
};
} // namespace

TEST_F(CompetitionProgressTest, TieWinnersOverOneAndTwoLegs)
{
    struct Case {
        const char *what;
        int fh, fa, sh, sa, shootHome, shootAway; // first leg A v B, second leg B v A
        int winner;                               // 0 A, 1 B, -1 undecided
    } cases[] = {
        {"aggregate", 2, 0, 1, 0, 0, 0, 0},
        {"second leg turns it", 1, 0, 3, 0, 0, 0, 1},
        {"level, away goals doubled: B scored one away", 1, 1, 0, 0, 0, 0, 1},
        {"2-1 after 1-0: A's away goal", 1, 0, 2, 1, 0, 0, 0},
        {"1-0 each at home: the shoot-out decides", 1, 0, 1, 0, 4, 3, 1},
        {"1-0 each at home: the away side's shoot-out", 1, 0, 1, 0, 2, 3, 0},
        {"all level, no shoot-out", 0, 0, 0, 0, 0, 0, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Tie t = MakeTie(STAGE_QUARTER_FINAL);
        Score(t.first, c.fh, c.fa);
        Score(t.second, c.sh, c.sa, c.shootHome, c.shootAway);
        const int32_t expected = c.winner == 0 ? t.a : c.winner == 1 ? t.b : -1;
        EXPECT_EQ(Competition_GetTieWinner(t.secondRound, t.second), expected);
        EXPECT_EQ(Competition_GetTieLoser(t.secondRound, t.second),
                  expected == -1 ? -1 : expected == t.a ? t.b : t.a);
        int home = 0, away = 0;
        Competition_GetDisplayScores(t.secondRound, t.second, &home, &away, 1);
        EXPECT_EQ(home, c.sh + c.fa);
        EXPECT_EQ(away, c.sa + c.fh);
    }
    // One match: goals, then the shoot-out; an unplayed score has no winner.
    Tie t = MakeTie(STAGE_FINAL);
    t.firstRound[ROUND_BYTE_LEG] = LEG_SINGLE;
    EXPECT_EQ(Competition_GetTieWinner(t.firstRound, t.first), -1);
    EXPECT_EQ(Competition_GetFixtureWinner(t.first), -1);
    Score(t.first, 2, 2, 5, 4);
    EXPECT_EQ(Competition_GetTieWinner(t.firstRound, t.first), t.a);
    EXPECT_EQ(Competition_GetFixtureWinner(t.first), -1);
    Score(t.first, 1, 3);
    EXPECT_EQ(Competition_GetFixtureWinner(t.first), t.b);
    t.first[FIXTURE_HOME_GOALS] = 0xFF;
    EXPECT_EQ(Competition_GetFixtureWinner(t.first), -1);
}

// Points, then goal difference, goals for, away goals, name.
TEST_F(CompetitionProgressTest, LeagueTableOrder)
{
    ASSERT_EQ(Start(COMPETITION_LEAGUE, 4, 1, 1, 1), COMPSTART_OK);
    const int32_t a = Competition_GetTeamId(0), b = Competition_GetTeamId(1), c = Competition_GetTeamId(2),
                  d = Competition_GetTeamId(3);
    WorldDb_RenameClub(a, "Cedar");
    WorldDb_RenameClub(b, "Aspen");
    WorldDb_RenameClub(c, "Birch");
    WorldDb_RenameClub(d, "Dogwood");
    // Put results in by hand through fixtures of a fresh round list: a and
    // b both win 2-1, a away and b at home, so a has the away goals; c and d
    // draw twice 1-1 away and at home.
    Competition_InitRounds(2);
    uint8_t *r0 = Competition_GetRound(0), *r1 = Competition_GetRound(1);
    for (uint8_t *r : {r0, r1}) {
        r[ROUND_BYTE_KIND] = ROUND_LEAGUE;
        r[ROUND_BYTE_STAGE] = STAGE_LEAGUE_WEEK;
        r[ROUND_BYTE_LEG] = LEG_SINGLE;
    }
    Competition_AddFixture(r0, c, a);
    Competition_AddFixture(r0, b, d);
    Competition_AddFixture(r1, d, c);
    Score(Competition_GetRoundFixture(r0, 0), 1, 2);
    Score(Competition_GetRoundFixture(r0, 1), 2, 1);
    Score(Competition_GetRoundFixture(r1, 0), 1, 1);
    for (uint8_t *r : {r0, r1})
        for (int i = 0; i < 2; i++)
            if (const uint8_t *f = Competition_GetRoundFixture(r, i)) Competition_RecordResult(r, f);
    const CompetitionTableRow *table = Competition_GetLeagueTable();
    ASSERT_NE(table, nullptr);
    // a and b: 3 points, +1, 2 goals; a's two away goals put it first.
    EXPECT_EQ(table[0].clubId, a);
    EXPECT_EQ(table[0].awayGoals, 2);
    EXPECT_EQ(table[1].clubId, b);
    // c and d: 1 point, -1 or 0 ... d drew and lost: 1 point, -1, 2 goals;
    // c lost and drew: 1 point, -1, 2 goals, one away goal each: by name.
    EXPECT_EQ(table[2].clubId, c); // "Birch" before "Dogwood"
    EXPECT_EQ(table[3].clubId, d);
    EXPECT_EQ(table[2].points, 1);
    EXPECT_EQ(table[3].points, 1);
    EXPECT_EQ(table[2].goalDifference, -1);
    EXPECT_EQ(table[3].goalDifference, -1);
    EXPECT_EQ(Competition_GetLeader(), a);
    EXPECT_EQ(Competition_GetLeaguePosition(d), 3);
    EXPECT_EQ(Competition_GetTablePosition(b), 2);
    EXPECT_EQ(Competition_GetAwayGoals(c), 1);
    // Rows past the teams are empty.
    EXPECT_EQ(table[4].clubId, -1);
}

// An injury of 2 rounds counts as available after one advance; a red card's
// 3 matches: suspended through three advances, available after two.
TEST_F(CompetitionProgressTest, AgeingInjuriesAndSuspensions)
{
    ASSERT_EQ(Start(COMPETITION_LEAGUE, 4, 2, 1, 1), COMPSTART_OK);
    const int32_t club = Competition_GetTeamId(0);
    int32_t ids[16];
    ASSERT_TRUE(WorldDb_GetClubPlayerIds(club, ids));
    uint8_t *slot = Competition_FindPlayerStats(ids[3]);
    ASSERT_NE(slot, nullptr);
    LittleEndian_Put32(slot + 4, LittleEndian_U32(slot + 4) | 2u << 22); // 2 injury rounds
    Competition_AddPlayerCard(ids[4], 1);
    Competition_SetPlayerFitness(ids[5], 50);
    EXPECT_EQ(Competition_CountAvailablePlayers(club), 14);
    struct Step {
        int injured, suspended, available, fitness;
    } steps[] = {{1, 1, 15, 80}, {0, 1, 16, 100}, {0, 0, 16, 100}, {0, 0, 16, 100}};
    for (const Step &s : steps) {
        Competition_AgePlayers();
        EXPECT_EQ(Competition_IsPlayerInjured(ids[3]), s.injured);
        EXPECT_EQ(Competition_IsPlayerSuspended(ids[4]), s.suspended);
        EXPECT_EQ(Competition_CountAvailablePlayers(club), s.available);
        EXPECT_EQ(Competition_GetPlayerFitness(ids[5]), s.fitness);
    }
    EXPECT_EQ(Competition_HasSpareSquad(club), 0);
}

// An 8-team cup: the quarter-finals' winners meet in slot order, the first
// of each pair at home; an undecided tie or an odd count draws nothing.
TEST_F(CompetitionProgressTest, DrawFromWinners)
{
    ASSERT_EQ(Start(COMPETITION_CUP, 8, 1, 1, 1), COMPSTART_OK);
    uint8_t *qf = Competition_GetRound(0);
    uint8_t *sf = Competition_GetRound(1);
    ASSERT_EQ(qf[ROUND_BYTE_STAGE], STAGE_QUARTER_FINAL);
    int32_t winners[4];
    for (int i = 0; i < 4; i++) {
        uint8_t *f = Competition_GetRoundFixture(qf, i);
        // Home wins in slots 0 and 2, away wins in 1, a shoot-out in 3.
        if (i == 3) Score(f, 1, 1, 3, 5);
        else Score(f, i == 1 ? 0 : 2, i == 1 ? 1 : 0);
        winners[i] = i == 0 || i == 2 ? Competition_GetFixtureHome(f) : Competition_GetFixtureAway(f);
    }
    // Undecided: a level score with no shoot-out.
    uint8_t *f3 = Competition_GetRoundFixture(qf, 3);
    Score(f3, 1, 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Competition_DrawNextStage(qf), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("undecided"), std::string::npos);
    EXPECT_EQ(Competition_CountFixtures(sf), 0);
    Score(f3, 1, 1, 3, 5);
    for (int i = 0; i < 4; i++) Competition_RecordResult(qf, Competition_GetRoundFixture(qf, i));
    ASSERT_EQ(Competition_AdvanceRound(Comp()), 1);
    ASSERT_EQ(Competition_CountFixtures(sf), 2);
    EXPECT_EQ(Competition_GetFixtureHome(Competition_GetRoundFixture(sf, 0)), winners[0]);
    EXPECT_EQ(Competition_GetFixtureAway(Competition_GetRoundFixture(sf, 0)), winners[1]);
    EXPECT_EQ(Competition_GetFixtureHome(Competition_GetRoundFixture(sf, 1)), winners[2]);
    EXPECT_EQ(Competition_GetFixtureAway(Competition_GetRoundFixture(sf, 1)), winners[3]);
    // Drawn once only.
    EXPECT_EQ(Competition_DrawNextStage(qf), 0);
    EXPECT_EQ(Competition_CountFixtures(sf), 2);
    // A round of three winners cannot be paired.
    Competition_InitRounds(2);
    uint8_t *odd = Competition_GetRound(0);
    odd[ROUND_BYTE_KIND] = ROUND_CUP;
    odd[ROUND_BYTE_STAGE] = STAGE_QUARTER_FINAL;
    odd[ROUND_BYTE_LEG] = LEG_SINGLE;
    Competition_GetRound(1)[ROUND_BYTE_KIND] = ROUND_CUP;
    Competition_GetRound(1)[ROUND_BYTE_STAGE] = STAGE_SEMI_FINAL;
    Competition_GetRound(1)[ROUND_BYTE_LEG] = LEG_SINGLE;
    for (int i = 0; i < 3; i++) {
        Competition_AddFixture(odd, ClubId(2 * i), ClubId(2 * i + 1));
        Score(Competition_GetRoundFixture(odd, i), 1, 0);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(Competition_DrawNextStage(odd), 0);
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    EXPECT_EQ(Competition_CountFixtures(Competition_GetRound(1)), 0);
}

// 16 teams in two groups of 8, two through: the group table puts the higher
// group first, so W(0) is group 1's winner: W(0) v R(1), R(0) v W(1).
TEST_F(CompetitionProgressTest, DrawFromGroupsTakesWinnersAndRunnersUp)
{
    for (int q : {1, 2}) {
        SCOPED_TRACE(q);
        ASSERT_EQ(Start(COMPETITION_CUP, 16, 1, 2, q), COMPSTART_OK);
        // Every group match: the team drawn earlier wins 1-0.
        auto order = [](int32_t club) {
            for (int i = 0; i < 16; i++)
                if (Competition_GetTeamId(i) == club) return i;
            return 99;
        };
        for (int r = 0; r < 7; r++) {
            uint8_t *round = Competition_GetRound(r);
            ASSERT_EQ(round[ROUND_BYTE_STAGE], STAGE_GROUP);
            for (int i = 0; i < 8; i++) {
                uint8_t *f = Competition_GetRoundFixture(round, i);
                const bool homeFirst = order(Competition_GetFixtureHome(f)) < order(Competition_GetFixtureAway(f));
                Score(f, homeFirst ? 1 : 0, homeFirst ? 0 : 1);
                Competition_RecordResult(round, f);
            }
            ASSERT_EQ(Competition_AdvanceRound(Comp()), 1);
        }
        // Group g holds team ids g*8 .. g*8+7 in drawn order.
        const int32_t w0 = Competition_GetTeamId(8), r0 = Competition_GetTeamId(9);
        const int32_t w1 = Competition_GetTeamId(0), r1 = Competition_GetTeamId(1);
        EXPECT_EQ(Competition_GetGroupPosition(w0), 0);
        EXPECT_EQ(Competition_GetGroupPosition(r1), 1);
        const uint8_t *ko = Competition_GetRound(7);
        ASSERT_NE(ko, nullptr);
        std::vector<std::pair<int32_t, int32_t>> got;
        for (int i = 0; i < Competition_CountFixtures(ko); i++)
            got.push_back({Competition_GetFixtureHome(Competition_GetRoundFixture(ko, i)),
                           Competition_GetFixtureAway(Competition_GetRoundFixture(ko, i))});
        if (q == 1) {
            EXPECT_EQ(ko[ROUND_BYTE_STAGE], STAGE_FINAL);
            EXPECT_EQ(got, (std::vector<std::pair<int32_t, int32_t>>{{w0, w1}}));
        } else {
            EXPECT_EQ(ko[ROUND_BYTE_STAGE], STAGE_SEMI_FINAL);
            EXPECT_EQ(got, (std::vector<std::pair<int32_t, int32_t>>{{w0, r1}, {r0, w1}}));
        }
    }
}

// The result step marks the end: the first recorded fixture of a final, or
// the last league round complete.
TEST_F(CompetitionProgressTest, CompletedFlag)
{
    ASSERT_EQ(Start(COMPETITION_LEAGUE, 4, 1, 1, 1), COMPSTART_OK);
    for (int r = 0; r < 3; r++) {
        uint8_t *round = Competition_GetRound(r);
        for (int i = 0; i < 2; i++) {
            EXPECT_EQ(Competition_IsCompleted(), 0);
            uint8_t *f = Competition_GetRoundFixture(round, i);
            Score(f, 1, 0);
            Competition_RecordResult(round, f);
        }
    }
    EXPECT_EQ(Competition_IsCompleted(), 1);
    Tie t = MakeTie(STAGE_FINAL);
    t.firstRound[ROUND_BYTE_LEG] = LEG_SINGLE;
    Competition_SetCompleted(0);
    Score(t.first, 0, 1);
    Competition_RecordResult(t.firstRound, t.first);
    EXPECT_EQ(Competition_IsCompleted(), 1);
    EXPECT_EQ(Competition_GetWinner(), t.b);
}

// Conceding: goals to the other side until it leads by three, the conceded
// bit on the match's fixture, then the percentages and the commit.
TEST_F(CompetitionProgressTest, ConcedeGivesAThreeGoalLead)
{
    static int goals[2], percentages, commits;
    static const CompetitionMatchStatsHooks hooks = {
        [](int team) { return goals[team]; },
        [](int team) { goals[team]++; },
        [] { percentages++; },
        [] { commits++; },
    };
    Competition_SetMatchStatsHooks(&hooks);
    MatchInfo_Create();
    ASSERT_EQ(Start(COMPETITION_SINGLE_MATCH, 2, 1, 1, 1), COMPSTART_OK);
    MatchInfo_SetFixture(0, Competition_GetRoundFixture(Competition_GetRound(0), 0));
    struct Case {
        int side, g0, g1, after0, after1;
    } cases[] = {{0, 2, 0, 2, 5}, {1, 0, 4, 7, 4}, {0, 0, 5, 0, 5}, {-1, 1, 0, 1, 0}};
    for (const Case &c : cases) {
        goals[0] = c.g0;
        goals[1] = c.g1;
        percentages = commits = 0;
        MatchInfo_GetFixture()[3] = 0;
        Competition_ConcedeMatch(c.side);
        EXPECT_EQ(goals[0], c.after0);
        EXPECT_EQ(goals[1], c.after1);
        EXPECT_EQ((LittleEndian_U32(MatchInfo_GetFixture()) >> 30) & 1u, 1u);
        EXPECT_EQ(percentages, 1);
        EXPECT_EQ(commits, 1);
    }
    MatchInfo_SetFixture(-1, nullptr);
    MatchInfo_Free();
}

TEST_F(CompetitionProgressTest, RoundNamesAndTitles)
{
    ASSERT_EQ(Start(COMPETITION_CUP, 8, 2, 1, 1), COMPSTART_OK);
    const uint8_t *first = Competition_GetRound(0), *second = Competition_GetRound(1), *final = Competition_GetRound(4);
    EXPECT_STREQ(Competition_GetRoundName(final), Language_GetString("STR_MATCHROUND_FINAL", LANGUAGE_FRONTEND));
    char title[64];
    const std::string qf = Competition_GetRoundName(first);
    EXPECT_EQ(std::string(Competition_FormatRoundTitle(title, sizeof title, first)),
              "Test Cup " + qf + " " + Language_GetString("STR_FIRSTLEG", LANGUAGE_FRONTEND));
    EXPECT_EQ(std::string(Competition_FormatRoundTitle(title, sizeof title, second)),
              "Test Cup " + qf + " " + Language_GetString("STR_SECONDLEG", LANGUAGE_FRONTEND));
    // A bounded copy: never past the given size.
    char tiny[6];
    Competition_FormatRoundTitle(tiny, sizeof tiny, first);
    EXPECT_EQ(std::strlen(tiny), 5u);
    ASSERT_EQ(Start(COMPETITION_LEAGUE, 4, 1, 1, 1), COMPSTART_OK);
    const std::string week = Language_GetString("STR_WEEK", LANGUAGE_FRONTEND);
    EXPECT_EQ(std::string(Competition_GetRoundName(Competition_GetRound(2))), week + " 3");
    EXPECT_EQ(std::string(Competition_FormatRoundTitle(title, sizeof title, Competition_GetRound(1))),
              "Test Cup, " + week + " 2");
    ASSERT_EQ(Start(COMPETITION_SINGLE_MATCH, 2, 1, 1, 1), COMPSTART_OK);
    EXPECT_STREQ(Competition_GetRoundName(Competition_GetRound(0)), "FRIENDLY");
    Competition_SetKind(COMPETITION_PRACTICE);
    EXPECT_STREQ(Competition_FormatRoundTitle(title, sizeof title, Competition_GetRound(0)), "");
}

// Whole competitions with one human club: its fixtures entered, everything
// else simulated; every fixture played, knockout rounds drawn, a champion.
// Saved and loaded half-way, each ends the same.
TEST_F(CompetitionProgressTest, WholeCompetitionsRunToTheEndAndReloadTheSame)
{
    struct Case {
        const char *what;
        int kind, teams, legs, groups, qualifiers;
    } cases[] = {
        {"16-team two-group cup", COMPETITION_CUP, 16, 1, 2, 2},
        {"8-team two-leg league", COMPETITION_LEAGUE, 8, 2, 1, 1},
        {"32-team cup", COMPETITION_CUP, 32, 1, 1, 1},
        {"8-team two-leg cup", COMPETITION_CUP, 8, 2, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CRand_Seed(7);
        ASSERT_EQ(Start(c.kind, c.teams, c.legs, c.groups, c.qualifiers, 3), COMPSTART_OK);
        const int32_t human = ClubId(3);
        auto step = [&] {
            // The human's fixture of the current round (entered), or the
            // round played out when it has none.
            if (const uint8_t *f = Competition_GetNextFixture(Competition_GetCurrentRound())) {
                const bool home = Competition_GetFixtureHome(f) == human;
                Competition_EnterResult(home ? 2 : 1, home ? 1 : 2);
            } else
                Competition_PlayOutRound();
        };
        const int rounds = Competition_CountRounds();
        int steps = 0;
        for (; steps < rounds / 2; steps++) step();
        std::vector<uint8_t> half(TOURNAMENT_BYTES);
        Competition_CopyRecordOut(half.data());
        const uint32_t seed = CRand_GetState();
        for (int guard = 0; guard < 200 && !(AllPlayed() && Competition_IsFinished()); guard++) step();
        EXPECT_TRUE(AllPlayed());
        EXPECT_EQ(Competition_IsCompleted(), 1);
        const int32_t champion = Competition_GetWinner();
        EXPECT_NE(champion, -1);
        // The human club won every fixture it played 2-1, so it wins them all.
        if (c.kind != COMPETITION_LEAGUE) {
            EXPECT_EQ(champion, human);
        } else {
            EXPECT_EQ(Competition_GetLeader(), human);
            EXPECT_EQ(Competition_IsChampion(human), 1);
        }
        EXPECT_GT(Competition_GetGoalRecordCount(), 0);
        std::vector<uint8_t> end(TOURNAMENT_BYTES);
        Competition_CopyRecordOut(end.data());

        // The half-way record loaded again plays out the same.
        Competition_CopyRecordIn(half.data());
        ASSERT_EQ(Competition_CheckRecord(half.data(), TOURNAMENT_BYTES), TOURNAMENT_CHECK_OK);
        Competition_RefreshFromRecord(Comp());
        CRand_Seed(seed); // the generator as it was half-way
        for (int guard = 0; guard < 200 && !(AllPlayed() && Competition_IsFinished()); guard++) step();
        std::vector<uint8_t> again(TOURNAMENT_BYTES);
        Competition_CopyRecordOut(again.data());
        EXPECT_EQ(std::memcmp(end.data(), again.data(), TOURNAMENT_BYTES), 0);
        EXPECT_EQ(Competition_GetWinner(), champion);
    }
}

namespace {
// A single-leg cup tie between clubs 0 and 1 under an extra-time rule.
uint8_t *CupTie(int rule, uint8_t **outRound)
{
    Competition_Reset();
    Competition_AddTeam(ClubId(0));
    Competition_AddTeam(ClubId(1));
    Competition_SetKind(COMPETITION_CUP);
    Competition_SetExtraTimeRule(rule);
    Competition_InitRounds(1);
    uint8_t *round = Competition_GetRound(0);
    round[ROUND_BYTE_KIND] = ROUND_CUP;
    round[ROUND_BYTE_STAGE] = STAGE_FIRST_ROUND;
    round[ROUND_BYTE_LEG] = LEG_SINGLE;
    Competition_AddFixture(round, ClubId(0), ClubId(1));
    *outRound = round;
    return Competition_GetRoundFixture(round, 0);
}

int CountEvents(const uint8_t *fixture, std::initializer_list<int> kinds)
{
    int n = 0;
    for (int i = 0; i < (int8_t)fixture[FIXTURE_EVENT_COUNT]; i++) {
        const uint8_t *e = Competition_GetFixtureEvent(fixture, i);
        const int kind = (LittleEndian_U16(e) >> 8) & 0xF;
        for (int k : kinds) n += kind == k;
    }
    return n;
}
} // namespace

// Seeded fixtures: a cup tie under rule 0 is never left level, at most 16
// goals a side, each goal has its event, territory adds to 100, line-ups are
// the clubs' players, and every man who played has his appearance.
TEST_F(CompetitionProgressTest, SimulatedFixturesKeepTheirInvariants)
{
    for (uint32_t seed = 1; seed <= 40; seed++) {
        SCOPED_TRACE(seed);
        uint8_t *round = nullptr;
        uint8_t *f = CupTie(EXTRATIME_NONE, &round);
        CRand_Seed(seed);
        Competition_SimulateFixture(round, f);
        const int hg = (int8_t)f[FIXTURE_HOME_GOALS], ag = (int8_t)f[FIXTURE_AWAY_GOALS];
        EXPECT_NE(Competition_GetTieWinner(round, f), -1);
        EXPECT_GE(hg, 0);
        EXPECT_GE(ag, 0);
        EXPECT_EQ(f[10] + f[11] + f[12], 100);
        EXPECT_LE(f[7], 100);
        EXPECT_EQ(CountEvents(f, {FIXTUREEVENT_GOAL, FIXTUREEVENT_PENALTY_GOAL, FIXTUREEVENT_OWN_GOAL}), hg + ag);
        int appearances = 0;
        for (int side = 0; side < 2; side++) {
            int32_t squad[16];
            ASSERT_TRUE(WorldDb_GetClubPlayerIds(ClubId(side), squad));
            for (int s = 0; s < 16; s++) {
                const int32_t id = LittleEndian_S16(f + FIXTURE_LINEUPS + 32 * side + 2 * s);
                EXPECT_NE(std::find(squad, squad + 16, id), squad + 16) << id;
                appearances += Competition_GetAppearances(id);
            }
        }
        // Eleven each and at most three substitutes each.
        EXPECT_GE(appearances, 22);
        EXPECT_LE(appearances, 28);
        // At most two injuries and three sendings-off a side; 2 to 10 fouls.
        EXPECT_LE(CountEvents(f, {FIXTUREEVENT_INJURY}), 4);
        EXPECT_LE(CountEvents(f, {FIXTUREEVENT_SENT_OFF}), 6);
        for (int side = 0; side < 2; side++) {
            const uint32_t fouls = LittleEndian_U32(f + 80 + 8 * side) & 0x7FF;
            EXPECT_GE(fouls, 2u);
            EXPECT_LE(fouls, 10u);
        }
        EXPECT_EQ(Competition_GetCommittedEventCount(), Competition_GetEventCount());
    }
}

// Rule 4: a tie level after 90 minutes goes straight to the shoot-out,
// which always has a winner; the same seed plays the same fixture.
TEST_F(CompetitionProgressTest, PenaltiesRuleAndDeterminism)
{
    int shootouts = 0;
    for (uint32_t seed = 1; seed <= 60; seed++) {
        uint8_t *round = nullptr;
        uint8_t *f = CupTie(EXTRATIME_PENALTIES, &round);
        CRand_Seed(seed);
        Competition_SimulateFixture(round, f);
        std::vector<uint8_t> first(f, f + TOURNAMENT_FIXTURE_BYTES);
        if ((int8_t)f[FIXTURE_HOME_GOALS] == (int8_t)f[FIXTURE_AWAY_GOALS]) {
            shootouts++;
            EXPECT_NE(f[8], f[9]) << seed;
            EXPECT_EQ(CountEvents(f, {FIXTUREEVENT_SHOOTOUT_SCORED}), f[8] + f[9]) << seed;
        } else {
            EXPECT_EQ(f[8] + f[9], 0) << seed;
        }
        f = CupTie(EXTRATIME_PENALTIES, &round);
        CRand_Seed(seed);
        Competition_SimulateFixture(round, f);
        EXPECT_EQ(std::memcmp(first.data(), f, TOURNAMENT_FIXTURE_BYTES), 0) << seed;
    }
    EXPECT_GT(shootouts, 0) << "no level game in 60 seeds";
}

TEST_F(CompetitionProgressTest, TieBreakAtAMinute)
{
    uint8_t *round = nullptr;
    uint8_t *f = CupTie(EXTRATIME_GOLDEN_GOAL, &round);
    Score(f, 1, 1);
    EXPECT_EQ(Competition_GetTieBreakAtMinute(round, f, 0), EXTRATIME_GOLDEN_GOAL);
    EXPECT_EQ(Competition_GetTieBreakAtMinute(round, f, 89), EXTRATIME_NONE);
    EXPECT_EQ(Competition_GetTieBreakAtMinute(round, f, 95), EXTRATIME_GOLDEN_GOAL);
    for (int rule : {EXTRATIME_NONE, EXTRATIME_THEN_PENALTIES, EXTRATIME_GOLDEN_GOAL, EXTRATIME_SILVER_GOAL}) {
        Competition_SetExtraTimeRule(rule);
        EXPECT_EQ(Competition_GetTieBreakAtMinute(round, f, 120), EXTRATIME_PENALTIES) << rule;
    }
    Score(f, 2, 1);
    EXPECT_EQ(Competition_GetTieBreakAtMinute(round, f, 95), EXTRATIME_NONE);
    round[ROUND_BYTE_KIND] = ROUND_LEAGUE;
    Score(f, 1, 1);
    EXPECT_EQ(Competition_GetTieBreakAtMinute(round, f, 120), EXTRATIME_NONE);
}

// Runs over the club's played fixtures in round order, a shoot-out deciding
// a level score; a club's next fixture; knocked out of a straight cup.
TEST_F(CompetitionProgressTest, ClubRunsAndWhoIsOut)
{
    ASSERT_EQ(Start(COMPETITION_LEAGUE, 6, 1, 1, 1), COMPSTART_OK);
    const int32_t club = Competition_GetTeamId(0);
    struct Result {
        int own, other, ownShootout, otherShootout;
    } results[] = {{1, 0, 0, 0}, {2, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 4, 3}};
    for (int r = 0; r < 5; r++) {
        uint8_t *round = Competition_GetRound(r);
        uint8_t *f = nullptr;
        for (int i = 0; i < 3 && !f; i++)
            if (Competition_GetFixtureHome(Competition_GetRoundFixture(round, i)) == club ||
                Competition_GetFixtureAway(Competition_GetRoundFixture(round, i)) == club)
                f = Competition_GetRoundFixture(round, i);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(Competition_FindClubNextFixture(club), f);
        EXPECT_EQ(Competition_FindClubNextRound(club), round);
        const Result &x = results[r];
        if (Competition_GetFixtureHome(f) == club) Score(f, x.own, x.other, x.ownShootout, x.otherShootout);
        else Score(f, x.other, x.own, x.otherShootout, x.ownShootout);
    }
    int win = -1, unbeaten = -1, clean = -1;
    Competition_GetClubRuns(club, &win, &unbeaten, &clean);
    EXPECT_EQ(win, 2);
    EXPECT_EQ(unbeaten, 3);
    EXPECT_EQ(clean, 3);
    EXPECT_EQ(Competition_CountPlayedByClub(club), 5);
    EXPECT_EQ(Competition_HasNoFixtureLeft(club), 1);
    EXPECT_EQ(Competition_FindClubNextFixture(club), nullptr);

    // A 4-team cup with a human club: beaten in the semi-final, it is out.
    ASSERT_EQ(Start(COMPETITION_CUP, 4, 1, 1, 1, 0), COMPSTART_OK);
    const int32_t human = ClubId(0);
    uint8_t *sf = Competition_GetRound(0);
    for (int i = 0; i < 2; i++) {
        uint8_t *f = Competition_GetRoundFixture(sf, i);
        const bool humanHome = Competition_GetFixtureHome(f) == human, humanAway = Competition_GetFixtureAway(f) == human;
        Score(f, humanHome ? 0 : 2, humanAway ? 0 : (humanHome ? 2 : 1));
        Competition_RecordResult(sf, f);
    }
    EXPECT_EQ(Competition_IsKnockoutOnly(), 1);
    EXPECT_EQ(Competition_IsTeamEliminated(human), 1);
    EXPECT_EQ(Competition_CountUsersOut(), 1);
    const int32_t through = Competition_GetTieWinner(sf, Competition_GetRoundFixture(sf, 0));
    EXPECT_EQ(Competition_IsTeamEliminated(through), 0);
}

// The champion of a league: only once the last round is current, and only
// the club on top; both entries answer alike.
TEST_F(CompetitionProgressTest, ChampionOnceTheLastRoundIsCurrent)
{
    ASSERT_EQ(Start(COMPETITION_LEAGUE, 4, 1, 1, 1), COMPSTART_OK);
    uint8_t *round = Competition_GetRound(0);
    for (int i = 0; i < 2; i++) {
        uint8_t *f = Competition_GetRoundFixture(round, i);
        Score(f, 3, 0);
        Competition_RecordResult(round, f);
    }
    const int32_t leader = Competition_GetLeader();
    ASSERT_NE(leader, -1);
    EXPECT_EQ(Competition_IsChampion(leader), 0);
    EXPECT_EQ(Competition_IsChampionAgain(leader), 0);
    Competition_AdvanceRound(Comp());
    Competition_SimulateRemaining();
    ASSERT_EQ(Competition_IsFinished(), 1);
    const int32_t top = Competition_GetLeader();
    for (int c = 0; c < 4; c++) {
        const int expected = ClubId(c) == top ? 1 : 0;
        EXPECT_EQ(Competition_IsChampion(ClubId(c)), expected) << c;
        EXPECT_EQ(Competition_IsChampionAgain(ClubId(c)), expected) << c;
    }
    EXPECT_EQ(Competition_IsChampion(-1), 0);
}

namespace {
ResultSimRequest NoRequest()
{
    ResultSimRequest r;
    for (int32_t &id : r.ids) id = -1;
    for (int32_t &id : r.takers) id = -1;
    return r;
}
bool Holds(const int32_t *ids, int n, int32_t id) { return std::find(ids, ids + n, id) != ids + n; }
} // namespace

// A squad's line-up: picked from nothing, the keeper goes in goal; a
// requested line-up is kept slot for slot with its takers on top; an
// unavailable player is left out and the bench fills his starting slot;
// a player of another club is ignored.
TEST_F(CompetitionProgressTest, SquadLineupPicker)
{
    ASSERT_EQ(Start(COMPETITION_LEAGUE, 4, 1, 1, 1), COMPSTART_OK);
    const int32_t club = ClubId(0);
    int32_t squad[16];
    ASSERT_TRUE(WorldDb_GetClubPlayerIds(club, squad));

    ResultSimRequest r = NoRequest();
    ASSERT_EQ(ResultSim_PickSquadLineup(club, &r), RESULTSIM_OK);
    EXPECT_EQ(r.ids[0], squad[0]) << "the only keeper starts in goal";
    EXPECT_EQ(std::set<int32_t>(r.ids, r.ids + 16).size(), 16u);
    for (int32_t id : r.ids) EXPECT_TRUE(Holds(squad, 16, id)) << id;
    for (int32_t id : r.takers) EXPECT_TRUE(Holds(r.ids, RESULTSIM_STARTERS, id)) << id;

    // The squad reversed: the keeper asked to sit on the bench stays there.
    ResultSimRequest want = NoRequest();
    for (int s = 0; s < 16; s++) want.ids[s] = squad[15 - s];
    for (int32_t &id : want.takers) id = want.ids[4];
    want.takers[SIMRANK_OVERALL] = want.ids[15]; // a substitute takes nothing
    r = want;
    ASSERT_EQ(ResultSim_PickSquadLineup(club, &r), RESULTSIM_OK);
    for (int s = 0; s < 16; s++) EXPECT_EQ(r.ids[s], want.ids[s]) << s;
    for (int list = SIMRANK_PENALTY; list < SIMRANK_COUNT; list++) EXPECT_EQ(r.takers[list], want.ids[4]) << list;
    EXPECT_NE(r.takers[SIMRANK_OVERALL], want.ids[15]);

    // Suspended: slot 4 is filled from the bench, which is a man short.
    const int32_t out = want.ids[4];
    Competition_SetSuspension(out, 1);
    want.ids[7] = squad[0] + 16; // the next club's keeper
    r = want;
    ASSERT_EQ(ResultSim_PickSquadLineup(club, &r), RESULTSIM_OK);
    EXPECT_FALSE(Holds(r.ids, 16, out));
    EXPECT_FALSE(Holds(r.ids, 16, squad[0] + 16));
    for (int s = 0; s < RESULTSIM_STARTERS; s++) EXPECT_NE(r.ids[s], -1) << s;
    EXPECT_EQ(std::count(r.ids, r.ids + 16, -1), 1);
    for (int32_t id : r.takers) EXPECT_NE(id, out);

    // A custom team whose squads are not there (switched off) has nobody to
    // pick.
    {
        CustomSquadsOff off;
        r = NoRequest();
        ASSERT_EQ(ResultSim_PickSquadLineup(-2, &r), RESULTSIM_OK);
        for (int32_t id : r.ids) EXPECT_EQ(id, -1);
        for (int32_t id : r.takers) EXPECT_EQ(id, -1);
    }
    EXPECT_EQ(ResultSim_PickSquadLineup(club, nullptr), RESULTSIM_NO_SQUAD);
}

// A fixture against a custom team with no squad yet: its side of the
// line-ups stays empty, and the cup tie is still decided.
TEST_F(CompetitionProgressTest, FixtureAgainstAnEmptyCustomTeam)
{
    CustomSquadsOff off;
    Competition_Reset();
    Competition_AddTeam(ClubId(0));
    Competition_AddTeam(-2);
    Competition_SetKind(COMPETITION_CUP);
    Competition_InitRounds(1);
    uint8_t *round = Competition_GetRound(0);
    round[ROUND_BYTE_KIND] = ROUND_CUP;
    round[ROUND_BYTE_STAGE] = STAGE_FIRST_ROUND;
    round[ROUND_BYTE_LEG] = LEG_SINGLE;
    Competition_AddFixture(round, ClubId(0), -2);
    uint8_t *f = Competition_GetRoundFixture(round, 0);
    Competition_SimulateFixture(round, f);
    for (int s = 0; s < 16; s++) EXPECT_EQ(LittleEndian_S16(f + FIXTURE_LINEUPS + 32 + 2 * s), -1) << s;
    EXPECT_EQ((int8_t)f[FIXTURE_AWAY_GOALS], 0);
    // Nobody beats an empty goal, so the tie ends 0-0 and the shoot-out
    // stays level for seven kicks each: then the home side's kick scores.
    EXPECT_EQ((int8_t)f[FIXTURE_HOME_GOALS], 0);
    EXPECT_EQ(f[8], 1);
    EXPECT_EQ(f[9], 0);
    EXPECT_EQ(CountEvents(f, {FIXTUREEVENT_SHOOTOUT_MISSED}), 7);
    EXPECT_EQ(CountEvents(f, {FIXTUREEVENT_SHOOTOUT_SCORED}), 1);
    EXPECT_EQ(Competition_GetTieWinner(round, f), ClubId(0));
}

namespace {
struct Spread {
    uint8_t home[10], away[10];
};
Spread SpreadOf(const uint8_t *round, const uint8_t *fixture)
{
    Spread s;
    std::memset(&s, 0xFF, sizeof s);
    ResultSim_SpreadGoalMinutes(round, fixture, s.home, s.away, 10);
    return s;
}
std::vector<int> Minutes(const uint8_t *entries)
{
    std::vector<int> m;
    for (int i = 0; i < 10 && entries[i] != 0xFF; i++) m.push_back(entries[i]);
    return m;
}
int Before(const std::vector<int> &m, int minute) { return (int)std::count_if(m.begin(), m.end(), [&](int x) { return x <= minute; }); }
} // namespace

// Goal minutes: normal time in 0..92 (stoppage time included); extra time
// only for the winner's margin after a level 90 minutes (one golden goal in 91..106, full extra
// time up to 120); a shoot-out's goals all in normal time; entries already
// used are kept and the arrays never overrun.
TEST_F(CompetitionProgressTest, GoalMinutesSpread)
{
    uint8_t *round = nullptr;
    uint8_t *f = CupTie(EXTRATIME_NONE, &round);
    Score(f, 3, 1);
    for (uint32_t seed = 1; seed <= 20; seed++) {
        CRand_Seed(seed);
        const Spread s = SpreadOf(round, f);
        const std::vector<int> h = Minutes(s.home), a = Minutes(s.away);
        ASSERT_EQ(h.size(), 3u);
        ASSERT_EQ(a.size(), 1u);
        EXPECT_EQ(Before(h, 92) + Before(a, 92), 4);
        EXPECT_EQ(s.home[3], 0xFF);
    }
    struct Case {
        int rule, home, away, homeShootout, awayShootout, lastMinute;
    } cases[] = {
        {EXTRATIME_GOLDEN_GOAL, 2, 1, 0, 0, 106},
        {EXTRATIME_SILVER_GOAL, 1, 3, 0, 0, 106},
        {EXTRATIME_THEN_PENALTIES, 3, 1, 0, 0, 120},
        {EXTRATIME_THEN_PENALTIES, 1, 1, 4, 3, 90},
        {EXTRATIME_PENALTIES, 2, 2, 3, 5, 90},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        f = CupTie(c.rule, &round);
        Score(f, c.home, c.away, c.homeShootout, c.awayShootout);
        const int margin = std::abs(c.home - c.away);
        int extraTimes = 0;
        for (uint32_t seed = 1; seed <= 30; seed++) {
            CRand_Seed(seed);
            const Spread s = SpreadOf(round, f);
            const std::vector<int> h = Minutes(s.home), a = Minutes(s.away);
            ASSERT_EQ((int)h.size(), c.home);
            ASSERT_EQ((int)a.size(), c.away);
            const int lateHome = c.home - Before(h, 90), lateAway = c.away - Before(a, 90);
            for (int m : h) EXPECT_LE(m, c.lastMinute);
            for (int m : a) EXPECT_LE(m, c.lastMinute);
            // Normal time runs to 92: only a later minute shows extra time,
            // which puts every goal of the first 90 minutes in 0..90.
            if (Before(h, 92) + Before(a, 92) == c.home + c.away) continue;
            extraTimes++;
            // Level at 90: the late goals are the winner's margin.
            EXPECT_EQ(Before(h, 90), Before(a, 90)) << seed;
            EXPECT_EQ(lateHome + lateAway, margin) << seed;
        }
        if (c.lastMinute > 90) {
            EXPECT_GT(extraTimes, 0) << "no extra time in 30 seeds";
        } else {
            EXPECT_EQ(extraTimes, 0);
        }
    }

    // Used entries stay; a full array takes no more; an unplayed fixture none.
    f = CupTie(EXTRATIME_NONE, &round);
    Score(f, 3, 0);
    uint8_t home[5] = {10, 0xFF, 20, 0xFF, 0x77}, away[2] = {0xFF, 0x77};
    ResultSim_SpreadGoalMinutes(round, f, home, away, 4);
    EXPECT_EQ(home[0], 10);
    EXPECT_EQ(home[2], 20);
    EXPECT_LE(home[1], 92);
    EXPECT_LE(home[3], 92);
    EXPECT_EQ(home[4], 0x77) << "past the given size";
    EXPECT_EQ(away[0], 0xFF);
    f[FIXTURE_HOME_GOALS] = 0xFF;
    f[FIXTURE_AWAY_GOALS] = 0xFF;
    const Spread none = SpreadOf(round, f);
    EXPECT_EQ(none.home[0], 0xFF);
    EXPECT_EQ(none.away[0], 0xFF);
}

// An edition club's preset eleven starts, slot for slot, while fewer than
// three of it are out; the ones out are left out. Three out and the picker
// chooses the eleven itself.
TEST_F(CompetitionProgressTest, PresetElevenStartsUnlessThreeAreOut)
{
    world.Stop();
    const int32_t club = ClubId(1);
    attrib.edition.push_back(club);
    WorldLineupSpec preset;
    preset.club = club;
    preset.lineup[0][0] = 16; // the keeper, then the squad from its end
    for (int i = 1; i < 11; i++) preset.lineup[0][i] = 32 - i;
    attrib.lineups.push_back(preset);
    world.Start(&attrib, &names);
    Competition_Construct(Comp());
    ASSERT_EQ(Start(COMPETITION_LEAGUE, 4, 1, 1, 1), COMPSTART_OK);
    auto pick = [&] {
        ResultSimRequest r = NoRequest();
        EXPECT_EQ(ResultSim_PickSquadLineup(club, &r), RESULTSIM_OK);
        return r;
    };
    ResultSimRequest r = pick();
    for (int s = 0; s < 11; s++) EXPECT_EQ(r.ids[s], preset.lineup[0][s]) << s;

    Competition_SetSuspension(preset.lineup[0][3], 1);
    Competition_SetSuspension(preset.lineup[0][7], 1);
    r = pick();
    for (int s = 0; s < 11; s++) {
        if (s == 3 || s == 7) {
            EXPECT_FALSE(Holds(r.ids, 16, preset.lineup[0][s])) << s;
        } else {
            EXPECT_EQ(r.ids[s], preset.lineup[0][s]) << s;
        }
    }

    Competition_SetSuspension(preset.lineup[0][9], 1);
    r = pick();
    int kept = 0;
    for (int s = 1; s < 11; s++) kept += r.ids[s] == preset.lineup[0][s];
    EXPECT_LT(kept, 10 - 3) << "the preset should no longer place its men";
}
