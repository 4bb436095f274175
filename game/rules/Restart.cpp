#include "game/rules/Restart.h"

#include "game/match/MatchClock.h"
#include "game/match/MatchPhase.h"
#include "game/shell/ServiceLog.h"

int Restart_GetDecisionKind() { return ServiceLog_Answer("Restart_GetDecisionKind", 0, 0); }
int Restart_GetDecisionTeam() { return ServiceLog_Answer("Restart_GetDecisionTeam", 0, 0); }

void Restart_Init() { ServiceLog_Record("Restart_Init", 0); }
void Restart_FrameStart() { ServiceLog_Record("Restart_FrameStart", 0); }
void Restart_Tick() { ServiceLog_Record("Restart_Tick", 0); }
// Least referee until the laws of the game join: play starts from the
// first stoppage with the clock, and one whistle ends the match when the
// clock has run its whole length.
void Restart_Decide()
{
    ServiceLog_Record("Restart_Decide", 0);
    if (MatchPhase_IsMatchOver()) return;
    const int state = MatchPhase_GetState();
    if (state == MATCHSTATE_IN_PLAY && MatchClock_GetElapsedMs() >= MatchClock_GetClockLengthMs()) {
        MatchClock_EndHalf();
        MatchClock_Stop();
        MatchPhase_SetMatchOver();
        MatchPhase_RequestTransition(1);
        return;
    }
    if (state == MATCHSTATE_STOPPAGE && !MatchClock_IsTimeUp()) {
        if (!MatchClock_IsRunning()) MatchClock_Start();
        MatchPhase_RequestTransition(6);
    }
}
