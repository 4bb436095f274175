// The AI schedule's mode: the match-wide situation value that tells the team
// AI what to do (0 ball being played, 1 holder in control, 2 pass started,
// 3 high ball, 4 after a touch, 5 loose ball, 6 none). Stands in for the
// team AI until it is built: the mode is only what it is given; nothing
// decides it and no man is given a brain state.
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
void AISchedule_RestartReset();
void AISchedule_Update();
void AISchedule_Reset();
void AISchedule_ResetThinkOrder();
