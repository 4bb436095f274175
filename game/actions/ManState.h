// The footballers' brain states: what the AI wants of each man this frame
// (receive a pass, run onto a loose ball, go for an air ball, hold the ball,
// a one-two run, ...). A state lasts until the AI schedule gives another,
// the man's handler ends it, or a restart begins. The schedule enters states
// here and runs each man's think through ManState_Think, which dispatches on
// his state to the player AI's thinks.
#pragma once
#include "game/match/Footballer.h"

struct Vector4;

// The label the debug display prints for a state; null for 0, 1024 and any
// value that is no state.
const char *ManState_GetLabel(int state);

// Enters the state with its sub-state and set-up:
//   0     state 0 and the man's AI record reset;
//   1     the receiver entry (flags A/B/C, stick angle; sub-state 1, or 2
//         with "Loose Receivers"), play option 17, receiver set-up;
//   2, 4  sub-state 1, loose-ball set-up;
//   16    sub-state 4, first-touch target, play option 17, record reset
//         (episode cleared);
//   32    sub-state 1, holder set-up;
//   128   sub-state 7;
//   256   sub-state 0, record reset (episode cleared), play option 17;
//   512   sub-state 0, record reset (episode cleared);
//   1024  sub-state 1, record reset (episode kept), play option 17;
//   2048  sub-state 1, play option 17, record reset (episode cleared).
// 8 and any other value leave the man as he is.
void ManState_EnterBrainState(Footballer *f, int state);
// State 0, the AI record reset and the man's stale play dropped.
void ManState_Leave(Footballer *f);
// State 0 unless the state is 128 (a one-two run is kept).
void ManState_ClearUnlessOneTwo(Footballer *f);
// Every active man's state 0 (the frame a restart begins).
void ManState_ClearAll();

// The man's think for his state (1 receiver; 2, 4, 1024, 2048 chase unless
// "Turfo Lose Ball Runs" holds his team's loose touch; 16, 256 chase; 32
// holder; 128 one-two; 512 after-touch), then he is marked as thought this
// frame.
void ManState_Think(Footballer *f);
// Clears every man's thought-this-frame mark (frame start).
void ManState_ResetThoughtFlags();
// 1 when the man's think ran since the last frame start.
int ManState_HasThought(const Footballer *f);

// The first footballer of the team's slots 0 to 10 whose brain state is not
// 0; null when none or the team is not 0 or 1.
Footballer *ManState_FindManWithBrainState(int team);

// The point the man's state makes him go for: states 1, 2, 4, 8, 32, 256,
// 512 and 2048 his reach point (valid while he has a reach plan); 16 the
// on-ball evaluation's target point (valid while a high ball's landing point
// is known); other states none (*outValid 0, *out untouched).
void ManState_GetStateTarget(const Footballer *f, Vector4 *out, int *outValid);

// The team's man going for the ball, for the goalkeeper: the best loose-ball
// seeker (2, 4, 8, 2048: the quickest with a plan) or the last man in 1, 32,
// 256 or 512; against an air-ball man (16) the one nearer his own target
// wins. Without either, the team's ball holder at his position. Otherwise
// *outMan null and *outValid 0.
void ManState_FindBallSeeker(int team, Footballer **outMan, Vector4 *outPoint, int *outValid);

// The receiver entry's flags: A (receiver), B (loose turn) and the value C.
int ManState_GetReceiverFlag();
int ManState_GetLooseTurnFlag();
float ManState_GetLooseTurnValue();

// The debug display: for each active man with a state, a line to his state
// target and the state's label above him.
void ManState_DrawLabels();

// Per-match entries and steps called by the match handler.
void ManState_Init();
// The restart resets: ManState_ClearAll.
void ManState_RestartReset();
