// The tournament record and the competition set-up. The record is the one
// 82,848-byte block that holds a running competition (settings, teams,
// their table entries, every player's competition statistics, rounds,
// fixtures with results, line-ups and events, the human teams and their
// saved team sheets). It is the payload of the game data's tournament save
// buffer and is saved and loaded whole, so every field is read and written
// little-endian at the offsets below. Every operation answers a fixed
// default while the record is not allocated.
//
// The set-up turns a rules record into a fresh tournament: teams added and
// drawn, every round created with the fixtures known in advance.
#pragma once
#include "game/match/MatchEntities.h"

#include <cstdint>

struct SaveBuffer;

// The competition kinds (CompetitionKind) sit with the match entities.

// Kinds of a round (byte 0 of a round record), which the match info also
// carries for the match in hand; the developer boot sets the tool kinds.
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

// Stage of a round (byte 1).
enum RoundStage {
    STAGE_GROUP = 0, // also a single match
    STAGE_LEAGUE_WEEK = 1,
    STAGE_FIRST_ROUND = 2,
    STAGE_SECOND_ROUND = 3,
    STAGE_QUARTER_FINAL = 4,
    STAGE_SEMI_FINAL = 5,
    STAGE_FINAL = 6,
};

// Leg of a round (byte 2); group rounds hold their 1-based group-stage
// round number instead.
enum RoundLeg {
    LEG_SINGLE = 0,
    LEG_FIRST = 15,
    LEG_SECOND = 16,
};

// Injury kinds of the competition statistics: 0..8 drawn by weight.
constexpr int INJURYKIND_COUNT = 9;
constexpr int INJURYKIND_NONE = 10;

// The extra-time rules (record offset 0xC).
enum ExtraTimeRule {
    EXTRATIME_NONE = 0,
    EXTRATIME_THEN_PENALTIES = 1,
    EXTRATIME_GOLDEN_GOAL = 2,
    EXTRATIME_SILVER_GOAL = 3,
    EXTRATIME_PENALTIES = 4,
};

// Defaults answered while the record is not allocated.
constexpr int DISPLAYTYPE_DEFAULT = 11;
constexpr int COMPETITION_DEFAULT_SKILL = 5;
constexpr int COMPETITION_DEFAULT_MATCH_LENGTH = 4;
// What a reset gives.
constexpr int COMPETITION_RESET_MATCH_LENGTH = 2;
// The origin of a custom-team career.
constexpr int ORIGIN_CUSTOM_CAREER = 1;

// ---- the record's storage -----------------------------------------------------
// Allocates the record's buffer (82,848-byte payload); 1 when done.
int Competition_AllocRecord(SaveBuffer *save);
// Resets the record, then frees the buffer.
void Competition_Free(SaveBuffer *save);
// 1 while the record is allocated (the game data is loaded).
int Competition_IsAvailable();
// The payload, or null.
uint8_t *Competition_GetRecord();
// Copy all 82,848 bytes out of / into the record (nothing without one).
void Competition_CopyRecordOut(uint8_t *destination);
void Competition_CopyRecordIn(const uint8_t *source);
// Kind 8, no teams, humans, rounds, fixtures or events; display type 11,
// match length 2, changed. Skill, extra-time rule, legs, name, group count,
// qualifiers, prize and origin are left as they are.
void Competition_Reset();

// ---- settings (setters: 1, or 0 when refused) -------------------------------
int Competition_GetKind();
int Competition_SetKind(int kind); // 0..8
int32_t Competition_GetSkillLevel();
int Competition_SetSkillLevel(int32_t level); // 0..5
int Competition_GetMatchLength();
int Competition_SetMatchLength(int length); // 0..4
int32_t Competition_GetExtraTimeRule();
int Competition_SetExtraTimeRule(int32_t rule); // 0..5
int32_t Competition_GetLegs();
int Competition_SetLegs(int32_t legs); // 0..2
// The name (at most 23 characters); "" without a record.
const char *Competition_GetName();
int Competition_SetName(const char *name);
// The current round record (by the round index), or null.
uint8_t *Competition_GetCurrentRound();
void Competition_ResetRoundIndex();
int Competition_GetTeamCount();
int32_t Competition_GetGroupCount();
int Competition_SetGroupCount(int32_t count);
int32_t Competition_GetQualifiers();
int Competition_SetQualifiers(int32_t qualifiers);
int32_t Competition_GetDisplayType();
int Competition_SetDisplayType(int32_t type);
int32_t Competition_GetPrizeId();
int Competition_SetPrizeId(int32_t prize);
int32_t Competition_GetOrigin();
int Competition_SetOrigin(int32_t origin);
int Competition_IsCompleted();
int Competition_SetCompleted(int completed);
void Competition_SetChangedFlag(int changed);
int Competition_GetChangedFlag();
int32_t Competition_GetGoalRecordCount();
int32_t Competition_GetSquadChangeCount();

