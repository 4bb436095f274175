// The C-style random generator the game's code assumes: a linear
// congruential generator with outputs 0..32767 (glibc's rand() has a larger
// range, which would change every "rand() % n" and "rand() / RAND_MAX").
#pragma once
#include <cstdint>

constexpr int CRAND_MAX = 32767;

void CRand_Seed(uint32_t seed);
// x = x * 214013 + 2531011; returns (x >> 16) & 0x7FFF.
int CRand_Next();
// The same step on a caller's own state (a sequence apart from the shared one).
int CRand_NextFrom(uint32_t *state);
uint32_t CRand_GetState();
