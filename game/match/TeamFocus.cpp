/*
 * Picks one slot per team on each update, by match period: the control's nearest man in play, the
 * taker in a shoot-out, and slot 0 in any other period. The nearest-man hook is called untested,
 * so it must be installed before play starts.
 */
#include "game/match/TeamFocus.h"

#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"

namespace {

TeamFocusHooks s_hooks = {};

} // namespace

void TeamFocus_SetHooks(const TeamFocusHooks *hooks) { s_hooks = hooks ? *hooks : TeamFocusHooks{}; }

namespace {
int s_focusSlot[2];
}

void TeamFocus_Start() { s_focusSlot[0] = s_focusSlot[1] = 0; }
void TeamFocus_Stop() {}

void TeamFocus_Update()
{
    const int period = MatchPhase_GetPeriod();
    if (period >= 0 && period <= MATCHPERIOD_EXTRA_SECOND_HALF) {
        for (int t = 0; t < 2; t++) s_focusSlot[t] = s_hooks.activeManNearestToBall(t);
    } else if (period == MATCHPERIOD_SHOOTOUT) {
        const int kicking = SetPieceState_GetTeam(), taker = SetPieceState_GetTaker();
        // Until the next kick is set up the previous focus stays.
        if ((kicking == 0 || kicking == 1) && taker != -1) {
            s_focusSlot[kicking] = taker;
            // The side not kicking falls back to slot 0: team 1 with taker 9 gives 0 and 9.
            s_focusSlot[1 - kicking] = 0;
        }
    } else {
        s_focusSlot[0] = s_focusSlot[1] = 0;
    }
}

int TeamFocus_GetSlot(int team) { return (team == 0 || team == 1) ? s_focusSlot[team] : 0; }
