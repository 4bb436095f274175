// The AI schedule: when the team AI's steps run. (So far the least form:
// events are noted only.)
#pragma once

// Hands an event to the AI schedule.
void AISchedule_PostEvent(int event);

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void AISchedule_Init();
void AISchedule_InitB();
void AISchedule_Restart();
void AISchedule_RestartB();
void AISchedule_FrameStart();
void AISchedule_RestartReset();
void AISchedule_Update();
void AISchedule_Reset();
void AISchedule_ResetB();
