/*
 * Forwards counter, frequency and sleep calls to the OS clock layer and derives milliseconds from
 * them. The initialised flag is only reported; no reading depends on it.
 */
#include "Core/system/Clock.h"

#include "Core/system/Destruct.h"
#include "Core/system/System.h"
#include "platform/os/OsClock.h"

namespace {
uint64_t s_frequency = 0;
int s_initialised = 0;

void Clock_DeInit() { s_initialised = 0; }
} // namespace

int32_t Clock_GetDefaults(int32_t *outTag)
{
    int32_t tag = System_GetModuleTag("Clock.cpp");
    if (outTag) *outTag = tag;
    return tag;
}

void Clock_Init(int32_t)
{
    s_frequency = OsClock_GetFrequency();
    Destruct_Push(Destruct_GetMainStack(), Clock_DeInit);
    s_initialised = 1;
}

int Clock_IsInitialised() { return s_initialised; }
uint64_t Clock_GetCounter() { return OsClock_GetCounter(); }

uint64_t Clock_GetFrequency()
{
    // Read live so a test's fake clock (with its own frequency) is honoured.
    return OsClock_GetFrequency();
}

uint64_t Clock_GetMilliseconds()
{
    // At 10,000,000 ticks a second perMs is 10,000, so counter 25,000 gives 2. A frequency below
    // 1000 makes perMs 0, hence the test before dividing.
    uint64_t perMs = Clock_GetFrequency() / 1000;
    return perMs ? Clock_GetCounter() / perMs : 0;
}

void Clock_Sleep(uint32_t ms) { OsClock_Sleep(ms); }
