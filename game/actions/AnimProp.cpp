#include "game/actions/AnimProp.h"

#include "game/actions/ActionHooks.h"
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
int AnimProp_Flag5(int animId) { return AnimProp_HasFlag(animId, 5); }
int AnimProp_Flag7(int animId) { return AnimProp_HasFlag(animId, 7); }
int AnimProp_Flag9(int animId) { return AnimProp_HasFlag(animId, 9); }
int AnimProp_Flag10(int animId) { return AnimProp_HasFlag(animId, 10); }
int AnimProp_Flag11(int animId) { return AnimProp_HasFlag(animId, 11); }
int AnimProp_Flag12(int animId) { return AnimProp_HasFlag(animId, 12); }
int AnimProp_Flag13(int animId) { return AnimProp_HasFlag(animId, 13); }
int AnimProp_Flag14(int animId) { return AnimProp_HasFlag(animId, 14); }
int AnimProp_Flag15(int animId) { return AnimProp_HasFlag(animId, 15); }
int AnimProp_Flag16(int animId) { return AnimProp_HasFlag(animId, 16); }
int AnimProp_Flag17(int animId) { return AnimProp_HasFlag(animId, 17); }
int AnimProp_Flag18(int animId) { return AnimProp_HasFlag(animId, 18); }
int AnimProp_Flag19(int animId) { return AnimProp_HasFlag(animId, 19); }
int AnimProp_Flag20(int animId) { return AnimProp_HasFlag(animId, 20); }
int AnimProp_Flag21(int animId) { return AnimProp_HasFlag(animId, 21); }
int AnimProp_Flag25(int animId) { return AnimProp_HasFlag(animId, 25); }
int AnimProp_Flag36(int animId) { return AnimProp_HasFlag(animId, 36); }
int AnimProp_Flag38(int animId) { return AnimProp_HasFlag(animId, 38); }
int AnimProp_Flag40(int animId) { return AnimProp_HasFlag(animId, 40); }
int AnimProp_Flag41(int animId) { return AnimProp_HasFlag(animId, 41); }
int AnimProp_Flag43(int animId) { return AnimProp_HasFlag(animId, 43); }
int AnimProp_Flag44(int animId) { return AnimProp_HasFlag(animId, 44); }
int AnimProp_Flag45(int animId) { return AnimProp_HasFlag(animId, 45); }
int AnimProp_Flag48(int animId) { return AnimProp_HasFlag(animId, 48); }
int AnimProp_Flag49(int animId) { return AnimProp_HasFlag(animId, 49); }
int AnimProp_Flag50(int animId) { return AnimProp_HasFlag(animId, 50); }
int AnimProp_Flag51(int animId) { return AnimProp_HasFlag(animId, 51); }
int AnimProp_Flag55(int animId) { return AnimProp_HasFlag(animId, 55); }
int AnimProp_Flag56(int animId) { return AnimProp_HasFlag(animId, 56); }
int AnimProp_Flag58(int animId) { return AnimProp_HasFlag(animId, 58); }
int AnimProp_Flag59(int animId) { return AnimProp_HasFlag(animId, 59); }
int AnimProp_Flag60(int animId) { return AnimProp_HasFlag(animId, 60); }
int AnimProp_Flag61(int animId) { return AnimProp_HasFlag(animId, 61); }
int AnimProp_Flag62(int animId) { return AnimProp_HasFlag(animId, 62); }
int AnimProp_Flag66(int animId) { return AnimProp_HasFlag(animId, 66); }
int AnimProp_Flag67(int animId) { return AnimProp_HasFlag(animId, 67); }
int AnimProp_Flag68(int animId) { return AnimProp_HasFlag(animId, 68); }
int AnimProp_Flag69(int animId) { return AnimProp_HasFlag(animId, 69); }
int AnimProp_Flag70(int animId) { return AnimProp_HasFlag(animId, 70); }
int AnimProp_Flag71(int animId) { return AnimProp_HasFlag(animId, 71); }
int AnimProp_Flag72(int animId) { return AnimProp_HasFlag(animId, 72); }
int AnimProp_Flag73(int animId) { return AnimProp_HasFlag(animId, 73); }
int AnimProp_Flag74(int animId) { return AnimProp_HasFlag(animId, 74); }
int AnimProp_Flag75(int animId) { return AnimProp_HasFlag(animId, 75); }
int AnimProp_Flag76(int animId) { return AnimProp_HasFlag(animId, 76); }
int AnimProp_Flag77(int animId) { return AnimProp_HasFlag(animId, 77); }
int AnimProp_Flag83(int animId) { return AnimProp_HasFlag(animId, 83); }
int AnimProp_Flag100(int animId) { return AnimProp_HasFlag(animId, 100); }

int AnimProp_Flag46(int animId, int *outFlag47)
{
    if (outFlag47) *outFlag47 = AnimProp_HasFlag(animId, 47);
    return AnimProp_HasFlag(animId, 46);
}

int AnimProp_Value2(int animId) { return AnimFlags_GetValue2(nullptr, animId, 2); }
int AnimProp_Value84(int animId) { return AnimFlags_GetValue84(nullptr, animId, 84); }

namespace {
int Word(int *(*get)(int *, int, int), int animId, int property)
{
    int v = 0;
    get(&v, animId, property);
    return v;
}
int MoveValue(int moveId, int property)
{
    int v = 0;
    if (!AnimFlags_GetMoveRow(moveId)) return 0;
    AnimFlags_GetMoveProperty(&v, moveId, property);
    return v;
}
} // namespace

int AnimProp_Value22(int animId) { return Word(AnimFlags_GetPair, animId, 22); }
int AnimProp_Value23(int animId) { return Word(AnimFlags_GetPair, animId, 23); }
int AnimProp_Value27(int animId) { return Word(AnimFlags_GetDirection, animId, 27); }
int AnimProp_Value28(int animId) { return Word(AnimFlags_GetDirection, animId, 28); }
int AnimProp_Move86(int moveId) { return MoveValue(moveId, 86); }
int AnimProp_Move87(int moveId) { return MoveValue(moveId, 87); }
int AnimProp_Move88(int moveId) { return MoveValue(moveId, 88); }
int AnimProp_Move89(int moveId) { return MoveValue(moveId, 89); }
int AnimProp_Move90(int moveId) { return MoveValue(moveId, 90); }
int AnimProp_Move91(int moveId) { return MoveValue(moveId, 91); }
int AnimProp_Move92(int moveId) { return MoveValue(moveId, 92); }
int AnimProp_Move93(int moveId) { return MoveValue(moveId, 93); }
int AnimProp_Move94(int moveId) { return MoveValue(moveId, 94); }
int AnimProp_Move95(int moveId) { return MoveValue(moveId, 95); }
int AnimProp_Move96(int moveId) { return MoveValue(moveId, 96); }
int AnimProp_Move97(int moveId) { return MoveValue(moveId, 97); }
int AnimProp_Move98(int moveId) { return MoveValue(moveId, 98); }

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

void AnimProp_SetManHandle(Man **handle, Man *man)
{
    if (handle) *handle = man;
}

Man *AnimProp_GetMan(Man *const *handle) { return handle ? *handle : nullptr; }

const GKSaveListEntry *AnimProp_GetKeeperSaveList() { return ActionHooks_Get()->gkSaveGetSaveList(); }

void AnimProp_Init() {}
