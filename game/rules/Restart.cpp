#include "game/rules/Restart.h"

#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"

namespace {
struct Decision {
    int kind, team;
};
Decision s_decision;
} // namespace

int Restart_GetDecisionKind() { return s_decision.kind; }
int Restart_GetDecisionTeam() { return s_decision.team; }
void Restart_SetDecision(int kind, int team) { s_decision = Decision{kind, team}; }

void Restart_Init() { s_decision = Decision{}; }
void Restart_FrameStart() {}
void Restart_Tick() {}
// A stoppage leads to a restart and play; each half ends once its length
// and its stoppage time have passed; the second half starts from a stoppage
// with the ends swapped; the end of the second half ends the match.
void Restart_Decide()
{
    if (MatchPhase_IsMatchOver()) return;
    const int state = MatchPhase_GetState();
    if (state == MATCHSTATE_IN_PLAY) {
        const int32_t half = MatchClock_IsFirstHalf() ? MatchClock_GetClockLengthMs() / 2 : MatchClock_GetClockLengthMs();
        if (MatchClock_IsInStoppageTime() && MatchClock_GetElapsedMs() >= half + MatchClock_GetStoppageMs()) {
            MatchClock_EndHalf();
            if (!MatchClock_IsFirstHalf()) MatchPhase_SetMatchOver();
            MatchPhase_RequestTransition(1);
        }
        return;
    }
    if (state != MATCHSTATE_STOPPAGE && state != MATCHSTATE_RESTART_PENDING) return;
    if (state == MATCHSTATE_STOPPAGE && MatchClock_IsFirstHalfOver()) {
        MatchClock_StartSecondHalf();
        MatchPhase_SetPeriod(2);
        MatchEntities_SwapEnds();
    }
    if (!MatchClock_IsRunning()) MatchClock_Start();
    // Stoppage to restart pending, then the restart is taken: in play.
    MatchPhase_RequestTransition(state == MATCHSTATE_STOPPAGE ? 3 : 4);
}
