// Setting a competition up from its rules: the generators' rounds and
// fixtures, the pairing tables, the draw, the refusals, the refresh from a
// loaded record, and the least progress the front end needs.
#include "game/data/Competition.h"

#include "Core/system/CRand.h"
#include "game/data/ClubNameTable.h"
#include "game/data/GameData.h"
#include "game/data/MatchInfo.h"
#include "game/data/SaveGame.h"
#include "game/data/WorldDb.h"
#include "tests/support/TestRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace {

// Starts competitions from a small set of rules and checks what lands in the shared record:
// rounds, fixtures, teams and user numbers. Each test calls Start, which fills the rules and hands
// them to Competition_Start, then reads the outcome back through the global Competition_ getters
// rather than from the object. The record must exist before anything else runs, so SetUp opens it
// first and TearDown closes it last. Draws take their numbers from CRand, which SetUp seeds with a
// fixed value so that runs repeat.
class CompetitionSetupTest : public testing::Test {
protected:
    void SetUp() override
    {
        TestRecord_Start();
        ASSERT_EQ(Competition_IsAvailable(), 1);
        Competition_Construct(&competition);
        CRand_Seed(1234);
    }
    void TearDown() override
    {
        // One test installs hooks of its own; clearing them here keeps later tests from calling
        // into it.
        Competition_SetHooks(nullptr);
        TestRecord_Stop();
    }
    // Clubs 200.. played by the computer unless marked human.
    int Start(int kind, int teams, int legs, int groups, int qualifiers = 2, std::vector<int> humans = {})
    {
        Competition_InitRules(&rules);
        rules.kind = kind;
        rules.teamCount = teams;
        rules.legs = legs;
        rules.groupCount = groups;
        rules.qualifiers = qualifiers;
        // 35 characters, longer than the record keeps: the refresh test reads back only the first
        // 23, "A long competition name".
        std::strcpy(rules.name, "A long competition name that is cut");
        rules.prizeId = 7;
        rules.origin = -1;
        // teamCount may claim more teams than the list has room for (one test says 40), so the
        // second condition keeps the writes inside the array.
        for (int i = 0; i < teams && i < RULES_MAX_TEAMS; i++) rules.teams[i] = CompetitionRulesTeam{200 + i, 0};
        // The values are positions in the list, not club ids: {0, 2} marks clubs 200 and 202.
        for (int h : humans) rules.teams[h].human = 1;
        return Competition_Start(&competition, &rules);
    }
    Competition competition;
    CompetitionRules rules;
};

using Pair = std::pair<int32_t, int32_t>;

std::vector<Pair> Fixtures(int number)
{
    std::vector<Pair> out;
    const uint8_t *round = Competition_GetRound(number);
    // Slots are read in order and empty ones skipped, so an index in the result is not a slot
    // number: fixtures in slots 0, 1 and 5 come back as entries 0 to 2. A round still waiting for
    // its teams gives an empty list.
    for (int i = 0; i < 16; i++)
        if (const uint8_t *f = Competition_GetRoundFixture(round, i))
            out.push_back({Competition_GetFixtureHome(f), Competition_GetFixtureAway(f)});
    return out;
}

std::vector<int> RoundBytes(int number, uint32_t which)
{
    std::vector<int> out;
    // Here number is a count of rounds, not the index of one as in Fixtures. Callers assert the
    // round count first, because a round beyond the end is null and would be dereferenced.
    for (int i = 0; i < number; i++) out.push_back(Competition_GetRound(i)[which]);
    return out;
}

// A club by its place in the record's team order, which the draw may have changed from the order
// of the rules. Expectations written with it hold for any drawn order.
int32_t T(int i) { return Competition_GetTeamId(i); }

} // namespace

