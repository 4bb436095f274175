// The AI schedule: once per frame it decides the AI mode (the match-wide
// situation: 0 ball being played, 1 holder in control, 2 pass started,
// 3 high ball, 4 after a touch, 5 loose ball, 6 none), gives each team its
// team mode, lets each team mode's assigner hand out brain states, orders
// the 22 men's thinks (the man who planned least recently first) and runs
// them, the two teams taking turns to think first.
#pragma once

struct Footballer;

enum AIMode {
    AIMODE_PLAYED = 0,
    AIMODE_HOLDER = 1,
    AIMODE_PASS = 2,
    AIMODE_HIGH_BALL = 3,
    AIMODE_AFTER_TOUCH = 4,
    AIMODE_LOOSE = 5,
    AIMODE_NONE = 6,
};

// The men of a team in line for a reach plan this frame (team mode 5).
struct TeamThinkList {
    int chosen; // position of the man who thinks first, -1 none
    int count;
    int slots[11];
    int keys[11]; // plan stamps
};

// Sets the AI mode and raises mode changed (the possession module sets 5
// when it declares the ball lost).
void AISchedule_SetMode(int mode);
int AISchedule_GetMode();
// 1 when the mode was set since the last frame start.
int AISchedule_ModeChanged();
void AISchedule_SetTeamMode(int team, int mode);
// The team's mode (0..6); 6 for a team outside 0 and 1.
int AISchedule_GetTeamMode(int team);

// Match init: AI mode 6, team modes 6, toggles, flags and lists cleared.
void AISchedule_Init();
void AISchedule_InitThinkOrder();
void AISchedule_Restart();
void AISchedule_RestartThinkOrder();
// Reset-all: not initialised, team order toggle 0.
void AISchedule_Reset();
void AISchedule_ResetThinkOrder();
// Frame start: clears mode changed.
void AISchedule_FrameStart();
// When a restart begins: AI mode 6 (no change raised; the brain states and
// the ball race are cleared beside it).
void AISchedule_RestartReset();

// Per frame while the match state is 2 or 3: the lead chasers, the mode,
// the team modes, the holder override, the mode-change clears, the
// assigners of both teams, the think order and the thinks.
void AISchedule_Update();

// The steps of the update, in their order.
// The mode's tests in order 2, 1, 0, 3, 4, 5; the first that passes is set;
// none keeps the mode.
void AISchedule_DecideMode();
// The situation test of mode 5 for the current mode.
int AISchedule_IsBallLoose();
void AISchedule_SetTeamModes();
void AISchedule_AssignHolder(int team);
void AISchedule_AssignReceiver(int team);
void AISchedule_AssignAirBall(int team);
void AISchedule_AssignAfterTouch(int team);
void AISchedule_AssignLooseBall(int team);
void AISchedule_BuildThinkOrder();
// Runs every listed man's think, the team of the toggle first, then flips it.
void AISchedule_RunThinks();

// 1 when the man must not be given a new brain state now: a reaction is
// pending, his animation has flag 21, or (collision, flag 62 or the
// holding kick) while his animation is not finishing.
int AISchedule_IsManBusy(int slot, int team);

// The think order's man at position i (0..10) of the team; null for nobody.
Footballer *AISchedule_GetThinkOrder(int team, int i);
// The team's think list of this frame; null for a team outside 0 and 1.
const TeamThinkList *AISchedule_GetThinkList(int team);
// The team that thinks first in the next run.
int AISchedule_GetTeamOrder();
// The loose-ball episode's rule: 1 while the interception pick decides the
// chaser, 0 for the short list; and whether it has been decided.
int AISchedule_IsInterceptPickInUse();
int AISchedule_IsLoosePickComputed();
