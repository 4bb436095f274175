// The stoppage source: a one-shot request to stop play, and the way play
// resumes afterwards. Nothing in the match raises it yet.
#pragma once

// How play resumes: the restart starts a set piece, or it does not.
enum StoppageResume { STOPPAGE_RESUME_UNSET = 0, STOPPAGE_RESUME_SET_PIECE = 1, STOPPAGE_RESUME_NO_SET_PIECE = 2 };

// Enabled, latch 0, option 0, resume mode 0.
void Stoppage_Reset();
// Enabled 0, latch 0.
void Stoppage_Disable();
// Latch and active 1; resume mode 1 for a non-zero parameter, else 2.
void Stoppage_Request(int parameter);
// Resume mode 1 when the option is 0, else 2.
void Stoppage_ResolveResumeMode();
void Stoppage_SetOption(int value);
// In play only: active 1, resume mode 2 or 1.
void Stoppage_MarkResume2InPlay();
void Stoppage_MarkResume1InPlay();
// Active 0 (each in-play frame).
void Stoppage_ClearActive();
// The latch, cleared.
int Stoppage_TakeLatch();
int Stoppage_GetResumeMode();
int Stoppage_IsActive();
