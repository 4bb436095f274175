// The match clock: clock milliseconds of real play (the chosen match length)
// against game time (the 90 minutes, or extra time, that the overlay shows).
// It runs while the ball is in play or the goalkeeper holds it, draws the
// stoppage time of each half and tells the referee when a half is over.
#pragma once
#include <cstdint>

void MatchClock_Init();
// Init without the debug-menu registration.
void MatchClock_InitQuiet();
// Mode 0 or 1 also restarts the count; mode 0 lets the referee end the halves.
void MatchClock_Setup(int32_t clockLengthMs, int32_t gameLengthMs, int32_t mode);
void MatchClock_Start();
void MatchClock_Stop();
int MatchClock_IsRunning();
int MatchClock_SetPaused(int flag);
int MatchClock_IsPaused();
void MatchClock_Pause();
// Once per tick, in the rules part.
void MatchClock_Tick();
void MatchClock_EndHalf();
void MatchClock_StartSecondHalf();
void MatchClock_Rescale(int32_t gameLengthMs);
void MatchClock_Reset();

int32_t MatchClock_GetSeconds();
void MatchClock_GetMinutesSeconds(int32_t *outMinutes, int32_t *outSeconds);
// "%02d:%02d" of minutes and seconds.
void MatchClock_FormatTime(char *buffer, int size, int32_t seconds);
int32_t MatchClock_ToMinutes(int32_t seconds);
int32_t MatchClock_SecondsPart(int32_t seconds, int32_t minutes);
int32_t MatchClock_GetElapsedMs();
int32_t MatchClock_GetElapsedMs2();
void MatchClock_SetElapsedMs(int32_t ms);
int32_t MatchClock_GetTickMs();
int32_t MatchClock_GetTickMsSince(int32_t value);
int MatchClock_IsFirstHalf();
int MatchClock_IsTimeUp();
int MatchClock_IsFirstHalfOver();
int MatchClock_IsSecondHalfOver();
int MatchClock_IsInStoppageTime();
int MatchClock_IsRescaled();
int32_t MatchClock_GetFullTimeSeconds();
int32_t MatchClock_GetHalfTimeSeconds();
float MatchClock_GetEndWarningSeconds();
int32_t MatchClock_GetClockLengthMs();
int32_t MatchClock_GetStoppageMs();
int32_t MatchClock_GetPlayedSeconds();
int32_t MatchClock_GetStoppageMinutes();
int32_t MatchClock_GameToClockMs(int32_t gameMs);
int32_t MatchClock_GetRemainingSeconds();
int32_t MatchClock_TimeToMs(int32_t hours, int32_t minutes, int32_t seconds);
void MatchClock_SplitMs(int32_t ms, int32_t *outMinutes, int32_t *outSeconds);
int MatchClock_IsStoppedForTransition();
void MatchClock_SetRate(int32_t rate);
int32_t MatchClock_GetRate();
// The tweak page's "End Period": moves the clock to the end of the half.
void MatchClock_DebugEndPeriod();
// The tweak page's "Freeze time": flips the debug pause.
void MatchClock_DebugFreeze();