// ---- teams ---------------------------------------------------------------------
// Appends the club: its table row, its team entry and a fresh statistics
// slot for each of its 16 world-database players; 0 when 48 are in.
int Competition_AddTeam(int32_t clubId);
// Gives the slot at the player's squad position a fresh slot for him (only
// the goals outside league weeks kept); 1 when done.
int Competition_ReplacePlayer(int32_t clubId, int32_t playerId);
int32_t Competition_GetTeamId(int index);
void Competition_SwapTeams(int i, int j);
uint8_t *Competition_FindTeamEntry(int32_t clubId);
int32_t Competition_GetWon(int32_t clubId);
int32_t Competition_GetDrawn(int32_t clubId);
int32_t Competition_GetLost(int32_t clubId);
int32_t Competition_GetGoalsFor(int32_t clubId);
int32_t Competition_GetGoalsAgainst(int32_t clubId);
// Adders: 0 when the club has no entry or the field would pass its limit
// (127 results, 2047 goals for, 32767 goals against).
int Competition_AddWin(int32_t clubId);
int Competition_AddDraw(int32_t clubId);
int Competition_AddLoss(int32_t clubId);
int Competition_AddGoalsFor(int32_t clubId, int32_t n);
int Competition_AddGoalsAgainst(int32_t clubId, int32_t n);
int32_t Competition_GetPoints(int32_t clubId);
int Competition_SetTeamGroup(int32_t clubId, int32_t group);
int32_t Competition_GetTeamGroup(int32_t clubId);
void Competition_ResetTeamResults();
uint8_t *Competition_FindTableRow(int32_t clubId);
int Competition_SetRowResult(int32_t clubId, int32_t ownGoals, int32_t otherGoals);
int Competition_SetRowValue(int32_t clubId, int32_t value);
void Competition_ResetTeams();

// ---- human teams -------------------------------------------------------------------
int Competition_AddUserTeam(int userIndex, int32_t clubId); // 0 when 32 are in
int Competition_GetUserTeamCount();
int32_t Competition_GetUserTeamClub(int index);
int Competition_IsUserTeam(int32_t clubId);
int Competition_GetUserOfTeam(int32_t clubId);
int32_t Competition_GetClubOfUser(int userIndex);
// Competition kinds 2..5: keep the side's team sheet for the human club /
// put it back (1 when a kept sheet was restored).
void Competition_SaveUserTeamSheet(int32_t clubId, int side);
int Competition_RestoreUserTeamSheet(int32_t clubId, int side);

// ---- player statistics (by player id; without a slot: 0, fitness 100,
// injury kind 10) -------------------------------------------------------------------
uint8_t *Competition_FindPlayerStats(int32_t playerId);
void Competition_AddAppearance(int32_t playerId);
int32_t Competition_GetAppearances(int32_t playerId);
int32_t Competition_GetGoals(int32_t playerId);
int32_t Competition_GetGoalsOutsideLeague(int32_t playerId);
// Goals + n, the goals outside league weeks + n unless the stage is a
// league week, and the goal-record counter + 1. Counters stop at their
// field's limit.
void Competition_AddPlayerGoals(int32_t playerId, int32_t goals, int32_t stage);
// flag set: the yellow-card bits; clear: the third counter.
int32_t Competition_GetPlayerBookings(int32_t playerId, int flag);
int32_t Competition_GetPlayerCards(int32_t playerId);
// Cards received + 1; a red card suspends for 3 matches.
void Competition_AddPlayerCard(int32_t playerId, int32_t red);
// 0: 2 matches, 1: 3 matches.
void Competition_SetSuspension(int32_t playerId, int32_t longer);
int Competition_IsPlayerSuspended(int32_t playerId);
int32_t Competition_GetSuspension(int32_t playerId);
int Competition_IsPlayerInjured(int32_t playerId);
int32_t Competition_GetInjuryRounds(int32_t playerId);
int32_t Competition_GetInjuryKind(int32_t playerId);
void Competition_ClearInjuryAndSuspension(int32_t playerId);
// Draws an injury kind by weight and its rounds (the C-style generator);
// the kind, or 10 when the player has no slot.
int32_t Competition_GiveRandomInjury(int32_t playerId);
int32_t Competition_GetPlayerFitness(int32_t playerId);
int Competition_SetPlayerFitness(int32_t playerId, int32_t fitness); // 0..100
// Bookings are not carried between matches: records nothing.
void Competition_RecordBooking(int32_t playerId, int32_t bookings, int32_t stayedOn);

