#include "platform/os/OsClock.h"

#include <atomic>
#include <ctime>
#include <thread>
#include <chrono>

namespace {
std::atomic<int> s_fake{0};
std::atomic<uint64_t> s_fakeCounter{0};
std::atomic<uint64_t> s_fakeFrequency{1000000};

uint64_t RealNanoseconds()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint64_t)ts.tv_sec * 1000000000ull + (uint64_t)ts.tv_nsec;
}
} // namespace

uint64_t OsClock_GetCounter()
{
    return s_fake ? s_fakeCounter.load() : RealNanoseconds();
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
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void OsClock_SetFake(int on, uint64_t counter, uint64_t frequency)
{
    s_fakeCounter = counter;
    s_fakeFrequency = frequency ? frequency : 1;
    s_fake = on ? 1 : 0;
}

void OsClock_AdvanceFake(uint64_t counts)
{
    s_fakeCounter += counts;
}
