#include "game/data/Competition.h"

#include "game/shell/ServiceLog.h"

void Competition_Restart(Competition *) { ServiceLog_Record("Competition_Restart", 0); }

namespace {
int s_teamCount;
}

void Competition_InitRules(CompetitionRules *rules, int32_t kind, int32_t word2, int32_t word3, int32_t word4)
{
    ServiceLog_Record("Competition_InitRules", kind);
    if (rules) *rules = CompetitionRules{kind, word2, word3, word4};
    s_teamCount = 0;
}

int Competition_AddTeam(int32_t clubId)
{
    ServiceLog_Record("Competition_AddTeam", clubId);
    if (s_teamCount >= 48) return 0;
    s_teamCount++;
    return 1;
}

int Competition_GetTeamCount() { return s_teamCount; }
void Competition_Start(CompetitionRules *rules) { ServiceLog_Record("Competition_Start", rules ? rules->kind : -1); }
void Competition_ProcessResults() { ServiceLog_Record("Competition_ProcessResults", 0); }
void Competition_DestroyRules(CompetitionRules *) { ServiceLog_Record("Competition_DestroyRules", 0); }

void Competition_RunDevTest(int32_t fixturesSetupTest, int32_t matchesTest)
{
    static const int32_t kSix[] = {5800, 5816, 5851, 5853, 5861, 5908};
    static const int32_t kTwenty[] = {5800, 5877, 5895, 5930, 5935, 5952, 6019, 6070, 6106, 5886,
                                      6111, 6156, 6189, 6232, 6243, 6247, 6262, 6293, 6328, 6368};
    CompetitionRules rules{};
    if (fixturesSetupTest) {
        Competition_InitRules(&rules, 0, 2, 1, 1);
        for (int32_t club : kSix) Competition_AddTeam(club);
        Competition_Start(&rules);
    } else if (matchesTest) {
        Competition_InitRules(&rules, 3, 16, 1, 2);
        for (int32_t club : kTwenty) Competition_AddTeam(club);
        Competition_Start(&rules);
        Competition_ProcessResults();
    } else {
        return;
    }
    Competition_DestroyRules(&rules);
}

namespace {
int s_kind = 8;
int32_t s_userClub[4] = {-1, -1, -1, -1};
} // namespace

int Competition_GetKind() { return s_kind; }
void Competition_SetKind(int kind) { s_kind = kind; }

void Competition_Reset()
{
    ServiceLog_Record("Competition_Reset", 0);
    Competition_ClearFixtures();
    s_teamCount = 0;
    s_kind = 8;
    for (int32_t &c : s_userClub) c = -1;
}

int Competition_AddUserTeam(int userIndex, int32_t clubId)
{
    ServiceLog_Record("Competition_AddUserTeam", clubId);
    if (userIndex < 0 || userIndex > 3) return 0;
    s_userClub[userIndex] = clubId;
    return 1;
}

void Competition_SetMatchRules(int32_t skill, int32_t, int32_t)
{
    ServiceLog_Record("Competition_SetMatchRules", skill);
}

void Competition_AddAppearance(int32_t playerId) { ServiceLog_Record("Competition_AddAppearance", playerId); }
void Competition_AddPlayerGoals(int32_t playerId, int32_t, int32_t)
{
    ServiceLog_Record("Competition_AddPlayerGoals", playerId);
}
void Competition_AddPlayerCard(int32_t playerId, int32_t) { ServiceLog_Record("Competition_AddPlayerCard", playerId); }
void Competition_AddPlayerBookings(int32_t, int32_t, int32_t) {}
void Competition_GiveRandomInjury(int32_t playerId) { ServiceLog_Record("Competition_GiveRandomInjury", playerId); }
void Competition_SetPlayerFitness(int32_t playerId, int32_t)
{
    ServiceLog_Record("Competition_SetPlayerFitness", playerId);
}

#include <cstring>

namespace {
constexpr int kRounds = 8, kFixturesPerRound = 8, kFixtureBytes = 96;
uint8_t s_fixtures[kRounds][kFixturesPerRound][kFixtureBytes];
int s_fixtureCount[kRounds];
} // namespace

int Competition_AddFixture(int round, const uint8_t *fixture)
{
    if (round < 0 || round >= kRounds || !fixture || s_fixtureCount[round] >= kFixturesPerRound) return 0;
    std::memcpy(s_fixtures[round][s_fixtureCount[round]++], fixture, kFixtureBytes);
    ServiceLog_Record("Competition_AddFixture", round);
    return 1;
}

int Competition_GetFixtureCount(int round) { return (round >= 0 && round < kRounds) ? s_fixtureCount[round] : 0; }

const uint8_t *Competition_GetStoredFixture(int round, int fixture)
{
    bool ok = round >= 0 && round < kRounds && fixture >= 0 && fixture < s_fixtureCount[round];
    return ok ? s_fixtures[round][fixture] : nullptr;
}

void Competition_ClearFixtures()
{
    for (int &n : s_fixtureCount) n = 0;
}

void Competition_SaveUserTeamSheet(int a0, int) { ServiceLog_Record("Competition_SaveUserTeamSheet", a0); }

int Competition_GetFirstLegScores(int, int, int *outHome, int *outAway)
{
    if (!ServiceLog_Answer("Competition_GetFirstLegScores", 0, 0)) return 0;
    if (outHome) *outHome = ServiceLog_Answer("Competition.firstLegHome", 0, 0);
    if (outAway) *outAway = ServiceLog_Answer("Competition.firstLegAway", 0, 0);
    return 1;
}
int Competition_GetMatchLength() { return ServiceLog_Answer("Competition_GetMatchLength", 0, 4); }
