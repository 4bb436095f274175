// The match facts: one record of 47 integers that describes the match for
// the presentation side (clubs, human-controlled teams, competition and
// round, and once the match is decided the score, the winner, late goals and
// whether a human team's club has just become champion). The audio director
// fills it at the match start and closes it at the end; the presentation
// director completes it before its end-of-match scenes. The module also keeps
// the audio director's presentation value.
#pragma once
#include <cstdint>

constexpr int MATCHFACTS_FIELDS = 47;

enum MatchFactsField {
    MATCHFACTS_HOME_CLUB = 0,
    MATCHFACTS_AWAY_CLUB = 1,
    MATCHFACTS_HUMAN_0 = 2,
    MATCHFACTS_HUMAN_1 = 3,
    MATCHFACTS_HOME_NAME_RECORDED = 4,
    MATCHFACTS_AWAY_NAME_RECORDED = 5,
    MATCHFACTS_STADIUM = 6,
    MATCHFACTS_STADIUM_OUT_OF_RANGE = 7,
    MATCHFACTS_EDITION_CLUB_PLAYS = 8,
    MATCHFACTS_COMPETITION_KIND = 9,
    MATCHFACTS_ROUND_BYTE_1 = 10,
    MATCHFACTS_ROUND_BYTE_0 = 11,
    MATCHFACTS_ROUND_BYTE_2 = 12,
    MATCHFACTS_ROUND_FLAG_A = 13,
    MATCHFACTS_ROUND_FLAG_B = 14,
    MATCHFACTS_CLUBS_CLOSE = 15,
    MATCHFACTS_TIME_OF_DAY = 20,
    MATCHFACTS_SCORE_WINNER = 21,
    MATCHFACTS_SCORE_LOSER = 22,
    MATCHFACTS_WINNER = 23,
    MATCHFACTS_LOSER = 24,
    MATCHFACTS_GOALS_0 = 25,
    MATCHFACTS_GOALS_1 = 26,
    MATCHFACTS_AGGREGATE_0 = 27,
    MATCHFACTS_AGGREGATE_1 = 28,
    MATCHFACTS_SHARE_0 = 29,
    MATCHFACTS_SHARE_1 = 30,
    MATCHFACTS_SHOTS_0 = 31,
    MATCHFACTS_SHOTS_1 = 32,
    MATCHFACTS_SHOOTOUT_GOALS_0 = 33,
    MATCHFACTS_SHOOTOUT_GOALS_1 = 34,
    MATCHFACTS_SENDINGS_OFF_0 = 35,
    MATCHFACTS_SENDINGS_OFF_1 = 36,
    MATCHFACTS_LATE_DECIDER = 37,
    MATCHFACTS_LATE_EQUALISER = 38,
    MATCHFACTS_FINAL = 39,
    MATCHFACTS_RANDOM_PICK = 40,
    MATCHFACTS_EDITION_SIDE = 41,
    MATCHFACTS_CHAMPION_0 = 42,
    MATCHFACTS_CHAMPION_1 = 43,
    MATCHFACTS_NO_FIXTURE_LEFT = 44,
    MATCHFACTS_COMPUTED = 46,
};

// Fields 21..24 until computed.
constexpr int32_t MATCHFACTS_UNDECIDED = 2;
// Field 40 when no edition club plays; field 41 when neither club is one.
constexpr int32_t MATCHFACTS_NO_PICK = -1;
constexpr int32_t MATCHFACTS_NO_EDITION_SIDE = 2;
// A goal within this many match minutes of the end counts as late.
constexpr int MATCHFACTS_LATE_MINUTES = 5;

// Marks the module active, clears the presentation value, zeroes the record
// and fills the match-start fields.
void MatchFacts_Init();
// The record (47 words, read-only).
const int32_t *MatchFacts_Get();
// Fills the end-of-match fields once per match; later calls do nothing.
void MatchFacts_Compute();
// Clears the active flag (the record stays readable); when the competition
// is not yet completed and a human team's club became champion, marks it
// completed.
void MatchFacts_Close();
int MatchFacts_IsActive();

// The audio director's presentation value (cleared by MatchFacts_Init).
void MatchFacts_SetPresentationValue(int value);
int MatchFacts_GetPresentationValue();
