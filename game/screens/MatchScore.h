// Stands in for the result screen until it is built: it keeps its record
// (the origin and competition display type the pre-match screen hands on).
#pragma once
#include <cstdint>

struct Screen;

constexpr int MATCHSCORE_TITLE_CHARS = 32;

struct MatchScoreRecord {
    Screen *screen;
    char title[MATCHSCORE_TITLE_CHARS];
    int32_t origin; // 1 custom-team career
    int32_t displayType;
};

// The record's origin.
void MatchScore_SetCompetition(int32_t origin);
MatchScoreRecord *MatchScore_GetRecord();
void MatchScore_SetRecord(const MatchScoreRecord *record);
