/*
 * Follows one penalty from the kick to the referee's next decision and books it in the team
 * statistics as scored or missed. Start fills the record; Update waits for a decision code, judges
 * it and empties the record, so a later decision books nothing more.
 */
#include "game/rules/PenaltyKick.h"

#include "game/match/MatchClock.h"
#include "game/match/TeamStats.h"
#include "game/rules/RefDecision.h"

namespace {

constexpr int kScoredWithinSeconds = 3;

using Tracker = PenaltyKickRecord;
Tracker s;
int s_scored;
int s_enable;

} // namespace

void PenaltyKick_Start(int team, int slot, int minute)
{
    s = Tracker{1, team, slot, minute, MatchClock_GetPlayedSeconds()};
}

void PenaltyKick_Update()
{
    s_scored = 0;
    const int code = RefDecision_GetCode();
    if (!s.tracking || code == REFCODE_NONE) return;
    const bool goal = code == REFCODE_GOAL || code == REFCODE_GOLDEN_GOAL;
    // Whole seconds, compared strictly: a goal given 2 played seconds after the kick counts as
    // scored, one given at 3 does not.
    s_scored = goal && MatchClock_GetPlayedSeconds() - s.startSeconds < kScoredWithinSeconds ? 1 : 0;
    TeamStats_AddPenaltyKick(s.team, s.slot, s_scored, s.minute);
    s = Tracker{};
}

int PenaltyKick_IsTracking(ManRef *outRef, int *outMinute)
{
    if (outRef) *outRef = ManRef{s.team, s.slot};
    if (outMinute) *outMinute = s.minute;
    return s.tracking;
}

int PenaltyKick_WasScored() { return s_scored; }

void PenaltyKick_Reset()
{
    s = Tracker{};
    s_scored = 0;
    s_enable = 1;
}

void PenaltyKick_ClearRecord() { PenaltyKick_ClearRecordAt(&s); }

void PenaltyKick_ClearRecordAt(PenaltyKickRecord *record)
{
    if (record) *record = PenaltyKickRecord{};
}
void PenaltyKick_ClearEnable() { s_enable = 0; }
