/*
 * Hands out stopwatches from a fixed block of records and measures them in raw counter ticks. A
 * timer's total is the ticks banked in elapsed plus, while it runs, the distance from startPoint
 * to now; units matter only when a value is read or set. Timer_Init must succeed before
 * Timer_Create yields a timer, and it registers the teardown that frees the block.
 */
#include "Core/system/Timer.h"

#include "Core/system/Clock.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"

namespace {
struct TimerState {
    TimerParams params;
    TimerRecord *records;
    NodePool pool;
    int32_t inUse;
    int32_t mostInUse;
    TimerStats stats;
    int initialised;
};
TimerState s;

uint64_t Scale(int unit)
{
    if (unit == TIMER_SECONDS) return 1;
    if (unit == TIMER_MILLISECONDS) return 1000;
    return 1000000;
}

void Timer_DeInit()
{
    for (int i = 0; i < s.params.timerCount && s.records; i++) s.records[i].inUse = 0;
    Heap_FreeIfNotNull(s.records);
    s.records = nullptr;
    s.inUse = 0;
    s.initialised = 0;
}
} // namespace

int32_t Timer_GetDefaults(TimerParams *params)
{
    int32_t tag = System_GetModuleTag("Timer.cpp");
    if (params) {
        params->tag = tag;
        params->timerCount = 2;
    }
    return tag;
}

void Timer_Init(TimerParams *params)
{
    TimerParams p;
    if (params) p = *params;
    else Timer_GetDefaults(&p);
    if (p.timerCount < 1) p.timerCount = 1;
    s = TimerState{};
    s.params = p;
    s.records = static_cast<TimerRecord *>(Heap_Alloc((uint32_t)(sizeof(TimerRecord) * p.timerCount)));
    if (!s.records) return;
    NodePool_Init(&s.pool, (uint32_t)p.timerCount, sizeof(TimerRecord), s.records, 0);
    Destruct_Push(Destruct_GetMainStack(), Timer_DeInit);
    s.initialised = 1;
}

int Timer_IsInitialised() { return s.initialised; }

TimerRecord *Timer_Create()
{
    if (!s.initialised) return nullptr;
    TimerRecord *t = static_cast<TimerRecord *>(NodePool_Alloc(&s.pool, nullptr));
    if (!t) return nullptr;
    t->inUse = 1;
    t->stopped = 0;
    t->spare = 0;
    t->startPoint = Clock_GetCounter();
    t->elapsed = 0;
    s.inUse++;
    if (s.inUse > s.mostInUse) s.mostInUse = s.inUse;
    return t;
}

void Timer_Destroy(TimerRecord **timer)
{
    // The inUse test makes a second destroy of a freed record return early, so the count does not
    // drop twice.
    if (!timer || !*timer || !s.initialised || !(*timer)->inUse) return;
    (*timer)->inUse = 0;
    NodePool_Free(&s.pool, *timer);
    s.inUse--;
}

// Keeps elapsed, so starting after a stop resumes the total; on a running timer the ticks since
// startPoint are discarded.
void Timer_Start(TimerRecord *timer)
{
    timer->startPoint = Clock_GetCounter();
    timer->stopped = 0;
}

void Timer_Stop(TimerRecord *timer)
{
    if (!timer->stopped) timer->elapsed += Clock_GetCounter() - timer->startPoint;
    timer->stopped = 1;
}

int Timer_IsRunning(const TimerRecord *timer) { return timer->stopped ? 0 : 1; }

// Banks the running ticks and moves startPoint to the same reading, so no tick is lost or counted
// twice. Multiplying before dividing keeps the fraction: 25,000,000 ticks at 10,000,000 per second
// give 2500 milliseconds, or 2 whole seconds.
uint64_t Timer_GetElapsed(TimerRecord *timer, int unit)
{
    if (!timer->stopped) {
        uint64_t now = Clock_GetCounter();
        timer->elapsed += now - timer->startPoint;
        timer->startPoint = now;
    }
    uint64_t freq = Clock_GetFrequency();
    return freq ? timer->elapsed * Scale(unit) / freq : 0;
}

// Leaves the running state alone and returns ticks, not the given unit: 1500 milliseconds at
// 10,000,000 per second returns 15,000,000.
uint64_t Timer_SetElapsed(TimerRecord *timer, int unit, uint64_t value)
{
    timer->startPoint = Clock_GetCounter();
    timer->elapsed = Clock_GetFrequency() * value / Scale(unit);
    return timer->elapsed;
}

int32_t Timer_GetCount() { return s.inUse; }

TimerStats *Timer_GetStats()
{
    if (!s.initialised) return nullptr;
    s.stats = TimerStats{s.params.timerCount, s.inUse, s.mostInUse};
    return &s.stats;
}