// ---- rounds and fixtures --------------------------------------------------------
// Resets every round and fixture and numbers rounds 0..count-1; 0 when the
// count is above 50.
int Competition_InitRounds(int count);
void Competition_ResetRoundsAndFixtures();
uint8_t *Competition_GetRound(int number);
uint8_t *Competition_NextRound(const uint8_t *round);
uint8_t *Competition_PreviousRound(const uint8_t *round);
// The round's place in the round list; -1 for a pointer outside it.
int Competition_GetRoundIndex(const uint8_t *round);
int Competition_CountRounds();
// Takes the next fixture for the round; 0 when 552 exist or its 16 slots
// are full.
int Competition_AddFixture(uint8_t *round, int32_t homeClub, int32_t awayClub);
uint8_t *Competition_GetRoundFixture(const uint8_t *round, int i);
int Competition_CountFixtures(const uint8_t *round);
int32_t Competition_GetFixtureCount();
// Fixture fields.
int32_t Competition_GetFixtureHome(const uint8_t *fixture);
int32_t Competition_GetFixtureAway(const uint8_t *fixture);
// The first leg of a second-leg fixture / the second leg of a first-leg
// fixture; 1 when found.
int Competition_FindFirstLeg(uint8_t **outRound, uint8_t **outFixture, const uint8_t *round, const uint8_t *fixture);
int Competition_FindSecondLeg(uint8_t **outRound, uint8_t **outFixture, const uint8_t *round, const uint8_t *fixture);
// 1 for a second leg: the first leg's stored home and away goals.
int Competition_GetFirstLegScores(const uint8_t *round, const uint8_t *fixture, int *outHome, int *outAway);

// ---- match events ---------------------------------------------------------------
// A fixture keeps its events contiguous in the record's list of 3000
// 16-bit events (bits 0-6 minute, bit 7 side, bits 8-11 kind, bits 12-15
// the player's slot in a line-up of the fixture).
constexpr int COMPETITION_MAX_EVENTS = 3000;
constexpr int COMPETITION_MAX_FIXTURE_EVENTS = 127;

// Kinds of a fixture's events: FixtureEventKind, with the match entities.

// 1 when stored, or for kinds 7 to 10, accepted and not stored. 0 when the
// fixture is not the last one to receive events, the list or the fixture is
// full, the kind or side is out of range, or the player is not in the
// line-up (for an own goal the opposing one).
int Competition_AddFixtureEvent(uint8_t *fixture, int side, int32_t playerId, int minute, int kind);
int Competition_AddTeamEvent(uint8_t *fixture, int32_t clubId, int32_t playerId, int minute, int kind);
// The event's 16 bits live in the record: a copy is handed out.
const uint8_t *Competition_GetFixtureEvent(const uint8_t *fixture, int index);
const uint8_t *Competition_GetLastFixtureEvent(const uint8_t *fixture);
int32_t Competition_GetEventPlayerId(const uint8_t *fixture, const uint8_t *event);
int Competition_GetEventCount();
int Competition_GetCommittedEventCount();
void Competition_CommitEvents();
void Competition_RollbackEvents();
void Competition_RollbackEventsAgain();

// ---- rules and set-up -------------------------------------------------------------
constexpr int RULES_MAX_TEAMS = 32;
constexpr int RULES_NAME_BYTES = 42;

struct CompetitionRulesTeam {
    int32_t clubId; // -1 empty
    int32_t human;  // 1 when a controller plays the team
};

