/*
 * Keeps one shared 32-bit state; from its unseeded value 1 the first CRand_Next returns 41.
 */
#include "Core/system/CRand.h"

namespace {
uint32_t s_state = 1;
}

void CRand_Seed(uint32_t seed) { s_state = seed; }

int CRand_NextFrom(uint32_t *state)
{
    *state = *state * 214013u + 2531011u;
    return (int)((*state >> 16) & 0x7FFF);
}

int CRand_Next() { return CRand_NextFrom(&s_state); }

uint32_t CRand_GetState() { return s_state; }
