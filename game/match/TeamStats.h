// Score and team statistics: each team's goals (one entry per goal), cards,
// fouls and offsides, restarts by type, shots, possession and territory,
// penalties and shoot-out kicks, sendings-off, substitutions, and the finer
// tables per controller slot and per squad member. At the end of the match
// the same module decides the winner, turns frame counts into percentages
// and commits the result to the game data.
#pragma once
#include "game/match/MatchEntities.h"
#include <cstdint>

struct Footballer;

constexpr int32_t TEAMSTATS_UNSET = INT32_MIN;
constexpr int TEAMSTATS_GOALS = 100;
constexpr int TEAMSTATS_PENALTIES = 50;
constexpr int TEAMSTATS_SHOOTOUT = 32;
constexpr int TEAMSTATS_SENDINGS_OFF = 5;
constexpr int TEAMSTATS_SUBSTITUTIONS = 3;
constexpr int TEAMSTATS_CONTROLLERS = 4;
constexpr int TEAMSTATS_PLAYERS = 16;
constexpr int TEAMSTATS_BLOCK_WORDS = 20;
constexpr int TEAMSTATS_RESTART_TYPES = 12;

// Per-controller block words.
enum TeamStatsControllerWord {
    TSC_POSSESSION_PERCENT = 0, TSC_POSSESSION_FRAMES, TSC_FOULS_COMMITTED, TSC_FOULS_SUFFERED, TSC_YELLOW_CARDS,
    TSC_BOOKINGS, TSC_RED_CARDS, TSC_TACKLES, TSC_TACKLES_WON, TSC_MATCHES_WON, TSC_SHOTS, TSC_SHOTS_ON_TARGET,
    TSC_BALLS_OUT, TSC_PASSES, TSC_PASSES_COMPLETED, TSC_ASSISTS, TSC_CROSSES, TSC_CROSSES_COMPLETED,
    TSC_SPELLS_KEPT, TSC_GOALS,
};

// Per-player block words.
enum TeamStatsPlayerWord {
    TSP_POSSESSION_FRAMES = 0, TSP_CONTACT_FRAMES, TSP_SPELLS_KEPT, TSP_ASSISTS, TSP_GOALS, TSP_SHOTS,
    TSP_SHOTS_ON_TARGET, TSP_BALLS_OUT, TSP_PASSES, TSP_PASSES_COMPLETED, TSP_CROSSES, TSP_CROSSES_COMPLETED,
    TSP_TACKLES, TSP_TACKLES_WON, TSP_INTERCEPTIONS, TSP_FOULS, TSP_BOOKINGS, TSP_SENDINGS_OFF,
    TSP_SPELL_CHALLENGES, TSP_SPELL_FRAMES,
};

struct GoalEntry {
    int32_t ownGoal;
    int32_t penalty;
    int32_t team;
    int32_t slot;
    int32_t player; // match-player record index
    int32_t minute;
    int32_t distance; // whole metres from the last kick to the goal
    float speed;      // metres per frame
};
static_assert(sizeof(GoalEntry) == 32, "eight words");

struct TeamStatsPenalty { int32_t scored, player, minute; };
struct TeamStatsShootoutKick { int32_t scored, player, kick; };
struct TeamStatsSendingOff { int32_t player, minute; };
struct TeamStatsSubstitution { int32_t playerOn, playerOff, minute; };

struct TeamStatsRecord {
    int32_t goals;
    int32_t previousLegGoals;
    GoalEntry goalEntries[TEAMSTATS_GOALS];
    int32_t yellowCards;
    int32_t bookings;
    int32_t redCards;
    int32_t possessionPercent;
    int32_t possessionFrames;
    int32_t restartCounts[TEAMSTATS_RESTART_TYPES];
    int32_t fouls;
    int32_t offsides;
    int32_t shotsAttempted;
    int32_t shotsOnTarget;
    int32_t penaltyKicks, penaltiesScored;
    int32_t shootoutKicks, shootoutGoals;
    int32_t substitutions;
    TeamStatsPenalty penalties[TEAMSTATS_PENALTIES];
    TeamStatsShootoutKick shootout[TEAMSTATS_SHOOTOUT];
    TeamStatsSendingOff sendingsOff[TEAMSTATS_SENDINGS_OFF];
    TeamStatsSubstitution substitutionEntries[TEAMSTATS_SUBSTITUTIONS];
    int32_t controller[TEAMSTATS_CONTROLLERS][TEAMSTATS_BLOCK_WORDS];
    int32_t player[TEAMSTATS_PLAYERS][TEAMSTATS_BLOCK_WORDS];
};

