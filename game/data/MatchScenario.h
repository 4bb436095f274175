// Match scenarios: a match started from a prepared situation (minute, score,
// substitutes left, players booked, sent off or injured, formations, the
// competition fixture) instead of a kick-off at 0:0. A scenario record is
// copied in and its steps are applied at fixed points of the match build and
// restart, each step once.
#pragma once
#include <cstdint>

constexpr int MATCHSCENARIO_RECORD_WORDS = 44;
constexpr int MATCHSCENARIO_TEAM_WORDS = 17;

// The scenario record (176 bytes): record word i is block word i + 1.
struct MatchScenarioRecord {
    int32_t word[MATCHSCENARIO_RECORD_WORDS];
};
static_assert(sizeof(MatchScenarioRecord) == 176, "scenario record is 176 bytes");

// Record words (index into MatchScenarioRecord::word).
enum MatchScenarioWord {
    MSW_START_MINUTE = 0,
    MSW_EXTRA_TIME_RULE = 1,
    MSW_STADIUM = 2,
    MSW_WEATHER = 3,
    MSW_TIME_OF_DAY = 4,
    MSW_FORM = 5,        // 0 single match, 1 second leg of a two-legged tie
    MSW_RESULT_KIND = 6, // 0: a draw will do, 1: only a win
    MSW_USER_TEAM = 7,
    MSW_SKILL = 8,
    MSW_MATCH_LENGTH = 9,
    MSW_TEAM0 = 10, // then 17 words per team
};

// Per-team words (offset from MSW_TEAM0 + 17 x team).
enum MatchScenarioTeamWord {
    MST_CLUB = 0,
    MST_START_GOALS = 1,
    MST_FIRST_LEG_GOALS = 2, // low byte
    MST_SUBS_ALLOWED = 3,
    MST_FORMATION = 4,
    MST_SLOT_STATE = 5, // 11 words: 0 normal, 1 booked, 2 sent off, 3 injured
    MST_KIT = 16,
};

// Steps of MatchScenario_Apply.
enum MatchScenarioStep {
    MSS_START_MINUTE = 0x1,
    MSS_SUBSTITUTES = 0x2,
    MSS_FLAG = 0x4,
    MSS_SCORE = 0x8,
    MSS_SENT_OFF = 0x10,
    MSS_BOOKED = 0x20,
    MSS_INJURED = 0x40,
    MSS_FORMATIONS = 0x80,
    MSS_COMPETITION = 0x100,
};

// Copy the record (when given), set active, clear the applied flags and
// apply the competition step at once; the second also stores `value`.
void MatchScenario_Start(const MatchScenarioRecord *record);
void MatchScenario_StartWith(const MatchScenarioRecord *record, int32_t value);
int32_t MatchScenario_GetValue();
int MatchScenario_IsActive();
void MatchScenario_ClearActive();
// Clear active and their own started flag.
void MatchScenario_Stop();
void MatchScenario_StopWith();
int MatchScenario_WasStarted();
int MatchScenario_WasStartedWith();
// Applies each requested step (MatchScenarioStep bits) not yet applied, in
// the fixed order, and marks it applied. Callers guard with IsActive.
void MatchScenario_Apply(int32_t steps);
// 1 when the step (one bit) has been applied.
int MatchScenario_IsApplied(int32_t step);
// Competition step (when not yet applied), then kits and venue.
void MatchScenario_ApplyVenue();
enum MatchScenarioOutcome { SCENARIO_LOST = 0, SCENARIO_NO_WINNER = 1, SCENARIO_WON = 2 };
// Whether the user's team won (a MatchScenarioOutcome).
int MatchScenario_Outcome();
// Result kind 0: 1 for a draw or a user win; kind 1: 1 only for a user win.
int MatchScenario_IsWon();
// The copied record.
const MatchScenarioRecord *MatchScenario_GetRecord();
// Record word i (0..43), 0 out of range.
int32_t MatchScenario_GetWord(int index);
// Team word i (0..16) of team 0 or 1, 0 out of range.
int32_t MatchScenario_GetTeamWord(int team, int index);
// Holds the record without starting it (nothing active, nothing applied
// changes): the program start puts the reset scenario here.
void MatchScenario_Hold(const MatchScenarioRecord *record);
// Program-start state: inactive, nothing applied, record zeroed.
void MatchScenario_ResetAll();
