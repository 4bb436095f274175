// The competition's hot paths over a test world of 48 clubs: the league
// table of 48 teams built and sorted, beside std::sort of the same rows by
// the same key (budget 2x); one simulated fixture (budget 50 us); a 24-team
// two-leg league, 552 fixtures, simulated whole (budget 40 ms).
#include "Core/system/CRand.h"
#include "game/data/ClubNameTable.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/data/WorldDb.h"
#include "tests/support/TestWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Times the competition code over one world of generated clubs that the benchmarks share. Each
// benchmark calls StartWorld first, which does its work only once, and then sets up the single
// Competition held by GameData, either through FillTable, by adding teams and a round by hand, or
// from a set of rules. Because that object carries over from one benchmark to the next, each must
// reset or restart it before measuring. Fixed random seeds keep the inputs repeatable between
// runs.
constexpr int kClubs = 48;

// The entry is dereferenced unchecked, so the index must be one the name table holds; callers here
// stay within 0 to 47.
int32_t ClubId(int entry) { return ClubNameTable_GetEntry(entry)->clubId; }

void StartWorld()
{
    // Never deleted, so the world outlives every benchmark that uses it.
    static TestWorld *world = nullptr;
    if (world) return;
    world = new TestWorld;
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    TestWorld_MakePlayers(&attrib, &names, kClubs * 16, {});
    for (int c = 0; c < kClubs; c++) {
        WorldClubSpec club;
        club.id = (int16_t)ClubId(c);
        for (int i = 0; i < 16; i++) {
            // Each club owns its own block of 16 player indices: club 2 has 32 to 47. The last
            // index is 767, matching the kClubs * 16 players made above.
            club.players[i] = c * 16 + i;
            // Values run from 40 to 89 and vary by club, player and attribute: club 1, player 2,
            // attribute 3 gives 40 + 16 = 56.
            for (int a = 0; a < 19; a++)
                WorldDbWriter_SetAttribute(&attrib.players[c * 16 + i], a, (int8_t)(40 + (c * 7 + i * 3 + a) % 50));
        }
        attrib.players[c * 16].position[0][0] = 0;
        attrib.clubs.push_back(club);
        attrib.lists[0][0].push_back(club.id);
    }
    world->Start(&attrib, &names);
    Competition_Construct(GameData::GetCompetition());
}

// 48 teams with results that leave many ties on points, and three rounds of
// 16 played fixtures for the away goals.
void FillTable()
{
    Competition_Reset();
    std::mt19937 rng(5);
    for (int c = 0; c < kClubs; c++) {
        const int32_t id = ClubId(c);
        Competition_AddTeam(id);
        for (int i = 0; i < (int)(rng() % 6); i++) Competition_AddWin(id);
        for (int i = 0; i < (int)(rng() % 4); i++) Competition_AddDraw(id);
        Competition_AddGoalsFor(id, (int)(rng() % 12));
        Competition_AddGoalsAgainst(id, (int)(rng() % 12));
    }
    Competition_InitRounds(3);
    for (int r = 0; r < 3; r++) {
        uint8_t *round = Competition_GetRound(r);
        for (int i = 0; i < 16; i++) {
            // Home and away indices lie 16, 20 and 24 apart in rounds 0, 1 and 2, so no club meets
            // itself or appears twice in a round. Round 1 pairs 1 to 16 with 21 to 36.
            Competition_AddFixture(round, ClubId((i + r) % kClubs), ClubId((i + 16 + 5 * r) % kClubs));
            uint8_t *f = Competition_GetRoundFixture(round, i);
            f[FIXTURE_HOME_GOALS] = (uint8_t)(rng() % 4);
            f[FIXTURE_AWAY_GOALS] = (uint8_t)(rng() % 4);
        }
    }
}

// Higher values come first for each number, and the name settles what is still level. Identical
// rows return false both ways, as std::sort requires.
bool LeagueBefore(const CompetitionTableRow &a, const CompetitionTableRow &b)
{
    if (a.points != b.points) return a.points > b.points;
    if (a.goalDifference != b.goalDifference) return a.goalDifference > b.goalDifference;
    if (a.goalsFor != b.goalsFor) return a.goalsFor > b.goalsFor;
    if (a.awayGoals != b.awayGoals) return a.awayGoals > b.awayGoals;
    return std::strcmp(a.name, b.name) < 0;
}

