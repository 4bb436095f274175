// Stands in for the competitions of the game data (leagues, cups, fixtures,
// the tournament's player records) until they are built: the competition in
// force is kind 8 (none or a friendly) with no rounds; the clubs, user clubs,
// stored fixtures and per-player statistics given to it are kept in plain
// tables; there is no tournament record, so no fixture has a first leg and
// the match length answers 4.
#pragma once
#include "game/match/MatchEntities.h"

#include <cstdint>

// The competition kinds (CompetitionKind) sit with the match entities.

// Kinds of a round, which the match info also carries for the match in
// hand; the developer boot sets the tool kinds.
enum RoundKind {
    ROUND_SINGLE_MATCH = 0,
    ROUND_CUP = 1,
    ROUND_LEAGUE = 2,
    ROUND_REPLAY = 3,
    ROUND_BALL_TOOL = 7,
    ROUND_CPL_TOOL = 8,
    ROUND_PRACTICE = 11,
    ROUND_MECHANICS_EDITOR = 12,
    ROUND_HEAD_VIEWER = 13,
    ROUND_TRAINING_GAMES = 14,
    ROUND_UNSET = 18, // a new match info record
};

struct Competition {
    int kind;
};

// Keeps the match length and puts the next fixture into the match info
// (there is none without a tournament record).
void Competition_Restart(Competition *competition);

// A competition's rules while it is being set up.
struct CompetitionRules {
    int32_t kind;       // 0 single match, 2 league, 3 cup, 4 season; 8 after construction
    int32_t teamCount;  // at most 32
    int32_t legs;       // 1 single ties, 2 home and away
    int32_t groupCount; // a cup with 2 or more groups starts with a group stage
};

// The rules record's constructor: kind 8, every count 0; the competition's
// team list is emptied.
void Competition_InitRules(CompetitionRules *rules);
// Adds a club; 1, or 0 when 48 clubs are in already.
int Competition_AddTeam(int32_t clubId);
int Competition_GetTeamCount();
// Starts the competition from the rules and the clubs added: the rules
// become the active rules and the competition begins at round 0.
void Competition_Start(CompetitionRules *rules);
// The copy of the rules the competition was last started from.
const CompetitionRules *Competition_GetActiveRules();
// Plays out the results of the fixtures that are due: the competition moves
// on to its next round.
void Competition_ProcessResults();
// The round the competition has reached since its start.
int Competition_GetRoundIndex();
// Releases a rules record (nothing to free).
void Competition_DestroyRules(CompetitionRules *rules);
// The developer's competition tests (tweak items "Run new fixtures setup
// test" and "Run new matches test"): with the first switch on, six clubs in
// a rules kind 0 competition are started; otherwise, with the second on,
// twenty clubs in a kind 3 competition are started and their results played.
void Competition_RunDevTest(int32_t fixturesSetupTest, int32_t matchesTest);

// ---- results and the competition in force -----------------------------------
// Competition kind 0 to 8 (8 = none or friendly; kind 1 stores no result).
int Competition_GetKind();
// The competition-completed flag (a champion was crowned).
int Competition_IsCompleted();
void Competition_SetCompleted(int flag);
// 1 when the competition's last round has been played: not known before the
// round table is built, so 0.
int Competition_IsFinished();
void Competition_SetKind(int kind);
// Clears the competition: no teams, no user teams, no player records, no
// stored fixtures, kind 8, round 0.
void Competition_Reset();
// Records a user's club; 1, or 0 when the index is not 0 to 3.
int Competition_AddUserTeam(int userIndex, int32_t clubId);
// Skill level, match length and extra-time rule of a match set up from a
// scenario, each through its own setter (a value out of range is refused
// and the old one kept).
void Competition_SetMatchRules(int32_t skill, int32_t matchLength, int32_t extraTimeRule);

// The tournament's per-player records (up to 64 players).
void Competition_AddAppearance(int32_t playerId);
void Competition_AddPlayerGoals(int32_t playerId, int32_t goals, int32_t roundKind);
// Cards received + 1; a red card suspends for three matches.
void Competition_AddPlayerCard(int32_t playerId, int32_t red);
// Kept empty on purpose: bookings are not carried between matches.
void Competition_AddPlayerBookings(int32_t playerId, int32_t bookings, int32_t stayedOn);
// Injures the player; every kind of injury lasts at least two rounds. Its
// random kind and length need the tournament record's injury table, so only
// the injury itself is kept.
void Competition_GiveRandomInjury(int32_t playerId);
// Fitness 0 to 100; other values are refused.
void Competition_SetPlayerFitness(int32_t playerId, int32_t fitness);
// The player's record: appearances, goals, cards received, matches of
// suspension left, fitness (-1 when never set); each 0 for a player without
// a record.
int32_t Competition_GetAppearances(int32_t playerId);
int32_t Competition_GetGoals(int32_t playerId);
int32_t Competition_GetCards(int32_t playerId);
int32_t Competition_GetSuspension(int32_t playerId);
int32_t Competition_GetPlayerFitness(int32_t playerId);
// 1 when the player has been injured.
int Competition_IsPlayerInjured(int32_t playerId);

