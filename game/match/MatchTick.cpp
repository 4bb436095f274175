/*
 * Keeps one 64-bit tick counter; callers pass times as 32-bit low and high halves, joined first so
 * that sums and comparisons carry across both.
 */
#include "game/match/MatchTick.h"

namespace {
uint64_t s_ticks;
uint64_t Join(uint32_t low, uint32_t high) { return ((uint64_t)high << 32) | low; }
} // namespace

void MatchTick_Reset() { s_ticks = 0; }
void MatchTick_Advance() { s_ticks++; }
uint64_t MatchTick_Get() { return s_ticks; }
uint64_t MatchTick_Add(uint32_t low, uint32_t high) { return s_ticks + Join(low, high); }
int MatchTick_HasReached(uint32_t low, uint32_t high) { return s_ticks >= Join(low, high) ? 1 : 0; }
void MatchTick_Set(uint64_t value) { s_ticks = value; }
