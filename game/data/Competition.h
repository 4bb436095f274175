// The competition working object of the game data (leagues, cups,
// fixtures); kind 8 stands for none or a friendly.
#pragma once
#include <cstdint>

struct Competition {
    int kind;
};

// Keeps the match length and puts the next fixture into the match info.
void Competition_Restart(Competition *competition);

// A competition's rules while it is being set up: the kind (0 league ... ),
// three further rule words, and the clubs taking part.
struct CompetitionRules {
    int32_t kind;
    int32_t word2, word3, word4;
};

// Starts a rules record and clears the competition's team list.
void Competition_InitRules(CompetitionRules *rules, int32_t kind, int32_t word2, int32_t word3, int32_t word4);
// Adds a club; 1, or 0 when 48 clubs are in already.
int Competition_AddTeam(int32_t clubId);
int Competition_GetTeamCount();
// Builds the fixtures from the rules and the clubs added.
void Competition_Start(CompetitionRules *rules);
// Plays out the results of the fixtures that are due.
void Competition_ProcessResults();
// Releases a rules record (nothing to free).
void Competition_DestroyRules(CompetitionRules *rules);
// The developer's competition tests (tweak items "Run new fixtures setup
// test" and "Run new matches test"): with the first switch on, six clubs in
// a rules kind 0 competition are started; otherwise, with the second on,
// twenty clubs in a kind 3 competition are started and their results played.
void Competition_RunDevTest(int32_t fixturesSetupTest, int32_t matchesTest);

// ---- results and the competition in force (least forms) ---------------------
// Competition kind 0 to 8 (8 = none or friendly; kind 1 stores no result).
int Competition_GetKind();
void Competition_SetKind(int kind);
// Clears the competition: no teams, no user teams, kind 8.
void Competition_Reset();
// Records a user's club; 1, or 0 when the index is not 0 to 3.
int Competition_AddUserTeam(int userIndex, int32_t clubId);
// Skill level, match length and extra-time rule of the matches.
void Competition_SetMatchRules(int32_t skill, int32_t matchLength, int32_t extraTimeRule);
void Competition_AddAppearance(int32_t playerId);
void Competition_AddPlayerGoals(int32_t playerId, int32_t goals, int32_t roundKind);
// A red card suspends for three matches.
void Competition_AddPlayerCard(int32_t playerId, int32_t red);
// Kept empty on purpose: bookings are not carried between matches.
void Competition_AddPlayerBookings(int32_t playerId, int32_t bookings, int32_t stayedOn);
void Competition_GiveRandomInjury(int32_t playerId);
void Competition_SetPlayerFitness(int32_t playerId, int32_t fitness);
// Stores a fixture (96 bytes) as the next fixture of the round (0 to 7);
// 1, or 0 when the round is out of range or holds 8 fixtures already.
int Competition_AddFixture(int round, const uint8_t *fixture);
// The number of fixtures stored in the round; 0 out of range.
int Competition_GetFixtureCount(int round);
// The stored fixture's 96 bytes; null when there is no such fixture.
const uint8_t *Competition_GetStoredFixture(int round, int fixture);
// Forgets every stored fixture.
void Competition_ClearFixtures();

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void Competition_SaveUserTeamSheet(int a0, int a1);
// First-leg scores of the fixture of that round; 1 when the fixture is a
// second leg, 0 (outputs untouched) otherwise.
int Competition_GetFirstLegScores(int round, int fixture, int *outHome, int *outAway);
// The match-length setting 0 to 3 (5, 10, 15, 20 minutes); 4 when there is
// no competition record.
int Competition_GetMatchLength();