TEST_F(CompetitionSetupTest, AFourTeamLeagueMeetsEveryPairOnceACycle)
{
    ASSERT_EQ(Start(COMPETITION_LEAGUE, 4, 1, 1), COMPSTART_OK);
    EXPECT_EQ(Competition_GetKind(), COMPETITION_LEAGUE);
    // Four teams make 4 * 3 / 2 = 6 pairs, two to a round, hence three rounds.
    ASSERT_EQ(Competition_CountRounds(), 3);
    // No club has a name here: sorting keeps the order the method gives.
    EXPECT_EQ(Fixtures(0), (std::vector<Pair>{{T(0), T(3)}, {T(1), T(2)}}));
    EXPECT_EQ(Fixtures(2), (std::vector<Pair>{{T(1), T(3)}, {T(2), T(0)}}));
    EXPECT_EQ(Fixtures(1), (std::vector<Pair>{{T(3), T(2)}, {T(0), T(1)}}));
    EXPECT_EQ(RoundBytes(3, ROUND_BYTE_KIND), (std::vector<int>{ROUND_LEAGUE, ROUND_LEAGUE, ROUND_LEAGUE}));
    EXPECT_EQ(RoundBytes(3, ROUND_BYTE_STAGE), (std::vector<int>{1, 1, 1}));

    ASSERT_EQ(Start(COMPETITION_LEAGUE, 4, 2, 1), COMPSTART_OK);
    ASSERT_EQ(Competition_CountRounds(), 6);
    EXPECT_EQ(Competition_GetLegs(), 2);
    // The second cycle repeats the first with the grounds swapped, slot by slot: T(0) at home to
    // T(3) in round 0 returns as T(3) at home to T(0) in round 3.
    for (int r = 0; r < 3; r++) {
        std::vector<Pair> back = Fixtures(r + 3), mirrored;
        for (Pair p : Fixtures(r)) mirrored.push_back({p.second, p.first});
        EXPECT_EQ(back, mirrored) << r;
    }
}

TEST_F(CompetitionSetupTest, KnockoutRoundsByTeamsAndLegs)
{
    struct Case {
        int teams, legs;
        // One entry per round. Leg bytes 15 and 16 are the two legs of a tie and 0 is a single
        // match. With eight teams and two legs the final is still one match, giving 2 + 2 + 1 = 5
        // rounds; with two teams the final is the whole cup and does take both legs.
        std::vector<int> stages, legBytes;
    } cases[] = {
        {8, 1, {4, 5, 6}, {0, 0, 0}},
        {8, 2, {4, 4, 5, 5, 6}, {15, 16, 15, 16, 0}},
        {16, 1, {2, 4, 5, 6}, {0, 0, 0, 0}},
        {32, 1, {2, 3, 4, 5, 6}, {0, 0, 0, 0, 0}},
        {2, 1, {6}, {0}},
        {2, 2, {6, 6}, {15, 16}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.teams * 10 + c.legs);
        ASSERT_EQ(Start(COMPETITION_CUP, c.teams, c.legs, 1), COMPSTART_OK);
        const int rounds = (int)c.stages.size();
        ASSERT_EQ(Competition_CountRounds(), rounds);
        EXPECT_EQ(RoundBytes(rounds, ROUND_BYTE_STAGE), c.stages);
        EXPECT_EQ(RoundBytes(rounds, ROUND_BYTE_LEG), c.legBytes);
        // The draw: every team once in the first round; later rounds wait
        // for winners.
        std::set<int32_t> seen;
        for (Pair p : Fixtures(0)) seen.insert({p.first, p.second});
        EXPECT_EQ((int)seen.size(), c.teams);
        // Picks a round after the opening tie: round 2 when two legs fill rounds 0 and 1,
        // otherwise the last one. It must be empty, except where it belongs to the opening tie
        // itself: a two-team cup has its one fixture there at once.
        EXPECT_EQ(Competition_CountFixtures(Competition_GetRound(c.legs == 2 && c.teams > 2 ? 2 : rounds - 1)),
                  rounds == 1 || (c.teams == 2 && c.legs == 2) ? c.teams / 2 : 0);
        // Both legs are drawn together, so round 1 is already filled with round 0's pairs
        // reversed.
        if (c.legs == 2) {
            std::vector<Pair> mirrored;
            for (Pair p : Fixtures(0)) mirrored.push_back({p.second, p.first});
            EXPECT_EQ(Fixtures(1), mirrored);
        }
    }
}

