// The match's random source: uniform floats from the C-style generator and
// a fixed repeating sequence of the digits 0 to 9.
#pragma once
#include <cstdint>

// low + r / 32767 x (high - low) with one draw r; low when both are equal.
float GameRandom_Float(float low, float high);
void GameRandom_ResetSequence();
// The engine's generator 0 (set-piece, keeper and effect draws) takes a seed
// from the match's seeded C-style generator, so a match replays the same
// whatever ran before it in the process.
void GameRandom_SeedMatchDraws();
void GameRandom_SetSequenceIndex(int i);
// The value at the position; the position advances and wraps from 9 to 0.
int32_t GameRandom_NextSequenceValue();
float GameRandom_SequenceUnit();
int32_t GameRandom_SequenceInt(int32_t n);
int32_t GameRandom_SequenceRange(int32_t low, int32_t high);
