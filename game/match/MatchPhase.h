// The match phase: idle, stoppage, restart pending or in play, and the
// period. Changes are requested during a frame and applied once at its end,
// so every module sees one state per frame and can tell, for one frame,
// that a state was just entered.
#pragma once
#include <cstdint>

// The kinds of the referee's decisions (the rules make them; the match
// records read them).
enum DecisionKind {
    DECISION_NONE = 0,
    DECISION_BALL_OUT = 1,
    DECISION_PERIOD = 2,
    DECISION_FOUL = 3,
    DECISION_STOPPAGE = 4,
};

enum MatchState {
    MATCHSTATE_IDLE = 0,
    MATCHSTATE_STOPPAGE = 1,
    MATCHSTATE_RESTART_PENDING = 2,
    MATCHSTATE_IN_PLAY = 3,
};

enum MatchPeriod {
    MATCHPERIOD_FIRST_HALF = 1,
    MATCHPERIOD_SECOND_HALF = 2,
    MATCHPERIOD_EXTRA_FIRST_HALF = 3,
    MATCHPERIOD_EXTRA_SECOND_HALF = 4,
    MATCHPERIOD_SHOOTOUT = 5,
};

// Requested transitions. The three advances act alike; they differ only in
// who asks: the presentation director, a restart being taken, the referee
// stopping play.
enum MatchTransition {
    MATCHTRANSITION_NONE = 0,
    MATCHTRANSITION_TO_STOPPAGE = 1,
    MATCHTRANSITION_TO_IDLE = 2,
    MATCHTRANSITION_ADVANCE = 3,
    MATCHTRANSITION_ADVANCE_RESTART_TAKEN = 4,
    MATCHTRANSITION_ADVANCE_STOP_PLAY = 5,
    MATCHTRANSITION_TO_PLAY = 6,
};

struct MatchPhaseRecord {
    int32_t state;
    int32_t prevState;
    int32_t period; // 1, 2 halves; 3, 4 extra time; 5 shoot-out
    int32_t pending;
    int32_t transition; // 1 stoppage, 2 idle, 3..5 advance, 6 in play
    int32_t forceApply;
    int32_t enteredRestart;
    int32_t enteredPlay;
    int32_t enteredStoppage;
    int32_t matchOver;
};

void MatchPhase_Reset();
// The last request of a frame wins.
void MatchPhase_RequestTransition(int32_t transition);
// Requests an advance only while a restart is pending.
void MatchPhase_RequestAdvanceFromRestart();
void MatchPhase_ClearPendingTransition();
// End of frame: clears the entered flags, then applies the request.
void MatchPhase_Update();
void MatchPhase_ApplyTransition(int32_t transition);
// 1 -> 2 -> 3 -> 1; any other state goes to idle.
void MatchPhase_Advance();
int32_t MatchPhase_GetState();
int32_t MatchPhase_GetPrevState();
int32_t MatchPhase_GetPeriod();
void MatchPhase_SetPeriod(int32_t period);
int32_t MatchPhase_GetPendingTransition();
int MatchPhase_JustEnteredStoppage();
int MatchPhase_JustEnteredRestart();
int MatchPhase_JustEnteredPlay();
void MatchPhase_SetMatchOver();
int MatchPhase_IsMatchOver();
void MatchPhase_ClearMatchOver();
void MatchPhase_InitForScenario();
void MatchPhase_SetState(int32_t state);
void MatchPhase_ToStoppage();
void MatchPhase_ToIdle();
void MatchPhase_ToPlay();
void MatchPhase_ClearEnteredFlags();
void MatchPhase_InitForKickOff();
const MatchPhaseRecord *MatchPhase_GetRecord();