TEST_F(CompetitionSetupTest, SixteenTeamsInTwoGroupsPlaySevenRoundsThenSemiFinalAndFinal)
{
    ASSERT_EQ(Start(COMPETITION_CUP, 16, 1, 2, 2), COMPSTART_OK);
    ASSERT_EQ(Competition_CountRounds(), 9);
    // Two groups of eight need seven rounds each, played side by side. Two qualifiers from each
    // leave four teams, so a semi-final (5) and a final (6) follow. The leg byte numbers the group
    // rounds from 1 and is 0 in the knockout.
    EXPECT_EQ(RoundBytes(9, ROUND_BYTE_STAGE), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 5, 6}));
    EXPECT_EQ(RoundBytes(9, ROUND_BYTE_LEG), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 0}));
    EXPECT_EQ(Competition_GetGroupCount(), 2);
    std::set<Pair> met;
    for (int r = 0; r < 7; r++) {
        ASSERT_EQ(Fixtures(r).size(), 8u) << r;
        std::set<int32_t> playing;
        for (Pair p : Fixtures(r)) {
            EXPECT_EQ(Competition_GetTeamGroup(p.first), Competition_GetTeamGroup(p.second));
            // Putting the smaller id first makes home and away meetings the same key, so a
            // repeated pair fails the insert.
            EXPECT_TRUE(met.insert({std::min(p.first, p.second), std::max(p.first, p.second)}).second);
            playing.insert(p.first);
            playing.insert(p.second);
        }
        EXPECT_EQ(playing.size(), 16u) << "everyone plays once in round " << r;
    }
    // Eight teams make 8 * 7 / 2 = 28 pairs in each group.
    EXPECT_EQ(met.size(), 2u * 28u);
    // Groups are runs of the team order: places 0 to 7 are group 0, places 8 to 15 group 1.
    for (int i = 0; i < 16; i++) EXPECT_EQ(Competition_GetTeamGroup(T(i)), i / 8);
    EXPECT_EQ(Competition_CountFixtures(Competition_GetRound(7)), 0);
}

TEST(CompetitionPairingTest, TablesListEachPairOnceInRoundOrder)
{
    int8_t pairs[64][2];
    ASSERT_EQ(Competition_MakePairingTable(2, pairs, 64), 1);
    EXPECT_EQ(pairs[0][0], 0);
    EXPECT_EQ(pairs[0][1], 1);
    ASSERT_EQ(Competition_MakePairingTable(4, pairs, 64), 6);
    // The order counts here: taken two at a time, the rows are three rounds in which each of the
    // four teams plays once.
    const int want4[6][2] = {{2, 0}, {1, 3}, {0, 1}, {2, 3}, {1, 2}, {0, 3}};
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(pairs[i][0], want4[i][0]) << i;
        EXPECT_EQ(pairs[i][1], want4[i][1]) << i;
    }
    // An odd and an even size, giving 10 and 28 pairs. Only the number of pairs and their
    // uniqueness are checked, not their order.
    for (int m : {5, 8}) {
        const int n = Competition_MakePairingTable(m, pairs, 64);
        ASSERT_EQ(n, m * (m - 1) / 2) << m;
        std::set<Pair> seen;
        for (int i = 0; i < n; i++)
            EXPECT_TRUE(seen.insert({std::min(pairs[i][0], pairs[i][1]), std::max(pairs[i][0], pairs[i][1])}).second)
                << m << " pair " << i;
    }
    EXPECT_EQ(Competition_MakePairingTable(1, pairs, 64), 0);
}