// Stores a fixture (96 bytes) as the next fixture of the round (0 to 7);
// 1, or 0 when the round is out of range or holds 8 fixtures already.
int Competition_AddFixture(int round, const uint8_t *fixture);
// The number of fixtures stored in the round; 0 out of range.
int Competition_GetFixtureCount(int round);
// The stored fixture's 96 bytes; null when there is no such fixture. The
// match writes its result back into it.
uint8_t *Competition_GetStoredFixture(int round, int fixture);
// Forgets every stored fixture.
void Competition_ClearFixtures();

// Copies a side's team sheet into a human club's saved sheet (competition
// kinds 2 to 5).
void Competition_SaveUserTeamSheet(int32_t clubId, int side);
// First-leg scores of the fixture of that round; 1 when the fixture is a
// second leg, 0 (outputs untouched) otherwise.
int Competition_GetFirstLegScores(int round, int fixture, int *outHome, int *outAway);
// The match-length setting 0 to 3 (5, 10, 15, 20 minutes); 4 when there is
// no competition record.
int Competition_GetMatchLength();
// The match length setting, 0..4 (4 by default); 0 and nothing set when out
// of range.
int Competition_SetMatchLength(int length);

// ---- the front end's match launch and result recording ----------------------
// The first round holding a stored fixture for a user; -1 when none.
int Competition_FindNextUserRound();
// The round's next fixture (its first stored one); null when none.
uint8_t *Competition_GetNextFixture(int round);
// The user (0 to 3) whose club it is; -1 for a computer club.
int Competition_GetUserOfTeam(int32_t clubId);
// Computer skill level 0..5 (2 by default); 1, or 0 and nothing set when out
// of range.
int Competition_SetSkillLevel(int32_t level);
int32_t Competition_GetSkillLevel();
// Extra-time rule 0..5 (0 none, 1 extra time then penalties, 2 golden goal,
// 3 silver goal, 4 straight to penalties); 1, or 0 and nothing set when out
// of range.
int Competition_SetExtraTimeRule(int32_t rule);
int32_t Competition_GetExtraTimeRule();
// The tie-break to apply at that minute of the round's fixture (96 bytes; its
// goals are read): 0 none, else as the extra-time rule, 4 penalties. 0 with
// no competition or a round out of range; a single match gives the rule; a
// cup tie the rule at minute 0, and while its goals are level 4 from minute
// 120, the rule from 90, 0 before; a league round 0.
int Competition_GetTieBreakAtMinute(int round, const uint8_t *fixture, int minute);
// Records the fixture's result into its round; results recorded so far.
void Competition_RecordResult(int round, const uint8_t *fixture);
int Competition_GetRecordedResults();
// The computer's fixtures of the round are played (nothing to play without
// a tournament record).
void Competition_SimulateCpuFixtures(int flag);
// 1 when every fixture of the round has a result.
int Competition_IsRoundComplete();
// The competition moves on one round.
void Competition_AdvanceRound();
void Competition_SetChangedFlag(int changed);
int Competition_GetChangedFlag();

// 1 while the player serves a suspension.
int Competition_IsPlayerSuspended(int32_t playerId);
// Clears the player's injury and suspension (the squad picker needs eleven).
void Competition_ClearInjuryAndSuspension(int32_t playerId);
// Restores the user's saved sheet for the club into the side; 1 when one
// was restored (no user sheets are kept yet: 0).
int Competition_RestoreUserTeamSheet(int32_t clubId, int side);

// ---- match events -------------------------------------------------------------
// The tournament's event list: 3000 16-bit events (bits 0-6 minute, bit 7
// side, bits 8-11 kind, bits 12-15 the player's slot in a line-up of the
// fixture). A fixture (96 bytes) keeps its events contiguous: its first
// event's index at offset 78, its count at offset 6.
constexpr int COMPETITION_MAX_EVENTS = 3000;
constexpr int COMPETITION_MAX_FIXTURE_EVENTS = 127;

