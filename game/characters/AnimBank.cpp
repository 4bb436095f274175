#include "game/characters/AnimBank.h"

bool AnimBank_GetInfo(AnimInfo *out, int)
{
    if (out) *out = AnimInfo{};
    return false;
}

#include "game/shell/ServiceLog.h"

void AnimBank_Load(int a0) { ServiceLog_Record("AnimBank_Load", a0); }
void AnimBank_SetInMatch(int a0) { ServiceLog_Record("AnimBank_SetInMatch", a0); }
