// A tournament record from outside (a loaded "Tournaments" file's payload)
// through the record's checks and then its queries: a record the checks
// accept is walked round by round, fixture by fixture and event by event,
// and refreshed into the competition's rules, without reading past it. A
// short input lies over a freshly reset record.
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "tests/support/TestRecord.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok) abort();
}

std::vector<uint8_t> s_fresh;

void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    TestRecord_Start();
    s_fresh.resize(TOURNAMENT_BYTES);
    Competition_CopyRecordOut(s_fresh.data());
}

void WalkRound(uint8_t *round)
{
    Check(Competition_GetRoundIndex(round) >= 0);
    const int count = Competition_CountFixtures(round);
    Check(count >= 0 && count <= TOURNAMENT_ROUND_SLOTS);
    Competition_IsRoundComplete(round);
    Competition_GetNextFixture(round);
    for (int i = 0; i < TOURNAMENT_ROUND_SLOTS; i++) {
        uint8_t *fixture = Competition_GetRoundFixture(round, i);
        if (!fixture) continue;
        const uint8_t *record = Competition_GetRecord();
        Check(fixture >= record + TOURNAMENT_FIXTURES && fixture < record + TOURNAMENT_EVENTS);
        Competition_GetTieBreakAtMinute(round, fixture, 95);
        int home = 0, away = 0;
        Competition_GetFirstLegScores(round, fixture, &home, &away);
        uint8_t *otherRound = nullptr, *otherFixture = nullptr;
        Competition_FindSecondLeg(&otherRound, &otherFixture, round, fixture);
        for (int e = 0; e < 128; e++) {
            const uint8_t *event = Competition_GetFixtureEvent(fixture, e);
            if (!event) continue;
            Check(event >= record + TOURNAMENT_EVENTS && event + 2 <= record + TOURNAMENT_FIXTURE_COUNT);
            Competition_GetEventPlayerId(fixture, event);
        }
        Competition_GetLastFixtureEvent(fixture);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Start();
    std::vector<uint8_t> image = s_fresh;
    std::memcpy(image.data(), data, size < image.size() ? size : image.size());
    if (Competition_CheckRecord(image.data(), (uint32_t)image.size()) != TOURNAMENT_CHECK_OK) return 0;
    Competition_CopyRecordIn(image.data());
    int rounds = 0;
    for (uint8_t *round = Competition_GetRound(0); round; round = Competition_NextRound(round)) {
        WalkRound(round);
        Check(++rounds <= TOURNAMENT_MAX_ROUNDS);
    }
    // The walk starts at the round numbered 0, wherever it lies, so it sees
    // at most the rounds the record holds.
    Check(rounds <= Competition_CountRounds());
    if (uint8_t *current = Competition_GetCurrentRound()) WalkRound(current);
    Competition_FindNextUserRound();
    const int teams = Competition_GetTeamCount();
    Check(teams >= 0 && teams <= TOURNAMENT_MAX_TEAMS);
    for (int t = 0; t < teams; t++) {
        const int32_t club = Competition_GetTeamId(t);
        Competition_GetPoints(club);
        Competition_GetGoalsAgainst(club);
        Competition_GetTeamGroup(club);
        Competition_FindTableRow(club);
        Competition_GetUserOfTeam(club);
    }
    for (int h = 0; h < Competition_GetUserTeamCount(); h++) Competition_GetUserTeamClub(h);
    for (int32_t player = 0; player < 64; player++) {
        Competition_GetGoals(player);
        Competition_GetInjuryKind(player);
        Competition_GetPlayerFitness(player);
    }
    Check(std::strlen(Competition_GetName()) < TOURNAMENT_NAME_BYTES);
    Competition_RefreshFromRecord(GameData::GetCompetition());
    return 0;
}