// ---- match life -------------------------------------------------------------
// Match initialisation: every count cleared (goal entries are governed by the
// goal count), unset values -2^31, players per team from the used
// match-player records.
void TeamStats_Reset();
// Once per tick in the rules step: possession, territory, passes, control
// events and the judging of the last kick.
void TeamStats_Update();

// ---- events -----------------------------------------------------------------
// A goal for `team` (0 or 1). Without scorer: an awarded goal. With scorer:
// the last toucher (or contact man, or last kicker), or the shooter when his
// shot was judged on target and the ball went in off someone else.
void TeamStats_AddGoal(int team, int penalty, int withScorer, int postEvent);
// The man played a kick of the action kind.
void TeamStats_RecordKick(const Footballer *man, int kind);
void TeamStats_AddCaution(int team, int slot);
void TeamStats_AddSecondCaution(int team, int slot);
void TeamStats_AddRedCard(int team, int slot);
// kind 0 foul, 1 offside; counted against the offender's team.
void TeamStats_AddInfringement(ManRef offender, ManRef victim, int kind);
void TeamStats_AddRestart(int team, int restartType);
void TeamStats_AddPenaltyKick(int team, int slot, int scored, int minute);
void TeamStats_AddShootoutKick(int team, int slot, int scored);
// Squad slot of the player coming on, pitch slot of the player going off.
void TeamStats_RecordSubstitution(int team, int onSquadSlot, int offSlot);
// The man put the ball out of play.
void TeamStats_CountKick(int team, int slot);
void TeamStats_SetPreviousLegGoals(int team, int goals);
void TeamStats_SetTwoLegTie(int flag);

// ---- readers ----------------------------------------------------------------
// 0 for a team other than 0 or 1 (also every getter below).
int TeamStats_GetGoals(int team);
int TeamStats_GetAggregateGoals(int team);
int TeamStats_GetPreviousLegGoals(int team);
int TeamStats_IsTwoLegTie();
// Null for an index outside 0..99 or a team other than 0 or 1.
const GoalEntry *TeamStats_GetGoalEntry(int index, int team);
// Copies the last goal's entry and {index, team}; with no goal yet the
// entry's player and minute are -1 and index and team -1.
void TeamStats_GetLastGoal(GoalEntry *outEntry, int *outIndex, int *outTeam);
// The minute to record for an event at clock minute m: m + 1, or in stoppage
// time the period's end minute (-2^31 in the shoot-out).
int32_t TeamStats_GetPeriodEndMinute(int32_t minute);
const TeamStatsRecord *TeamStats_GetRecord(int team);
// The player block of the man's squad position; null out of range.
const int32_t *TeamStats_GetPlayerRecord(int team, int slot);
// A controller block (slot 0..3); null out of range.
const int32_t *TeamStats_GetControllerRecord(int team, int controllerSlot);
// Players per team in this match (16 until a match is set up).
int TeamStats_GetSquadSize(int team);
// third 0 defending, 1 middle, 2 attacking, from team 0's view.
int TeamStats_GetTerritoryPercent(int third);
int TeamStats_GetTerritoryFrames(int third);
int TeamStats_GetPossessionPercent(int team);
int TeamStats_GetRestartCount(int team, int type);
int TeamStats_GetInfringementCount(int team, int kind);
int TeamStats_GetYellowCards(int team);
int TeamStats_GetBookings(int team);
int TeamStats_GetRedCards(int team);
int TeamStats_GetShotsAttempted(int team);
int TeamStats_GetShotsOnTarget(int team);
int TeamStats_GetShootoutGoals(int team);
int TeamStats_GetLastKickKind();
// 3 settled, 2 waiting, 1 on target, 0 off target.
int TeamStats_GetShotState();
ManRef TeamStats_GetLastKickerRef();
const TeamStatsPenalty *TeamStats_GetPenaltyEntry(int team, int index);
const TeamStatsShootoutKick *TeamStats_GetShootoutEntry(int team, int index);
const TeamStatsSendingOff *TeamStats_GetSendingOffEntry(int team, int index);
const TeamStatsSubstitution *TeamStats_GetSubstitutionEntry(int team, int index);
// Shot kinds 12 to 15, and 16 and 17 while the restart type is 5.
int TeamStats_IsShotKind(int kind);
int TeamStats_IsCrossKind(int kind);
int TeamStats_IsCountedKind(int kind);