TEST_F(CompetitionSetupTest, HumansAreAddedFirstAndAllButOneHumanKeepsTheListOrder)
{
    ASSERT_EQ(Start(COMPETITION_LEAGUE, 4, 1, 1, 2, {0, 2, 3}), COMPSTART_OK);
    for (int i = 0; i < 4; i++) EXPECT_EQ(T(i), 200 + i);
    // Users are numbered by counting the human teams in list order, so club 203 is at place 3 but
    // is user 2.
    EXPECT_EQ(Competition_GetUserTeamCount(), 3);
    EXPECT_EQ(Competition_GetUserOfTeam(200), 0);
    EXPECT_EQ(Competition_GetUserOfTeam(202), 1);
    EXPECT_EQ(Competition_GetUserOfTeam(203), 2);
    EXPECT_EQ(Competition_GetUserOfTeam(201), -1);
    // Two computer teams: the order is drawn, and moves with some seed.
    bool moved = false;
    for (uint32_t seed = 1; seed <= 8; seed++) {
        // The order is drawn inside Start, so the seed has to be set before it.
        CRand_Seed(seed);
        ASSERT_EQ(Start(COMPETITION_LEAGUE, 4, 1, 1, 2, {0, 2}), COMPSTART_OK);
        std::vector<int32_t> order;
        for (int i = 0; i < 4; i++) order.push_back(T(i));
        // A single seed may happen to draw the list order, so one change among the eight seeds is
        // enough. The comparison must come before the sort below, which destroys the drawn order.
        moved = moved || order != std::vector<int32_t>{200, 201, 202, 203};
        std::sort(order.begin(), order.end());
        // Sorted, the draw must still hold the same four clubs, none lost or doubled.
        EXPECT_EQ(order, (std::vector<int32_t>{200, 201, 202, 203}));
    }
    EXPECT_TRUE(moved);
}

TEST_F(CompetitionSetupTest, ARoundSortsByHomeClubNameWithEmptySlotsLast)
{
    const int32_t a = ClubNameTable_GetEntry(10)->clubId, b = ClubNameTable_GetEntry(11)->clubId,
                  c = ClubNameTable_GetEntry(12)->clubId;
    WorldDb_RenameClub(a, "Cardon");
    WorldDb_RenameClub(b, "Aubry");
    WorldDb_RenameClub(c, "Belmar");
    // The round is built by hand without Start, so the slots can be arranged freely before
    // sorting.
    ASSERT_EQ(Competition_InitRounds(1), 1);
    uint8_t *round = Competition_GetRound(0);
    for (int32_t home : {a, b, c}) ASSERT_EQ(Competition_AddFixture(round, home, 1), 1);
    // Empty slots before the last one: c's fixture moves to slot 5.
    round[ROUND_FIXTURE_SLOTS + 2 * 5] = round[ROUND_FIXTURE_SLOTS + 2 * 2];
    round[ROUND_FIXTURE_SLOTS + 2 * 5 + 1] = round[ROUND_FIXTURE_SLOTS + 2 * 2 + 1];
    // A slot is two bytes holding a fixture's number, and 0xFF in both marks it empty.
    round[ROUND_FIXTURE_SLOTS + 2 * 2] = round[ROUND_FIXTURE_SLOTS + 2 * 2 + 1] = 0xFF;
    Competition_SortRoundByHomeName(round);
    const std::vector<Pair> sorted = Fixtures(0);
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0].first, b);
    EXPECT_EQ(sorted[1].first, c);
    EXPECT_EQ(sorted[2].first, a);
    // Fixtures skips empty slots, so slot 3 is asked for directly.
    EXPECT_EQ(Competition_GetRoundFixture(round, 3), nullptr);
}