struct CompetitionRules {
    int32_t kind;           // 0 single match, 2 league, 3 cup, 4 season; 8 after construction
    int32_t teamCount;      // at most 32
    int32_t legs;           // 1 single ties, 2 home and away
    int32_t groupCount;     // at least 1; a cup with 2 or more starts with groups
    int32_t teamsPerGroup;  // set by the start
    int32_t teamsAdded;     // set by the start
    int32_t roundCount;     // working values of the generators
    int32_t fixturesPerRound;
    CompetitionRulesTeam teams[RULES_MAX_TEAMS];
    char name[RULES_NAME_BYTES];
    int32_t qualifiers;     // per group: 1 or 2
    int32_t nextHumanClub;  // whose next fixture the screens show
    int32_t displayType;    // 11 after construction
    int32_t prizeId;        // -1 after construction
    int32_t origin;         // 1 for a custom-team career; left to the caller
};

constexpr int COMPETITION_LIST_ENTRIES = 48;
constexpr int COMPETITION_TOP_SCORERS = 12;

struct CompetitionTableRow {
    int32_t clubId;
    const char *name;
    int32_t won, drawn, lost, goalsFor, goalsAgainst, goalDifference, points, group, awayGoals;
};

struct CompetitionListEntry {
    int32_t home, away;
    const char *homeName;
    const char *awayName;
    int32_t homeGoals, awayGoals, aggregateHome, aggregateAway, stage, leg;
};

struct CompetitionScorer {
    int32_t playerId, goals;
};

// The working object: the tables and lists built from the record, and the
// active rules.
struct Competition {
    CompetitionTableRow table[COMPETITION_LIST_ENTRIES];
    CompetitionListEntry results[COMPETITION_LIST_ENTRIES];
    CompetitionListEntry upcoming[COMPETITION_LIST_ENTRIES];
    CompetitionScorer scorers[COMPETITION_TOP_SCORERS];
    CompetitionRules rules;
};

// What the competition needs from above the game data: the settings learn
// the prize of the competition being played (refresh from a loaded record).
struct CompetitionHooks {
    void (*recordPrize)(int32_t prizeId, int32_t origin);
};
void Competition_SetHooks(const CompetitionHooks *hooks);

// Rules constructed; table and lists filled with 0xFF bytes.
void Competition_Construct(Competition *competition);
// kind 8; counts 0; teams -1; name zeroed; qualifiers 0; display type 11;
// prize -1. Teams per group, next human club and origin are left.
void Competition_InitRules(CompetitionRules *rules);
void Competition_DestroyRules(CompetitionRules *rules);
// Why a start was refused.
enum CompetitionStartResult {
    COMPSTART_OK = 0,
    COMPSTART_TOO_MANY_TEAMS = 1,     // more than 32
    COMPSTART_TEAMS_MISSING = 2,      // fewer teams added than asked
    COMPSTART_NOT_POWER_OF_TWO = 3,   // a knockout or season cup of another count
    COMPSTART_TOO_MANY_ROUNDS = 4,    // more than 50 rounds
    COMPSTART_ROUND_TOO_FULL = 5,     // more than 16 fixtures a round
    COMPSTART_BAD_GROUPS = 6,         // group count 0, or an odd group count in a group cup
    COMPSTART_NO_KIND = 7,            // a kind that creates no rounds
    COMPSTART_BAD_LEGS = 8,           // legs other than 1 or 2
};
// Starts a competition from the rules: reset, teams added and drawn, rounds
// and known fixtures created, the first table built. A set-up the record
// cannot hold creates no rounds and leaves kind 8; one of
// CompetitionStartResult.
int Competition_Start(Competition *competition, CompetitionRules *rules);
// Starts again from the active rules keeping the match length, and gives
// the match information the current round's next human fixture.
void Competition_Restart(Competition *competition);
// After a record has been loaded: the active rules rebuilt from it, the
// prize told to the settings.
void Competition_RefreshFromRecord(Competition *competition);
void Competition_AddRulesTeams(CompetitionRules *rules);
// The round-robin schedule of a group of m teams (m <= 32): pairs {home,
// away} in order; the count.
int Competition_MakePairingTable(int m, int8_t (*pairs)[2], int capacity);
void Competition_SortRoundByHomeName(uint8_t *round);
int Competition_GenerateSingle(CompetitionRules *rules);
int Competition_GenerateLeague(CompetitionRules *rules);
int Competition_GenerateKnockout(CompetitionRules *rules);
int Competition_GenerateGroups(CompetitionRules *rules);
int Competition_GenerateSeason(CompetitionRules *rules);
// The developer's competition tests ("Run new fixtures setup test" and
// "Run new matches test").
void Competition_RunDevTest(int32_t fixturesSetupTest, int32_t matchesTest);

