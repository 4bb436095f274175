#include "game/actions/AnimProp.h"

#include "game/characters/AnimFlags.h"
#include "game/characters/ManAnim.h"

int AnimProp_ResolveId(int moveId)
{
    int v = -1;
    if (!AnimFlags_GetMoveRow(moveId)) return -1;
    AnimFlags_GetMoveProperty(&v, moveId, 0);
    return v;
}

int AnimProp_IsMirroredMove(int moveId)
{
    int v = 0;
    AnimFlags_GetMoveProperty(&v, moveId, 1);
    return v ? 1 : 0;
}

int AnimProp_HasFlag(int animId, int property) { return AnimFlags_Test(nullptr, animId, property) ? 1 : 0; }
int AnimProp_Flag3(int animId) { return AnimProp_HasFlag(animId, 3); }
int AnimProp_Flag4(int animId) { return AnimProp_HasFlag(animId, 4); }
int AnimProp_Flag6(int animId) { return AnimProp_HasFlag(animId, 6); }
int AnimProp_Flag8(int animId) { return AnimProp_HasFlag(animId, 8); }
int AnimProp_Flag30(int animId) { return AnimProp_HasFlag(animId, 30); }
int AnimProp_Flag57(int animId) { return AnimProp_HasFlag(animId, 57); }
int AnimProp_Flag99(int animId) { return AnimProp_HasFlag(animId, 99); }
int AnimProp_Flag101(int animId) { return AnimProp_HasFlag(animId, 101); }

int AnimProp_GetFixedRate(float *outRate, int animId)
{
    if (!AnimProp_HasFlag(animId, 78)) return 0;
    float rate = 1.0f;
    AnimFlags_GetFloat(&rate, animId, 79);
    if (outRate) *outRate = rate;
    return 1;
}

int AnimProp_GetScale80(float *outValue, int animId)
{
    if (!AnimProp_HasFlag(animId, 80)) return 0;
    float v = 1.0f;
    AnimFlags_GetFloat(&v, animId, 81);
    if (outValue) *outValue = v;
    return 1;
}

int AnimProp_IsManFresh(const Man *man) { return ManAnim_IsFresh(man); }
int AnimProp_CurrentFlag3(const Man *man) { return AnimProp_Flag3(ManAnim_GetAnimId(man)); }
int AnimProp_CurrentFlag3Checked(const Man *man) { return AnimProp_CurrentFlag3(man); }

int AnimProp_IsCurrentFlag4OrFresh(const Man *man)
{
    return AnimProp_IsManFresh(man) || AnimProp_Flag4(ManAnim_GetAnimId(man));
}

int AnimProp_IsCurrentFinishing(const Man *man) { return ManAnim_IsFinishing(man); }

void AnimProp_Init() {}