TEST_F(CompetitionSetupTest, SetUpsTheRecordCannotHoldAreRefusedWithNoRounds)
{
    struct Case {
        // The round limit is 50: a 32-team league over two legs would need 31 * 2 = 62.
        int kind, teams, legs, groups, qualifiers, result;
    } cases[] = {
        {COMPETITION_CUP, 6, 1, 1, 2, COMPSTART_NOT_POWER_OF_TWO},
        {COMPETITION_CUP, 16, 1, 0, 2, COMPSTART_BAD_GROUPS},
        {COMPETITION_CUP, 24, 1, 3, 2, COMPSTART_BAD_GROUPS},
        {COMPETITION_LEAGUE, 32, 2, 1, 2, COMPSTART_TOO_MANY_ROUNDS},
        {COMPETITION_LEAGUE, 33, 1, 1, 2, COMPSTART_TOO_MANY_TEAMS},
        {COMPETITION_LEAGUE, 4, 3, 1, 2, COMPSTART_BAD_LEGS},
        {COMPETITION_SEASON, 6, 1, 1, 2, COMPSTART_NOT_POWER_OF_TWO},
        {COMPETITION_SEASON, 32, 2, 1, 2, COMPSTART_TOO_MANY_ROUNDS},
        {COMPETITION_SEASON, 4, 2, 1, 2, COMPSTART_TOO_MANY_ROUNDS}, // its cup finds no place
        {COMPETITION_SINGLE_MATCH, 1, 1, 1, 2, COMPSTART_TEAMS_MISSING},
        {COMPETITION_NONE, 4, 1, 1, 2, COMPSTART_NO_KIND},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind * 1000 + c.teams * 10 + c.legs);
        EXPECT_EQ(Start(c.kind, c.teams, c.legs, c.groups, c.qualifiers), c.result);
        // The same object and record serve every case, so a refusal must leave no kind, rounds or
        // fixtures behind.
        EXPECT_EQ(Competition_GetKind(), COMPETITION_NONE);
        EXPECT_EQ(Competition_CountRounds(), 0);
        EXPECT_EQ(Competition_GetFixtureCount(), 0);
        EXPECT_EQ(Competition_FindNextUserRound(), nullptr);
    }
    // A rules record that says more than 32 teams never reads past its list.
    EXPECT_EQ(Start(COMPETITION_LEAGUE, 40, 1, 1), COMPSTART_TOO_MANY_TEAMS);
    // The record itself has room for 48 teams; the 32 comes from the length of the rules' list.
    EXPECT_EQ(Competition_GetTeamCount(), 32);
}

TEST_F(CompetitionSetupTest, AnEightTeamSeasonInterleavesItsCupWithTheLeagueWeeks)
{
    ASSERT_EQ(Start(COMPETITION_SEASON, 8, 1, 1), COMPSTART_OK);
    EXPECT_EQ(Competition_GetKind(), COMPETITION_SEASON);
    EXPECT_EQ(Competition_GetExtraTimeRule(), EXTRATIME_THEN_PENALTIES);
    ASSERT_EQ(Competition_CountRounds(), 10);
    // Seven league weeks (kind 2) and three cup rounds (kind 1) at indexes 1, 5 and 9. The cup's
    // first round has stage 2 here, while an eight-team cup on its own starts at stage 4.
    EXPECT_EQ(RoundBytes(10, ROUND_BYTE_KIND), (std::vector<int>{2, 1, 2, 2, 2, 1, 2, 2, 2, 1}));
    EXPECT_EQ(RoundBytes(10, ROUND_BYTE_STAGE), (std::vector<int>{1, 2, 1, 1, 1, 5, 1, 1, 1, 6}));
    EXPECT_EQ(Fixtures(1).size(), 4u);
    // The second cup round has no fixtures until the first has winners.
    EXPECT_EQ(Fixtures(5).size(), 0u);
    std::set<Pair> met;
    for (int r : {0, 2, 3, 4, 6, 7, 8}) {
        ASSERT_EQ(Fixtures(r).size(), 4u) << r;
        for (Pair p : Fixtures(r)) EXPECT_TRUE(met.insert({std::min(p.first, p.second), std::max(p.first, p.second)}).second);
    }
    // Seven weeks of four fixtures are exactly the 28 pairs of eight teams.
    EXPECT_EQ(met.size(), 28u);
}