// Kinds of a fixture's events: FixtureEventKind, with the match entities.

// Appends an event of the fixture; 1 when stored, or for kinds 7 to 10
// (booking, injury, substitutions), which are accepted and not stored. 0 when
// the fixture is not the last one to receive events, the list or the
// fixture is full, the kind is outside 0..10, the side is not 0 or 1, or the
// player is not in the line-up (for an own goal, kind 2, the opposing one).
int Competition_AddFixtureEvent(uint8_t *fixture, int side, int32_t playerId, int minute, int kind);
// The same with the side taken from whether the club is the fixture's home
// club.
int Competition_AddTeamEvent(uint8_t *fixture, int32_t clubId, int32_t playerId, int minute, int kind);
// The fixture's i-th event, or null.
const uint16_t *Competition_GetFixtureEvent(const uint8_t *fixture, int index);
// The fixture's last event, or null when it has none.
const uint16_t *Competition_GetLastFixtureEvent(const uint8_t *fixture);
// The player id in the line-up that the event names; -1 without an event.
int32_t Competition_GetEventPlayerId(const uint8_t *fixture, const uint16_t *event);
// Events stored, and the count at the last commit.
int Competition_GetEventCount();
int Competition_GetCommittedEventCount();
// A played fixture's events become permanent / the events added since the
// last commit are dropped (a restarted match).
void Competition_CommitEvents();
void Competition_RollbackEvents();

// ---- the tournament record's layout ----------------------------------------------
// The record is a file format (saved whole as a "Tournaments" file): every
// value little-endian at these offsets from the start of the payload.
constexpr uint32_t TOURNAMENT_BYTES = 82848;
constexpr int TOURNAMENT_MAX_TEAMS = 48;
constexpr int TOURNAMENT_PLAYERS_PER_TEAM = 16;
constexpr int TOURNAMENT_MAX_ROUNDS = 50;
constexpr int TOURNAMENT_ROUND_SLOTS = 16;
constexpr int TOURNAMENT_MAX_FIXTURES = 552;
constexpr int TOURNAMENT_MAX_EVENTS = 3000;
constexpr int TOURNAMENT_MAX_HUMANS = 32;
constexpr int TOURNAMENT_NAME_BYTES = 24;

constexpr uint32_t TOURNAMENT_KIND = 0x0;
constexpr uint32_t TOURNAMENT_SKILL = 0x4;
constexpr uint32_t TOURNAMENT_MATCH_LENGTH = 0x8;
constexpr uint32_t TOURNAMENT_EXTRA_TIME = 0xC;
constexpr uint32_t TOURNAMENT_LEGS = 0x10;
constexpr uint32_t TOURNAMENT_NAME = 0x14;
constexpr uint32_t TOURNAMENT_ROUND_INDEX = 0x2C;
constexpr uint32_t TOURNAMENT_TEAM_COUNT = 0x30;
constexpr uint32_t TOURNAMENT_GROUP_COUNT = 0x34;
constexpr uint32_t TOURNAMENT_QUALIFIERS = 0x38;
constexpr uint32_t TOURNAMENT_SQUAD_CHANGES = 0x3C;
constexpr uint32_t TOURNAMENT_GOAL_RECORDS = 0x40;
constexpr uint32_t TOURNAMENT_TEAM_IDS = 0x44;
constexpr uint32_t TOURNAMENT_COMPLETED = 0x104;
constexpr uint32_t TOURNAMENT_TEAM_ENTRIES = 0x108;
constexpr uint32_t TOURNAMENT_TEAM_ENTRY_BYTES = 16;
constexpr uint32_t TOURNAMENT_PLAYER_STATS = 0x408;
constexpr uint32_t TOURNAMENT_PLAYER_STATS_BYTES = 12;
constexpr uint32_t TOURNAMENT_TABLE_ROWS = 0x2808;
constexpr uint32_t TOURNAMENT_TABLE_ROW_BYTES = 56;
constexpr uint32_t TOURNAMENT_ROUNDS = 0x3288;
constexpr uint32_t TOURNAMENT_ROUND_BYTES = 36;
constexpr uint32_t TOURNAMENT_FIXTURES = 0x3990;
constexpr uint32_t TOURNAMENT_FIXTURE_BYTES = 96;
constexpr uint32_t TOURNAMENT_EVENTS = 0x10890;
constexpr uint32_t TOURNAMENT_FIXTURE_COUNT = 0x12000;
constexpr uint32_t TOURNAMENT_EVENT_COUNT = 0x12004;
constexpr uint32_t TOURNAMENT_COMMITTED_EVENTS = 0x12008;
constexpr uint32_t TOURNAMENT_CHANGED = 0x1200C;
constexpr uint32_t TOURNAMENT_HUMAN_COUNT = 0x12010;
constexpr uint32_t TOURNAMENT_HUMANS = 0x12014;
constexpr uint32_t TOURNAMENT_HUMAN_CLUBS = 0x12114;
constexpr uint32_t TOURNAMENT_SHEET_SAVED = 0x12194;
constexpr uint32_t TOURNAMENT_SHEETS = 0x12214;
constexpr uint32_t TOURNAMENT_SHEET_BYTES = 268;
constexpr uint32_t TOURNAMENT_DISPLAY_TYPE = 0x14394;
constexpr uint32_t TOURNAMENT_PRIZE = 0x14398;
constexpr uint32_t TOURNAMENT_ORIGIN = 0x1439C;
// Within a round: kind, stage, leg, number, then 16 int16 fixture indices.
constexpr uint32_t ROUND_FIXTURE_SLOTS = 4;
constexpr uint8_t ROUND_END_MARKER = 0xFF;
// Within a fixture.
constexpr uint32_t FIXTURE_EVENT_COUNT = 6;
constexpr uint32_t FIXTURE_FIRST_EVENT = 78;

