// Animation property queries: every rule that depends on an animation's
// properties asks one accessor per property number, answered by the
// animation property table and the move list. Also the handful of queries
// on a footballer's current animation.
#pragma once
#include "game/characters/AnimFlags.h"

#include <cstdint>

struct Man;

// The animation a move plays (move property 0); -1 for an unknown move.
int AnimProp_ResolveId(int moveId);
// 1 when the move plays mirrored (move property 1).
int AnimProp_IsMirroredMove(int moveId);
// 1 when the animation has flag property n (0 for an animation not loaded).
int AnimProp_HasFlag(int animId, int property);
int AnimProp_Flag3(int animId);
int AnimProp_Flag4(int animId);
int AnimProp_Flag6(int animId);
int AnimProp_Flag8(int animId);
int AnimProp_Flag30(int animId);
int AnimProp_Flag57(int animId);
int AnimProp_Flag99(int animId);
int AnimProp_Flag101(int animId);
int AnimProp_Flag5(int animId);
int AnimProp_Flag7(int animId);
int AnimProp_Flag9(int animId);
int AnimProp_Flag10(int animId);
int AnimProp_Flag11(int animId);
int AnimProp_Flag12(int animId);
int AnimProp_Flag13(int animId);
int AnimProp_Flag14(int animId);
int AnimProp_Flag15(int animId);
int AnimProp_Flag16(int animId);
int AnimProp_Flag17(int animId);
int AnimProp_Flag18(int animId);
int AnimProp_Flag19(int animId);
int AnimProp_Flag20(int animId);
int AnimProp_Flag21(int animId);
int AnimProp_Flag25(int animId);
int AnimProp_Flag36(int animId);
int AnimProp_Flag38(int animId);
int AnimProp_Flag40(int animId);
int AnimProp_Flag41(int animId);
int AnimProp_Flag43(int animId);
int AnimProp_Flag44(int animId);
int AnimProp_Flag45(int animId);
int AnimProp_Flag48(int animId);
int AnimProp_Flag49(int animId);
int AnimProp_Flag50(int animId);
int AnimProp_Flag51(int animId);
int AnimProp_Flag55(int animId);
int AnimProp_Flag56(int animId);
int AnimProp_Flag58(int animId);
int AnimProp_Flag59(int animId);
int AnimProp_Flag60(int animId);
int AnimProp_Flag61(int animId);
int AnimProp_Flag62(int animId);
int AnimProp_Flag66(int animId);
int AnimProp_Flag67(int animId);
int AnimProp_Flag68(int animId);
int AnimProp_Flag69(int animId);
int AnimProp_Flag70(int animId);
int AnimProp_Flag71(int animId);
int AnimProp_Flag72(int animId);
int AnimProp_Flag73(int animId);
int AnimProp_Flag74(int animId);
int AnimProp_Flag75(int animId);
int AnimProp_Flag76(int animId);
int AnimProp_Flag77(int animId);
int AnimProp_Flag83(int animId);
int AnimProp_Flag100(int animId);
// Property 46; writes property 47 when asked.
int AnimProp_Flag46(int animId, int *outFlag47);
// Value properties (0 for an animation not loaded).
int AnimProp_Value2(int animId);
int AnimProp_Value22(int animId);
int AnimProp_Value23(int animId);
int AnimProp_Value27(int animId);
int AnimProp_Value28(int animId);
int AnimProp_Value84(int animId);
// Move properties 86 to 98 (0 for an unknown move).
int AnimProp_Move86(int moveId);
int AnimProp_Move87(int moveId);
int AnimProp_Move88(int moveId);
int AnimProp_Move89(int moveId);
int AnimProp_Move90(int moveId);
int AnimProp_Move91(int moveId);
int AnimProp_Move92(int moveId);
int AnimProp_Move93(int moveId);
int AnimProp_Move94(int moveId);
int AnimProp_Move95(int moveId);
int AnimProp_Move96(int moveId);
int AnimProp_Move97(int moveId);
int AnimProp_Move98(int moveId);
// Property 78; writes the rate (value property 79) when set.
int AnimProp_GetFixedRate(float *outRate, int animId);
// Property 80; writes value property 81 when set.
int AnimProp_GetScale80(float *outValue, int animId);

// Current animation of a man.
// 1 when the man has played no animation yet.
int AnimProp_IsManFresh(const Man *man);
int AnimProp_CurrentFlag3(const Man *man);
// The same; 0 while the man's second animation record is active (the least
// player keeps none).
int AnimProp_CurrentFlag3Checked(const Man *man);
// Fresh, or the current animation has property 4.
int AnimProp_IsCurrentFlag4OrFresh(const Man *man);
// The current animation ends (less its blend-out) within the next time
// step and nothing is queued.
int AnimProp_IsCurrentFinishing(const Man *man);

// A footballer's Man handle: stores the man in it, and reads it back (null
// for no handle).
void AnimProp_SetManHandle(Man **handle, Man *man);
Man *AnimProp_GetMan(Man *const *handle);
// The keeper's save repertoire: 56 save animations in a fixed order, each
// with a speed factor multiplied into its contact time.
constexpr int ANIMPROP_KEEPER_SAVES = 56;
struct KeeperSaveList {
    int32_t animIds[ANIMPROP_KEEPER_SAVES];
    float speedFactors[ANIMPROP_KEEPER_SAVES];
};
// One save of the list as the action code reads it: its id, its speed
// factor and whether it may be chosen (every save may).
struct GKSaveListEntry {
    int32_t animId;
    float value;
    uint8_t enabled;
};
// The list as entries, built at match init (all zero before).
const GKSaveListEntry *AnimProp_GetKeeperSaveList();
// Copies the whole list into the caller's record (nothing for null).
void AnimProp_CopyKeeperSaveList(KeeperSaveList *dst);
// Writes the 56 ids and speed factors in their order.
void AnimProp_BuildKeeperSaveList();
// Match init: builds the keeper save list.
void AnimProp_Init();
