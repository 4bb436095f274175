#include "game/screens/MatchScore.h"

namespace {
MatchScoreRecord s_record;
} // namespace

void MatchScore_SetCompetition(int32_t origin) { s_record.origin = origin; }
MatchScoreRecord *MatchScore_GetRecord() { return &s_record; }

void MatchScore_SetRecord(const MatchScoreRecord *record)
{
    if (record) s_record = *record;
}
