// The high-resolution performance counter.
#pragma once
#include <cstdint>

int32_t Clock_GetDefaults(int32_t *outTag);
void Clock_Init(int32_t flag);
int Clock_IsInitialised();
uint64_t Clock_GetCounter();
uint64_t Clock_GetFrequency();
uint64_t Clock_GetMilliseconds();
// Sleeps the calling thread for at least `ms` milliseconds.
void Clock_Sleep(uint32_t ms);
