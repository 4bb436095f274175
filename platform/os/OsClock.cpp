/*
 * Reads the monotonic system clock in nanoseconds, or a settable counter while s_fake is on. Tick
 * counts and sleeps test the same switch, so they follow whichever clock is active; a sleep on the
 * fake clock moves its counter forward instead of blocking.
 */
#include "platform/os/OsClock.h"

#include <atomic>
#include <ctime>
#include <thread>
#include <chrono>

namespace {
std::atomic<int> s_fake{0};
std::atomic<uint64_t> s_fakeCounter{0};
std::atomic<uint64_t> s_fakeFrequency{1000000};
std::atomic<uint64_t> s_fakeStep{0};

uint64_t RealNanoseconds()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint64_t)ts.tv_sec * 1000000000ull + (uint64_t)ts.tv_nsec;
}
} // namespace

uint64_t OsClock_GetCounter()
{
    if (!s_fake) return RealNanoseconds();
    uint64_t step = s_fakeStep.load();
    // fetch_add returns the value before the addition, so the step is added once more: a counter
    // at 100 with a step of 5 reads 105.
    return step ? s_fakeCounter.fetch_add(step) + step : s_fakeCounter.load();
}

uint64_t OsClock_GetFrequency()
{
    return s_fake ? s_fakeFrequency.load() : 1000000000ull;
}

uint32_t OsClock_GetTickCount()
{
    return (uint32_t)(OsClock_GetCounter() / (OsClock_GetFrequency() / 1000));
}

void OsClock_Sleep(uint32_t ms)
{
    if (s_fake) {
        s_fakeCounter += s_fakeFrequency.load() / 1000 * ms;
        return;
    }
    // 0 gives the rest of the time slice away (a plain zero-length sleep
    // returns at once without ever leaving the processor).
    if (ms == 0) std::this_thread::yield();
    else std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void OsClock_SetFake(int on, uint64_t counter, uint64_t frequency)
{
    s_fakeCounter = counter;
    s_fakeFrequency = frequency ? frequency : 1;
    s_fakeStep = 0;
    // Switched last, so a thread that sees the fake clock come on also finds the counter and
    // frequency stored above.
    s_fake = on ? 1 : 0;
}

void OsClock_AdvanceFake(uint64_t counts)
{
    s_fakeCounter += counts;
}

void OsClock_SetFakeStep(uint64_t countsPerRead)
{
    s_fakeStep = countsPerRead;
}
