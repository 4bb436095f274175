// Stands in for the score-entry screen until it is built: it keeps the
// fixture it was given and its score-entry switch.
#pragma once
#include <cstdint>

struct SquadPick;

struct GmeScToolMatch {
    int32_t homeId;
    int32_t awayId;
    SquadPick *picker;
    int32_t value;
};

void GmeScTool_SetMatch(const GmeScToolMatch *match);
const GmeScToolMatch *GmeScTool_GetMatch();
// The squad-selection screen's switch: launches go to score entry.
void GmeScTool_SetScoreEntry(int on);
int GmeScTool_IsScoreEntry();
// The competition's origin from the fixtures screen (1 custom-team career),
// handed on to the result screen as its career-return flag.
void GmeScTool_SetCompetition(int32_t value);
int32_t GmeScTool_GetCompetition();
