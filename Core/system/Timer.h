// Stopwatch records on the performance counter.
#pragma once
#include <cstdint>

struct TimerParams {
    int32_t tag;
    int32_t timerCount; // default 2; the game asks for 16
};

struct TimerRecord {
    TimerRecord *link;
    int32_t inUse;
    int32_t stopped;
    int32_t spare;
    uint64_t startPoint;
    uint64_t elapsed;
};

struct TimerStats {
    int32_t timerCount;
    int32_t inUse;
    int32_t mostInUse;
};

enum TimerUnit { TIMER_SECONDS = 0, TIMER_MILLISECONDS = 1, TIMER_MICROSECONDS = 2 };

int32_t Timer_GetDefaults(TimerParams *params);
void Timer_Init(TimerParams *params);
int Timer_IsInitialised();
// A running timer, or null when every timer is in use.
TimerRecord *Timer_Create();
void Timer_Destroy(TimerRecord **timer);
void Timer_Start(TimerRecord *timer);
void Timer_Stop(TimerRecord *timer);
int Timer_IsRunning(const TimerRecord *timer);
uint64_t Timer_GetElapsed(TimerRecord *timer, int unit);
uint64_t Timer_SetElapsed(TimerRecord *timer, int unit, uint64_t value);
int32_t Timer_GetCount();
TimerStats *Timer_GetStats();
