#include "game/screens/GmeScTool.h"

namespace {
GmeScToolMatch s_match = {-1, -1, nullptr, 0};
int s_scoreEntry;
int32_t s_competition;
} // namespace

void GmeScTool_SetMatch(const GmeScToolMatch *match)
{
    if (match) s_match = *match;
}
const GmeScToolMatch *GmeScTool_GetMatch() { return &s_match; }
void GmeScTool_SetScoreEntry(int on) { s_scoreEntry = on ? 1 : 0; }
int GmeScTool_IsScoreEntry() { return s_scoreEntry; }
void GmeScTool_SetCompetition(int32_t value) { s_competition = value; }
int32_t GmeScTool_GetCompetition() { return s_competition; }