static_assert(TOURNAMENT_TEAM_IDS + 4 * TOURNAMENT_MAX_TEAMS == TOURNAMENT_COMPLETED);
static_assert(TOURNAMENT_TEAM_ENTRIES + TOURNAMENT_TEAM_ENTRY_BYTES * TOURNAMENT_MAX_TEAMS == TOURNAMENT_PLAYER_STATS);
static_assert(TOURNAMENT_PLAYER_STATS + TOURNAMENT_PLAYER_STATS_BYTES * TOURNAMENT_PLAYERS_PER_TEAM * TOURNAMENT_MAX_TEAMS ==
              TOURNAMENT_TABLE_ROWS);
static_assert(TOURNAMENT_TABLE_ROWS + TOURNAMENT_TABLE_ROW_BYTES * TOURNAMENT_MAX_TEAMS == TOURNAMENT_ROUNDS);
static_assert(TOURNAMENT_ROUNDS + TOURNAMENT_ROUND_BYTES * TOURNAMENT_MAX_ROUNDS == TOURNAMENT_FIXTURES);
static_assert(ROUND_FIXTURE_SLOTS + 2 * TOURNAMENT_ROUND_SLOTS == TOURNAMENT_ROUND_BYTES);
static_assert(TOURNAMENT_FIXTURES + TOURNAMENT_FIXTURE_BYTES * TOURNAMENT_MAX_FIXTURES == TOURNAMENT_EVENTS);
static_assert(TOURNAMENT_EVENTS + 2 * TOURNAMENT_MAX_EVENTS <= TOURNAMENT_FIXTURE_COUNT);
static_assert(TOURNAMENT_HUMANS + 8 * TOURNAMENT_MAX_HUMANS == TOURNAMENT_HUMAN_CLUBS);
static_assert(TOURNAMENT_SHEET_SAVED + 4 * TOURNAMENT_MAX_HUMANS == TOURNAMENT_SHEETS);
static_assert(TOURNAMENT_SHEETS + TOURNAMENT_SHEET_BYTES * TOURNAMENT_MAX_HUMANS == TOURNAMENT_DISPLAY_TYPE);
static_assert(TOURNAMENT_ORIGIN + 4 == TOURNAMENT_BYTES);

// Why a loaded record is refused (0 usable).
enum TournamentCheck {
    TOURNAMENT_CHECK_OK = 0,
    TOURNAMENT_CHECK_SIZE = 1,
    TOURNAMENT_CHECK_SETTINGS = 2,  // kind, skill, length, extra time or legs out of range
    TOURNAMENT_CHECK_NAME = 3,      // the name is not terminated
    TOURNAMENT_CHECK_TEAMS = 4,     // more than 48 teams, or more than 32 humans
    TOURNAMENT_CHECK_ROUND_INDEX = 5,
    TOURNAMENT_CHECK_FIXTURES = 6,  // more than 552 fixtures, or a round slot past them
    TOURNAMENT_CHECK_EVENTS = 7,    // more than 3000 events, or a fixture's events outside the list
};
// Checks the counts and indices of a record read from outside before
// anything follows them; one of TournamentCheck.
int Competition_CheckRecord(const uint8_t *record, uint32_t size);
