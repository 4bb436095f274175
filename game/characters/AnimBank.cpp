#include "game/characters/AnimBank.h"

bool AnimBank_GetInfo(AnimInfo *out, int)
{
    if (out) *out = AnimInfo{};
    return false;
}

void AnimBank_Load(int) {}
void AnimBank_SetInMatch(int) {}