TEST_F(CompetitionSetupTest, RefreshFromALoadedRecordGivesTheSameRules)
{
    static int32_t s_prize, s_origin, s_calls;
    // The hook is a plain function pointer, so the lambda cannot capture and reports through
    // static variables instead.
    static const CompetitionHooks hooks = {[](int32_t prize, int32_t origin) {
        s_prize = prize;
        s_origin = origin;
        s_calls++;
    }};
    Competition_SetHooks(&hooks);
    ASSERT_EQ(Start(COMPETITION_CUP, 8, 2, 2, 1, {5}), COMPSTART_OK);
    // A copy, because the league started below overwrites the object's rules.
    const CompetitionRules started = competition.rules;
    EXPECT_STREQ(Competition_GetName(), "A long competition name");
    std::vector<uint8_t> saved(TOURNAMENT_BYTES);
    Competition_CopyRecordOut(saved.data());
    // Something else is played, then the save is loaded back.
    ASSERT_EQ(Start(COMPETITION_LEAGUE, 4, 1, 1), COMPSTART_OK);
    Competition_CopyRecordIn(saved.data());
    Competition_Construct(&competition);
    // Only the record was saved, so the rules are rebuilt from it alone.
    Competition_RefreshFromRecord(&competition);
    const CompetitionRules &r = competition.rules;
    EXPECT_EQ(r.kind, started.kind);
    EXPECT_EQ(r.teamCount, started.teamCount);
    EXPECT_EQ(r.teamsAdded, started.teamsAdded);
    EXPECT_EQ(r.legs, started.legs);
    EXPECT_EQ(r.groupCount, started.groupCount);
    EXPECT_EQ(r.teamsPerGroup, started.teamsPerGroup);
    EXPECT_EQ(r.qualifiers, started.qualifiers);
    EXPECT_EQ(r.displayType, started.displayType);
    EXPECT_EQ(r.prizeId, 7);
    EXPECT_EQ(r.origin, -1);
    EXPECT_STREQ(r.name, "A long competition name");
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(r.teams[i].clubId, T(i));
        // The draw may move the human team, so it is recognised by its club id: list place 5 is
        // club 205.
        EXPECT_EQ(r.teams[i].human, T(i) == 205 ? 1 : 0);
    }
    // The entry after the last team holds -1.
    EXPECT_EQ(r.teams[8].clubId, -1);
    EXPECT_EQ(r.nextHumanClub, 205);
    // Two starts and one refresh together call the hook just once.
    EXPECT_EQ(s_calls, 1);
    EXPECT_EQ(s_prize, 7);
    EXPECT_EQ(s_origin, -1);
}

TEST_F(CompetitionSetupTest, TheFixturesSetupDevTestStartsASingleMatch)
{
    Competition_RunDevTest(1, 0);
    EXPECT_EQ(Competition_GetKind(), COMPETITION_SINGLE_MATCH);
    ASSERT_EQ(Competition_CountRounds(), 1);
    ASSERT_EQ(Fixtures(0).size(), 1u);
    const Pair p = Fixtures(0)[0];
    // Compared as a set, since either club may be at home.
    EXPECT_EQ(std::set<int32_t>({p.first, p.second}), (std::set<int32_t>{5800, 5816}));
    // The dev test works on the game's own competition object, not on the one of this test class.
    EXPECT_EQ(GameData::GetCompetition()->rules.kind, COMPETITION_SINGLE_MATCH);
}

