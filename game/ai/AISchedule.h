// The AI schedule's mode: the match-wide situation value that tells the team
// AI what to do (0 ball being played, 1 holder in control, 2 pass started,
// 3 high ball, 4 after a touch, 5 loose ball, 6 none). Stands in for the
// team AI until it is built: it decides only the pass (2), the holder in
// control (1) and the broken pass (5), and gives only the pass receiver his
// brain state (1), so that a pass stays his team's while it travels.
#pragma once

// Hands an event to the AI schedule: the AI mode becomes the event (the
// possession module posts 5 when it declares the ball lost).
void AISchedule_PostEvent(int event);
// The AI mode.
int AISchedule_GetMode();
// 1 when the mode was set since the last frame start.
int AISchedule_ModeChanged();

// Match init: AI mode 6 (none), no change raised.
void AISchedule_Init();
void AISchedule_InitThinkOrder();
void AISchedule_Restart();
void AISchedule_RestartThinkOrder();
// Frame start: clears the mode-changed flag.
void AISchedule_FrameStart();
// The restart resets: AI mode 6.
void AISchedule_RestartReset();
// Per frame while the match state is 2 or 3: the mode (a pass to a man
// started last frame: 2; a holder in control: 1; a pass in mode 2 broken:
// 5); on a change every brain state is cleared (from 2 to 5 the holder is
// released too); in mode 2 the receiver enters brain state 1 in the frame
// after the pass started, in any other mode nobody keeps state 1.
void AISchedule_Update();
void AISchedule_Reset();
void AISchedule_ResetThinkOrder();