// ---- progress -------------------------------------------------------------------
// A played fixture (both teams, both goals) into both team entries; sets the
// changed flag, and the completed flag at a final or the last league week
// complete.
void Competition_RecordResult(const uint8_t *round, const uint8_t *fixture);
// Plays the fixture in the result simulation.
void Competition_SimulateFixture(const uint8_t *round, uint8_t *fixture);
// The current round's open computer fixtures (outside single-match rounds)
// simulated and recorded: all with 0, else each on an odd random number.
void Competition_SimulateCpuFixtures(int halfFlag);
// Draws the next stage when due, ages the players, and moves the round
// index on; 1 when it moved.
int Competition_AdvanceRound(Competition *competition);
int Competition_AdvanceRoundIndex();
// The current round is the last one.
int Competition_IsFinished();
// Injury rounds and suspensions -1, fitness +30 (at most 100).
void Competition_AgePlayers();
// After a group round the draw from the groups, after a single-leg round or
// a second leg of stage 2..5 the draw from the winners.
void Competition_DrawAfterRound(const uint8_t *round);
// The next stage from the round's tie winners, paired in slot order; 0 (and
// nothing drawn) for an undecided tie, an odd count, no next stage or a next
// stage already drawn.
int Competition_DrawNextStage(const uint8_t *round);
// The knockout stage from the group table's winners (and runners-up); 0 for
// an odd group count or qualifiers other than 1 or 2.
int Competition_DrawFromGroups(const uint8_t *round);
// The current round's next human fixture simulated, then given this score
// and recorded; the round's computer fixtures follow (developer score entry).
void Competition_EnterResult(int homeGoals, int awayGoals);
void Competition_PlayOutRound();
void Competition_SimulateRemaining();
void Competition_ProcessResults();
// The side (0 or 1; -1 none) gives the match up: the other side leads by 3,
// the fixture is marked conceded, the result is committed.
void Competition_ConcedeMatch(int side);
// The match statistics a concession reaches, installed from above.
struct CompetitionMatchStatsHooks {
    int (*aggregateGoals)(int team);
    void (*addGoal)(int team); // a goal without scorer
    void (*computePercentages)();
    void (*commitResult)();
};
void Competition_SetMatchStatsHooks(const CompetitionMatchStatsHooks *hooks);

// ---- winners ---------------------------------------------------------------------
// One match: the club with more goals; -1 unplayed or level.
int32_t Competition_GetFixtureWinner(const uint8_t *fixture);
// The tie: second legs on aggregate, then away goals doubled, then the
// second leg's shoot-out; -1 undecided.
int32_t Competition_GetTieWinner(const uint8_t *round, const uint8_t *fixture);
int32_t Competition_GetTieLoser(const uint8_t *round, const uint8_t *fixture);
// The fixture's goals; with `aggregate` at a second leg plus the first leg's.
void Competition_GetDisplayScores(const uint8_t *round, const uint8_t *fixture, int *outHome, int *outAway, int aggregate);
int32_t Competition_GetWinner();
// 1 when the last round is current and the club tops the league table; the
// second entry answers the same.
int Competition_IsChampion(int32_t clubId);
int Competition_IsChampionAgain(int32_t clubId);
int Competition_IsTeamEliminated(int32_t clubId);
int Competition_CountUsersOut();