void BM_BuildLeagueTable48(benchmark::State &state)
{
    StartWorld();
    FillTable();
    Competition *c = GameData::GetCompetition();
    for (auto _ : state) {
        Competition_BuildLeagueTable(c);
        benchmark::DoNotOptimize(c->table[0].clubId);
    }
}
BENCHMARK(BM_BuildLeagueTable48);

// The naive alternative: the same 48 rows, already filled, in team order,
// put in order by std::sort with the same key.
void BM_StdSortRows48(benchmark::State &state)
{
    StartWorld();
    FillTable();
    Competition *c = GameData::GetCompetition();
    Competition_BuildLeagueTable(c);
    // Back into team order, as the build fills them before its sort.
    std::vector<CompetitionTableRow> teamOrder(c->table, c->table + kClubs);
    // A linear search, affordable because it runs before the timed loop. An unknown club gets 48
    // and would sort last.
    auto teamIndex = [](int32_t club) {
        for (int t = 0; t < kClubs; t++)
            if (Competition_GetTeamId(t) == club) return t;
        return kClubs;
    };
    std::sort(teamOrder.begin(), teamOrder.end(), [&](const CompetitionTableRow &a, const CompetitionTableRow &b) {
        return teamIndex(a.clubId) < teamIndex(b.clubId);
    });
    std::vector<CompetitionTableRow> rows(kClubs);
    for (auto _ : state) {
        // Restores the unsorted input, since otherwise every pass after the first would sort rows
        // already in order. The copy is part of the measured time.
        rows = teamOrder;
        std::sort(rows.begin(), rows.end(), LeagueBefore);
        benchmark::DoNotOptimize(rows[0].clubId);
    }
}
BENCHMARK(BM_StdSortRows48);

void BM_SimulateOneFixture(benchmark::State &state)
{
    StartWorld();
    Competition_Reset();
    Competition_AddTeam(ClubId(0));
    Competition_AddTeam(ClubId(1));
    Competition_SetKind(COMPETITION_LEAGUE);
    CRand_Seed(11);
    int64_t n = 0;
    for (auto _ : state) {
        // Building the round stays off the clock, leaving the simulation and the goal sum as the
        // timed work.
        state.PauseTiming();
        // A fresh round each time; the events list holds 3000.
        Competition_InitRounds(1);
        uint8_t *round = Competition_GetRound(0);
        round[ROUND_BYTE_KIND] = ROUND_LEAGUE;
        round[ROUND_BYTE_STAGE] = STAGE_LEAGUE_WEEK;
        round[ROUND_BYTE_LEG] = LEG_SINGLE;
        Competition_AddFixture(round, ClubId(0), ClubId(1));
        uint8_t *f = Competition_GetRoundFixture(round, 0);
        if (Competition_GetEventCount() > 2800) {
            Competition_Reset();
            Competition_AddTeam(ClubId(0));
            Competition_AddTeam(ClubId(1));
            Competition_SetKind(COMPETITION_LEAGUE);
        }
        state.ResumeTiming();
        Competition_SimulateFixture(round, f);
        n += (int8_t)f[FIXTURE_HOME_GOALS];
    }
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_SimulateOneFixture)->Unit(benchmark::kMicrosecond);

void BM_SimulateWholeLeague24(benchmark::State &state)
{
    StartWorld();
    CompetitionRules rules;
    for (auto _ : state) {
        state.PauseTiming();
        Competition_InitRules(&rules);
        rules.kind = COMPETITION_LEAGUE;
        rules.teamCount = 24;
        rules.legs = 2;
        rules.groupCount = 1;
        for (int i = 0; i < 24; i++) rules.teams[i] = CompetitionRulesTeam{ClubId(i), 0};
        // Seeded inside the loop, unlike the single-fixture benchmark, so each iteration starts
        // its league from the same random state.
        CRand_Seed(3);
        Competition_Start(GameData::GetCompetition(), &rules);
        state.ResumeTiming();
        Competition_SimulateRemaining();
        benchmark::DoNotOptimize(Competition_GetLeader());
    }
    // With 24 teams meeting home and away, this is 24 * 23 = 552.
    state.counters["fixtures"] = Competition_GetFixtureCount();
}
BENCHMARK(BM_SimulateWholeLeague24)->Unit(benchmark::kMillisecond);

} // namespace