TEST_F(CompetitionSetupTest, AUsersFixtureIsFoundPlayedAndRecorded)
{
    ASSERT_EQ(Start(COMPETITION_LEAGUE, 4, 1, 1, 2, {0}), COMPSTART_OK);
    uint8_t *round = Competition_FindNextUserRound();
    // With four teams everyone plays every week, so the user's first fixture is in round 0.
    ASSERT_EQ(round, Competition_GetRound(0));
    uint8_t *fixture = Competition_GetNextFixture(round);
    ASSERT_NE(fixture, nullptr);
    const int32_t home = Competition_GetFixtureHome(fixture), away = Competition_GetFixtureAway(fixture);
    EXPECT_TRUE(home == 200 || away == 200);
    EXPECT_EQ(Competition_IsRoundComplete(round), 0);
    fixture[FIXTURE_HOME_GOALS] = 3;
    fixture[FIXTURE_AWAY_GOALS] = 1;
    // The goals must be in the fixture beforehand: the result is worked out from those bytes.
    Competition_RecordResult(round, fixture);
    EXPECT_EQ(Competition_GetWon(home), 1);
    EXPECT_EQ(Competition_GetLost(away), 1);
    EXPECT_EQ(Competition_GetGoalsFor(home), 3);
    EXPECT_EQ(Competition_GetGoalsAgainst(home), 1);
    EXPECT_EQ(Competition_GetGoalsFor(away), 1);
    // The user's next fixture is in the next round that holds one.
    EXPECT_NE(Competition_FindNextUserRound(), round);
    EXPECT_EQ(Competition_IsRoundComplete(round), 0); // the computer fixture is open
    // Advancing succeeds although round 0 still had its computer fixture open when called.
    EXPECT_EQ(Competition_AdvanceRound(&competition), 1);
    EXPECT_EQ(Competition_GetCurrentRound(), Competition_GetRound(1));
    // An unplayed fixture records nothing.
    uint8_t *open = Competition_GetNextFixture(Competition_FindNextUserRound());
    Competition_RecordResult(Competition_FindNextUserRound(), open);
    // Still 1, from the 3-1 match: club 200 won or lost it depending on which side it was drawn.
    EXPECT_EQ(Competition_GetWon(200) + Competition_GetDrawn(200) + Competition_GetLost(200), 1);
    EXPECT_EQ(Competition_IsCompleted(), 0);
}

TEST_F(CompetitionSetupTest, ARestartReplaysASingleMatchAndKeepsALeagueUnderWay)
{
    MatchInfo_Create();
    ASSERT_EQ(Start(COMPETITION_SINGLE_MATCH, 2, 1, 1, 2, {0}), COMPSTART_OK);
    // A reset would set the length to 2, so reading 1 after the restart shows that the setting was
    // kept.
    Competition_SetMatchLength(1);
    uint8_t *fixture = Competition_GetRoundFixture(Competition_GetRound(0), 0);
    fixture[FIXTURE_HOME_GOALS] = 4;
    Competition_Restart(&competition);
    EXPECT_EQ(Competition_GetMatchLength(), 1);
    // Goals of -1 mean not played. The byte is unsigned, so without the cast it would read 255.
    EXPECT_EQ((int8_t)Competition_GetRoundFixture(Competition_GetRound(0), 0)[FIXTURE_HOME_GOALS], -1);
    EXPECT_EQ(MatchInfo_GetRememberedFixture(), Competition_GetRoundFixture(Competition_GetRound(0), 0));

    ASSERT_EQ(Start(COMPETITION_LEAGUE, 4, 1, 1, 2, {0}), COMPSTART_OK);
    // Slot 1 is played and slot 0 left open, so the league is under way with a fixture still to
    // come in the same round.
    uint8_t *played = Competition_GetRoundFixture(Competition_GetRound(0), 1);
    played[FIXTURE_HOME_GOALS] = played[FIXTURE_AWAY_GOALS] = 2;
    Competition_RecordResult(Competition_GetRound(0), played);
    Competition_Restart(&competition);
    EXPECT_EQ(Competition_GetDrawn(Competition_GetFixtureHome(played)), 1);
    // The league goes on from the round's next open fixture instead of starting over.
    EXPECT_EQ(MatchInfo_GetRememberedFixture(), Competition_GetNextFixture(Competition_GetRound(0)));
    MatchInfo_Free();
}