// On-target tests; 1 on target, 0 off, 2 undecided (path form only). The goal
// side crossed (a team, -2^31 when none) goes to *outSide when given.
int TeamStats_TestShotLine(int *outSide);
int TeamStats_TestShotPath(int *outSide);
// Used by the tests above: 1 when the segment a->b crosses team t's goal line
// under the bar and between the posts.
int TeamStats_IsCrossingOnTarget(const Vector4 *a, const Vector4 *b, int team);

// ---- result -------------------------------------------------------------------
// 1 and the winner (0 or 1) and margin when decided: aggregate and away goals
// over two legs, else the score, then the shoot-out; else 0, -1 and 0.
int TeamStats_GetWinner(int *outWinner, int *outMargin);
// The winning team, -1 when undecided.
int TeamStats_GetWinner();
// Word 9 of each of the winner's controller blocks + 1.
void TeamStats_CountWin();
// Possession, controller and territory percentages (each group sums to 100
// unless its total is 0), then the summary and the result are stored.
void TeamStats_ComputePercentages();
void TeamStats_FinishMatch();
// Fixture bytes 4 to 12 (nothing for competition kind 1).
void TeamStats_StoreSummary();
// Line-ups, packed words and the fixture's match events.
void TeamStats_StoreResult();
// Packs a team's statistics into the fixture's words A and B.
void TeamStats_PackWords(int team, uint32_t *outA, uint32_t *outB);
// Injuries, cards, appearances, fitness and (unless the result is settled)
// goals to the world database.
void TeamStats_WriteToDatabase();
// TeamStats_WriteToDatabase, then the working fixture goes back to the
// tournament.
void TeamStats_CommitResult();
// Adds the created player's match to his career counters.
void TeamStats_StoreCareerStats(int team, int squadIndex);

struct Vector4;

// The statistics are written on to the competition, squad and fixture
// records (game data) and read the control, the pitch zones and the referee.
struct TeamStatsHooks {
    int (*pitchZoneThird)(const Vector4 *position, int attackSign);
    int (*activeManSlotCount)(int side);
    int (*activeManSlotOfMan)(int side, int man);
    int (*aftertouchIsActive)();
    void (*competitionAddAppearance)(int32_t playerId);
    void (*competitionAddPlayerBookings)(int32_t playerId, int32_t bookings, int32_t stayedOn);
    void (*competitionAddPlayerCard)(int32_t playerId, int32_t red);
    void (*competitionAddPlayerGoals)(int32_t playerId, int32_t goals, int32_t stage);
    int (*competitionKind)();
    void (*competitionGiveRandomInjury)(int32_t playerId);
    void (*competitionSetPlayerFitness)(int32_t playerId, int32_t fitness);
    void (*customSquadAddCareerStat)(int key, int32_t n);
    void (*matchInfoAddMatchEvent)(int32_t side, int32_t playerId, int32_t minute, int32_t kind);
    void (*matchInfoCommitFixture)();
    uint8_t *(*matchInfoFixture)();
    // The stage of the round the match's fixture belongs to (a league week
    // keeps its goals out of the goals outside league weeks).
    int (*matchInfoRoundStage)();
    void (*matchInfoResetFixtureEvents)(uint8_t *fixture);
    int32_t (*matchPlayerCountUsed)();
    int32_t (*matchPlayerAttribute)(int side, int slot, int attribute);
    int32_t (*matchPlayerPlayerId)(int side, int slot);
    int32_t (*matchPlayerRecordIndex)(int side, int slot);
    int32_t (*matchPlayerSquadIndex)(int side, int slot);
    int (*challengeReportHasChallenge)();
    Footballer *(*challengeReportOpponent)();
    Footballer *(*challengeReportChallenger)();
    int (*challengeReportIsCleanTackle)();
    int (*foulReportInjury)();
    Footballer *(*foulReportOffender)();
    Footballer *(*foulReportVictim)();
    int (*foulReportIsFoul)();
    int (*shootoutGoals)(int team);
    int (*shootoutIsActive)();
};
// Installs the calls (null clears them).
void TeamStats_SetHooks(const TeamStatsHooks *hooks);
