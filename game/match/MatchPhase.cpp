/*
 * Holds one static record of the match state and moves it between idle, stoppage, restart pending
 * and in play. Requests only store a transition, which MatchPhase_Update applies after clearing
 * the entered flags, while MatchPhase_SetState and the To functions change the state at once.
 */
#include "game/match/MatchPhase.h"

namespace {
MatchPhaseRecord s;

// Going to idle raises no flag. Entering the state already in force still counts as an entry: its
// flag is raised and prevState becomes equal to state.
void Enter(int32_t state)
{
    s.prevState = s.state;
    s.state = state;
    if (state == MATCHSTATE_STOPPAGE) s.enteredStoppage = 1;
    else if (state == MATCHSTATE_RESTART_PENDING) s.enteredRestart = 1;
    else if (state == MATCHSTATE_IN_PLAY) s.enteredPlay = 1;
}
} // namespace

void MatchPhase_Reset()
{
    s.prevState = s.state;
    s.state = MATCHSTATE_IDLE;
    s.period = MATCHPERIOD_FIRST_HALF;
    s.transition = MATCHTRANSITION_NONE;
    s.pending = 0;
    s.matchOver = 0;
    s.forceApply = 0;
    MatchPhase_ClearEnteredFlags();
}

void MatchPhase_RequestTransition(int32_t transition)
{
    s.transition = transition;
    s.pending = 1;
}

void MatchPhase_RequestAdvanceFromRestart()
{
    if (s.state == MATCHSTATE_RESTART_PENDING) MatchPhase_RequestTransition(MATCHTRANSITION_ADVANCE_RESTART_TAKEN);
}

// MatchPhase_Update leaves the pending flag set, so this must be called before the next update, or
// the same transition is applied again and an advance to state 2 would step on to 3.
void MatchPhase_ClearPendingTransition() { s.pending = 0; }

void MatchPhase_Update()
{
    // The clearing comes first, because after the transition it would wipe the flag of the state
    // just entered.
    MatchPhase_ClearEnteredFlags();
    if (s.pending) {
        MatchPhase_ApplyTransition(s.transition);
    } else if (s.forceApply) {
        // Spent after one use; it waits as long as a request is pending.
        s.forceApply = 0;
        MatchPhase_ApplyTransition(s.transition);
    }
}

void MatchPhase_ApplyTransition(int32_t transition)
{
    switch (transition) {
    case MATCHTRANSITION_TO_STOPPAGE: Enter(MATCHSTATE_STOPPAGE); break;
    case MATCHTRANSITION_TO_IDLE: Enter(MATCHSTATE_IDLE); break;
    case MATCHTRANSITION_ADVANCE:
    case MATCHTRANSITION_ADVANCE_RESTART_TAKEN:
    case MATCHTRANSITION_ADVANCE_STOP_PLAY: MatchPhase_Advance(); break;
    case MATCHTRANSITION_TO_PLAY: Enter(MATCHSTATE_IN_PLAY); break;
    default: break;
    }
}

void MatchPhase_Advance()
{
    switch (s.state) {
    case MATCHSTATE_STOPPAGE: Enter(MATCHSTATE_RESTART_PENDING); break;
    case MATCHSTATE_RESTART_PENDING: Enter(MATCHSTATE_IN_PLAY); break;
    case MATCHSTATE_IN_PLAY: Enter(MATCHSTATE_STOPPAGE); break;
    default: Enter(MATCHSTATE_IDLE); break;
    }
}

int32_t MatchPhase_GetState() { return s.state; }
int32_t MatchPhase_GetPrevState() { return s.prevState; }
int32_t MatchPhase_GetPeriod() { return s.period; }
void MatchPhase_SetPeriod(int32_t period) { s.period = period; }
// Still returns the last transition after the pending flag is cleared.
int32_t MatchPhase_GetPendingTransition() { return s.transition; }
int MatchPhase_JustEnteredStoppage() { return s.enteredStoppage; }
int MatchPhase_JustEnteredRestart() { return s.enteredRestart; }
int MatchPhase_JustEnteredPlay() { return s.enteredPlay; }
void MatchPhase_SetMatchOver() { s.matchOver = 1; }
int MatchPhase_IsMatchOver() { return s.matchOver; }
void MatchPhase_ClearMatchOver() { s.matchOver = 0; }

void MatchPhase_InitForScenario()
{
    // The state is written without Enter, so the stoppage flag is raised by hand; the 5 in
    // prevState equals no MatchState value.
    s.state = MATCHSTATE_STOPPAGE;
    s.prevState = 5;
    s.enteredStoppage = 1;
    s.enteredRestart = 0;
    s.enteredPlay = 0;
    s.matchOver = 0;
}

void MatchPhase_SetState(int32_t state) { Enter(state); }
void MatchPhase_ToStoppage() { Enter(MATCHSTATE_STOPPAGE); }
void MatchPhase_ToIdle() { Enter(MATCHSTATE_IDLE); }
void MatchPhase_ToPlay() { Enter(MATCHSTATE_IN_PLAY); }

void MatchPhase_ClearEnteredFlags()
{
    s.enteredRestart = 0;
    s.enteredPlay = 0;
    s.enteredStoppage = 0;
}

// The next MatchPhase_Update applies the stored advance without needing a request, so stoppage (1)
// becomes restart pending (2) and enteredRestart is raised.
void MatchPhase_InitForKickOff()
{
    MatchPhase_ClearEnteredFlags();
    s.matchOver = 0;
    s.forceApply = 1;
    s.prevState = MATCHSTATE_IN_PLAY;
    s.state = MATCHSTATE_STOPPAGE;
    s.transition = MATCHTRANSITION_ADVANCE;
}

const MatchPhaseRecord *MatchPhase_GetRecord() { return &s; }
