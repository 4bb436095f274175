// A tournament record from outside that has passed the record's checks,
// moved forward: tables, lists and queries, the current round's computer
// fixtures simulated, rounds played out and advanced with their draws, the
// rest simulated, the champion asked for, round names and titles formatted.
// Nothing may read or write past the record, and the record must still pass
// its checks afterwards. The input lies over a started 8-team cup of a
// small test world (4 of its clubs have squads), so an empty input plays
// that cup through.
#include "Core/system/CRand.h"
#include "game/data/ClubNameTable.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/data/ResultSim.h"
#include "tests/support/TestWorld.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok) abort();
}

std::vector<uint8_t> s_start;

void Start()
{
    static TestWorld *world = nullptr;
    if (world) return;
    world = new TestWorld;
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    TestWorld_MakePlayers(&attrib, &names, 64, {0, 16, 32, 48});
    for (int c = 0; c < 4; c++) {
        WorldClubSpec club;
        club.id = (int16_t)ClubNameTable_GetEntry(c)->clubId;
        for (int i = 0; i < 16; i++) club.players[i] = c * 16 + i;
        attrib.clubs.push_back(club);
        attrib.lists[0][0].push_back(club.id);
    }
    world->Start(&attrib, &names);
    Competition *competition = GameData::GetCompetition();
    Competition_Construct(competition);
    CompetitionRules rules;
    Competition_InitRules(&rules);
    rules.kind = COMPETITION_CUP;
    rules.teamCount = 8;
    rules.legs = 2;
    rules.groupCount = 1;
    for (int i = 0; i < 8; i++) rules.teams[i] = CompetitionRulesTeam{ClubNameTable_GetEntry(i)->clubId, i == 2};
    CRand_Seed(1);
    Competition_Start(competition, &rules);
    s_start.resize(TOURNAMENT_BYTES);
    Competition_CopyRecordOut(s_start.data());
}

void StillChecked()
{
    Check(Competition_CheckRecord(Competition_GetRecord(), TOURNAMENT_BYTES) == TOURNAMENT_CHECK_OK);
}

void AskEverything(Competition *c)
{
    Competition_BuildLeagueTable(c);
    Competition_BuildGroupTable(c);
    Competition_BuildResultsList(c);
    Competition_BuildUpcomingList(c);
    Competition_BuildTopScorers(c);
    Competition_GetWinner();
    Competition_CountUsersOut();
    Competition_CountUsersWithoutFixture();
    Competition_GetUserTeamGroup();
    Competition_IsKnockoutOnly();
    Competition_IsLatestRoundGroup();
    Competition_IsGroupRoundPlayed();
    Competition_SortTeamsByName();
    for (int t = 0; t < Competition_GetTeamCount(); t++) {
        const int32_t club = Competition_GetTeamId(t);
        Competition_GetTablePosition(club);
        Competition_IsTeamEliminated(club);
        Competition_IsClubInKnockout(club);
        Competition_CountPlayedByClub(club);
        Check(Competition_IsChampion(club) == Competition_IsChampionAgain(club));
        int a, b, d;
        Competition_GetClubRuns(club, &a, &b, &d);
    }
    char title[64];
    for (uint8_t *round = Competition_GetRound(0); round; round = Competition_NextRound(round)) {
        Check(Competition_FormatRoundTitle(title, sizeof title, round) == title);
        Check(std::strlen(title) < sizeof title);
        Competition_GetRoundName(round);
        for (int i = 0; i < TOURNAMENT_ROUND_SLOTS; i++)
            if (const uint8_t *f = Competition_GetRoundFixture(round, i)) {
                Competition_GetTieWinner(round, f);
                int h, w;
                Competition_GetDisplayScores(round, f, &h, &w, 1);
                // Goal minutes never run past the entries given.
                uint8_t minutes[2][17];
                std::memset(minutes, 0xFF, sizeof minutes);
                ResultSim_SpreadGoalMinutes(round, f, minutes[0], minutes[1], 16);
                Check(minutes[0][16] == 0xFF && minutes[1][16] == 0xFF);
            }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Start();
    std::vector<uint8_t> image = s_start;
    std::memcpy(image.data(), data, size < image.size() ? size : image.size());
    if (Competition_CheckRecord(image.data(), (uint32_t)image.size()) != TOURNAMENT_CHECK_OK) return 0;
    Competition_CopyRecordIn(image.data());
    Competition *competition = GameData::GetCompetition();
    Competition_RefreshFromRecord(competition);
    CRand_Seed(size);
    AskEverything(competition);
    Competition_SimulateCpuFixtures(1);
    StillChecked();
    for (int i = 0; i < 3; i++) {
        Competition_PlayOutRound();
        StillChecked();
    }
    if (uint8_t *current = Competition_GetCurrentRound()) Competition_DrawAfterRound(current);
    StillChecked();
    // A long record is simulated whole only now and then, to keep runs quick.
    if (Competition_GetFixtureCount() <= 64 || (size & 7) == 0) Competition_SimulateRemaining();
    StillChecked();
    AskEverything(competition);
    return 0;
}
