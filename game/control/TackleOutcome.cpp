#include "game/control/TackleOutcome.h"

#include "game/match/Footballer.h"
#include "game/match/MatchClock.h"

namespace {
struct LastTackle {
    int recorded;
    int team, slot;
    int32_t timeMs;
};
LastTackle s_last;
} // namespace

void TackleOutcome_Init() { s_last = LastTackle{}; }
void TackleOutcome_Reset() { s_last = LastTackle{}; }

void TackleOutcome_RecordTackle(const Footballer *challenger)
{
    if (!challenger) return;
    s_last.recorded = 1;
    s_last.team = Footballer_GetTeam(challenger);
    s_last.slot = Footballer_GetSlot(challenger);
    s_last.timeMs = MatchClock_GetElapsedMs();
}

int TackleOutcome_GetLastTackle(int *team, int *slot, int32_t *timeMs)
{
    if (!s_last.recorded) return 0;
    if (team) *team = s_last.team;
    if (slot) *slot = s_last.slot;
    if (timeMs) *timeMs = s_last.timeMs;
    return 1;
}
