// Monotonic clock and performance counter.
//
// The engine's Clock module reads a counter and its frequency; tests swap in
// a fake counter that only moves when told to.
#pragma once
#include <cstdint>

// Current counter value (monotonic; nanoseconds on the real clock).
uint64_t OsClock_GetCounter();
// Counts per second of OsClock_GetCounter.
uint64_t OsClock_GetFrequency();
// Milliseconds since an arbitrary start, wrapping at 32 bits (a tick count).
uint32_t OsClock_GetTickCount();
// Sleeps the calling thread for at least `ms` milliseconds; 0 yields the
// processor to any other ready thread.
void OsClock_Sleep(uint32_t ms);

// Test clock: while on, the counter stands at `counter` and the frequency is
// `frequency` until advanced. Off returns to the real clock.
void OsClock_SetFake(int on, uint64_t counter = 0, uint64_t frequency = 1000000);
void OsClock_AdvanceFake(uint64_t counts);
// While the test clock is on: every counter read moves it on by
// `countsPerRead` first (0, the default, leaves it standing), so a loop that
// waits on the counter ends without a thread moving the clock.
void OsClock_SetFakeStep(uint64_t countsPerRead);
