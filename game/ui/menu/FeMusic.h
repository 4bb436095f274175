// Stands in for the front-end music until it is built: a track asked for
// counts as playing until it is stopped, but no sound is made. The debug
// item's pad bindings are real.
#pragma once

// The debug item's heading, as the developer menu shows it.
constexpr const char *FEMUSIC_DEBUG_HEADING = "L3=Play R3=Stop L1/X=Create R1=Destroy Sq=Pause Cir=Resume";

// Stopped, no track; adds the debug item and binds its buttons; initialised.
void FeMusic_Init();
void FeMusic_DeInit();
int FeMusic_IsInitialised();
// The debug item added by the last Init (-1 before, or when the bank was full).
int FeMusic_GetDebugItem();
void FeMusic_UpdateSound();
// Starts front-end track `track`.
void FeMusic_Play(int track);
// 1 while a front-end track plays.
int FeMusic_IsPlaying();
void FeMusic_Stop();
// The debug stream: no stream number is ever chosen here, so nothing plays.
void FeMusic_StartDebugStream();
// Pause and resume every sample voice and stream (the debug bindings).
void FeMusic_PauseAll();
void FeMusic_ResumeAll();