// ---- queries ---------------------------------------------------------------------
// Every fixture with both teams has both goals (an empty round too).
int Competition_IsRoundComplete(const uint8_t *round);
int Competition_IsUserRoundComplete(const uint8_t *round);
int Competition_CountPlayedFixtures(const uint8_t *round);
int Competition_CountOpenUserFixtures();
uint8_t *Competition_FindFirstOpenRound();
uint8_t *Competition_FindFirstEmptyRound();
uint8_t *Competition_GetLastPlayedRound();
uint8_t *Competition_GetLatestCompleteRound();
uint8_t *Competition_FindFinal();
int Competition_GetLatestStage(); // -1 before any result
int Competition_IsCurrentRoundKnockout();
int Competition_IsGroupRoundPlayed();
int Competition_IsLatestRoundGroup();
int Competition_IsKnockoutOnly();
// The first round with an unplayed fixture of a human team, or null.
uint8_t *Competition_FindNextUserRound();
// Its first unplayed fixture with both teams (of a human team unless the
// round kind is 0), or null.
uint8_t *Competition_GetNextFixture(const uint8_t *round);
// The club's first round with an open fixture of its own, and that fixture.
uint8_t *Competition_FindClubNextRound(int32_t clubId);
uint8_t *Competition_FindClubNextFixture(int32_t clubId);
int Competition_HasNoFixtureLeft(int32_t clubId);
int Competition_IsClubInKnockout(int32_t clubId);
int Competition_IsUserRoundKnockout();
int Competition_CountUsersWithoutFixture();
uint8_t *Competition_FindClubLatestRound(int32_t clubId);
uint8_t *Competition_FindTeamFixture(int32_t clubId);
int Competition_CountPlayedByClub(int32_t clubId);
int32_t Competition_GetAwayGoals(int32_t clubId);
int Competition_CountAvailablePlayers(int32_t clubId);
int Competition_HasSpareSquad(int32_t clubId);
void Competition_GetClubRuns(int32_t clubId, int *outWinning, int *outUnbeaten, int *outCleanSheets);
int Competition_CountGroupClubsIn(int group, int subgroup);
int Competition_IsEditionClubHuman();
int Competition_SortTeamsByName(); // the count sorted
int32_t Competition_GetSortedTeam(int i);
void Competition_ScanRounds();

// ---- tables and lists (the getters rebuild before answering) ----------------------
void Competition_BuildLeagueTable(Competition *competition);
const CompetitionTableRow *Competition_GetLeagueTable();
int32_t Competition_GetLeader();
int Competition_GetLeaguePosition(int32_t clubId);
void Competition_BuildGroupTable(Competition *competition);
const CompetitionTableRow *Competition_GetGroupTable();
int Competition_GetGroupPosition(int32_t clubId);
int32_t Competition_GetUserTeamGroup();
int Competition_GetTablePosition(int32_t clubId);
void Competition_BuildResultsList(Competition *competition);
const CompetitionListEntry *Competition_GetResultsList();
void Competition_BuildUpcomingList(Competition *competition);
const CompetitionListEntry *Competition_GetUpcomingList();
void Competition_BuildTopScorers(Competition *competition);
const CompetitionScorer *Competition_GetTopScorers();

// ---- names -----------------------------------------------------------------------
const char *Competition_GetRoundName(const uint8_t *round);
char *Competition_FormatRoundTitle(char *out, int size, const uint8_t *round);
int Competition_GetRoundTitleNumber(const uint8_t *round);

// The tie-break at a minute of the round's fixture: 0 none, else as the
// extra-time rule, 4 penalties.
int Competition_GetTieBreakAtMinute(const uint8_t *round, const uint8_t *fixture, int minute);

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
constexpr uint32_t ROUND_BYTE_KIND = 0;
constexpr uint32_t ROUND_BYTE_STAGE = 1;
constexpr uint32_t ROUND_BYTE_LEG = 2;
constexpr uint32_t ROUND_BYTE_NUMBER = 3;
constexpr uint32_t ROUND_FIXTURE_SLOTS = 4;
constexpr uint8_t ROUND_END_MARKER = 0xFF;
// Within a fixture: the two 15-bit club ids and flags, the goals (-1 not
// played), the events' count, the line-ups, the first event's index.
constexpr uint32_t FIXTURE_TEAMS = 0;
constexpr uint32_t FIXTURE_HOME_GOALS = 4;
constexpr uint32_t FIXTURE_AWAY_GOALS = 5;
constexpr uint32_t FIXTURE_EVENT_COUNT = 6;
constexpr uint32_t FIXTURE_HOME_SHOOTOUT = 8; // shoot-out goals
constexpr uint32_t FIXTURE_AWAY_SHOOTOUT = 9;
constexpr uint32_t FIXTURE_LINEUPS = 14;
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
