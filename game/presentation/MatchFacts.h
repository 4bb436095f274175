// The match facts: one record of 47 integers that describes the match for
// the presentation side (clubs, human-controlled teams, competition and
// round, and once decided the score and the winner). Filled at the match
// start by the audio director and completed before the end-of-match scenes.
#pragma once
#include <cstdint>

constexpr int MATCHFACTS_FIELDS = 47;

enum MatchFactsField {
    MATCHFACTS_HOME_CLUB = 0,
    MATCHFACTS_AWAY_CLUB = 1,
    MATCHFACTS_HUMAN_0 = 2,
    MATCHFACTS_HUMAN_1 = 3,
    MATCHFACTS_COMPETITION_KIND = 9,
    MATCHFACTS_ROUND_FLAG_B = 14,
    MATCHFACTS_SCORE_WINNER = 21,
    MATCHFACTS_SCORE_LOSER = 22,
    MATCHFACTS_WINNER = 23,
    MATCHFACTS_LOSER = 24,
    MATCHFACTS_GOALS_0 = 25,
    MATCHFACTS_GOALS_1 = 26,
    MATCHFACTS_SHOOTOUT_GOALS_0 = 33,
    MATCHFACTS_SHOOTOUT_GOALS_1 = 34,
    MATCHFACTS_CHAMPION_0 = 42,
    MATCHFACTS_CHAMPION_1 = 43,
    MATCHFACTS_COMPUTED = 46,
};

// Zeroes the record and fills the match-start fields: the clubs, the
// human-controlled teams and the competition kind (the round fields stay 0).
void MatchFacts_Init();
// The record (47 words).
const int32_t *MatchFacts_Get();
// Fills the end-of-match fields once per match: score winner and loser,
// winner and loser, goals, shoot-out goals, computed.
void MatchFacts_Compute();
// Clears the active flag; the record stays readable.
void MatchFacts_Close();
int MatchFacts_IsActive();
