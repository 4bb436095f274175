// The 64-bit count of match ticks since the match modules were started.
#pragma once
#include <cstdint>

// Counter back to 0.
void MatchTick_Reset();
// +1 with carry into the high word; once per executed tick.
void MatchTick_Advance();
uint64_t MatchTick_Get();
// The counter plus (high:low).
uint64_t MatchTick_Add(uint32_t low, uint32_t high);
// 1 when the counter is at least (high:low), compared on all 64 bits.
int MatchTick_HasReached(uint32_t low, uint32_t high);
// Sets the counter (tests and the replay's jumps).
void MatchTick_Set(uint64_t value);
