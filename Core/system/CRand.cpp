#include "Core/system/CRand.h"

namespace {
uint32_t s_state = 1;
}

void CRand_Seed(uint32_t seed) { s_state = seed; }

int CRand_Next()
{
    s_state = s_state * 214013u + 2531011u;
    return (int)((s_state >> 16) & 0x7FFF);
}

uint32_t CRand_GetState() { return s_state; }
