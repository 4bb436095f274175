/*
 * Answers questions about animations and moves by looking single properties up in the `AnimFlags`
 * tables, and keeps the keeper's list of saves. The flag accessors go through `AnimProp_HasFlag`,
 * while value and move accessors share two small helpers that supply a zero default. Queries on a
 * man take his current animation from `ManAnim`, and where a property is needed they pass that id
 * to the same accessors. The only state held here is the save list, kept in two layouts that
 * `AnimProp_Init` fills together; until then both read as zeros.
 */
#include "game/actions/AnimProp.h"

#include "game/actions/ActionHooks.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/ManAnim.h"

// Tests for the move's row first, so an unknown move gives -1. Since `v` also starts at -1, a
// lookup that writes nothing gives the same answer, and callers have one value to test before
// using the id.
int AnimProp_ResolveId(int moveId)
{
    int v = -1;
    if (!AnimFlags_GetMoveRow(moveId)) return -1;
    AnimFlags_GetMoveProperty(&v, moveId, ANIMPROP_MOVE_ANIM);
    return v;
}

// Makes no row test of its own: `v` starts at 0, so a lookup that writes nothing reads as not
// mirrored. Any non-zero property value comes back as exactly 1.
int AnimProp_IsMirroredMove(int moveId)
{
    int v = 0;
    AnimFlags_GetMoveProperty(&v, moveId, ANIMPROP_MOVE_MIRRORED);
    return v ? 1 : 0;
}

// The common path of the flag queries. It passes null as the first argument, so the animation is
// named by its id alone, and it reduces the table's answer to 0 or 1 so that callers may compare
// results directly.
int AnimProp_HasFlag(int animId, int property) { return AnimFlags_Test(nullptr, animId, property) ? 1 : 0; }
// Each accessor from here on only fixes the property constant; a change in `AnimProp_HasFlag`
// therefore reaches all of them. They are not in numeric order, so search for a number before
// adding one.
int AnimProp_Flag3(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_INTERRUPTIBLE); }
int AnimProp_Flag4(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_LEAVE_AT_ONCE); }
int AnimProp_Flag6(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_CLEARS_TOUCH); }
int AnimProp_Flag8(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_NOT_A_CONTACT); }
int AnimProp_Flag30(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_CONTACT_TIMED); }
int AnimProp_Flag57(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_KEEPER_HOLDS); }
int AnimProp_Flag99(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_MIRROR_RULE); }
int AnimProp_Flag101(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_NOT_CONTACT_TIMED); }
int AnimProp_Flag5(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_BALL_CONTACT); }
int AnimProp_Flag7(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_BALL_CONTROL); }
int AnimProp_Flag9(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_LOCOMOTION_A); }
int AnimProp_Flag10(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_LOCOMOTION_B); }
int AnimProp_Flag11(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_LOCOMOTION_C); }
int AnimProp_Flag12(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_TURN_CLASS_A); }
int AnimProp_Flag13(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_ENDS_TURN_SPRINT); }
int AnimProp_Flag14(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_ENDS_TURN); }
int AnimProp_Flag15(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_TURN_CLASS_B); }
int AnimProp_Flag16(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_SETTLE_PAIR_A); }
int AnimProp_Flag17(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_SETTLE_PAIR_B); }
int AnimProp_Flag18(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_SETTLE_PAIR_C); }
int AnimProp_Flag19(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_TRAP_CLASS); }
int AnimProp_Flag20(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_RECOVERY_CLASS); }
int AnimProp_Flag21(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_BUSY); }
int AnimProp_Flag25(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_QUICK_START); }
int AnimProp_Flag36(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_LEAVE_AT_ONCE_ALT); }
int AnimProp_Flag38(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_NO_IDLE_SETTLE); }
int AnimProp_Flag40(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_SHOT); }
int AnimProp_Flag41(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_FOOT_CLASS); }
int AnimProp_Flag43(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_SHOT_AIM_ADJUST); }
int AnimProp_Flag44(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_AI_CHAIN); }
int AnimProp_Flag45(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_HOLDING_STANCE); }
int AnimProp_Flag48(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_NO_OFFSIDE_STEP); }
int AnimProp_Flag49(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_NO_DRIBBLE_TURN); }
int AnimProp_Flag50(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_OPTION_REACH); }
int AnimProp_Flag51(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_BUSY_ALT); }
int AnimProp_Flag55(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_KEEPER_RECOVERY); }
int AnimProp_Flag56(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_KEEPER_SAVE_SIDE); }
int AnimProp_Flag58(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_SHOOTING); }
int AnimProp_Flag59(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_SAVE_RELEASE_BOUND); }
int AnimProp_Flag60(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_SAVE_ZONE_A); }
int AnimProp_Flag61(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_SAVE_ZONE_B); }
int AnimProp_Flag62(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_KEEPER_SAVE); }
int AnimProp_Flag66(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_SAVE_CAPTION_A); }
int AnimProp_Flag67(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_SAVE_CAPTION_B); }
int AnimProp_Flag68(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_SAVE_CAPTION_C); }
int AnimProp_Flag69(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_SAVE_CAPTION_D); }
int AnimProp_Flag70(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_SAVE_CAPTION_E); }
int AnimProp_Flag71(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_SAVE_CAPTION_F); }
int AnimProp_Flag72(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_SAVE_CAPTION_G); }
int AnimProp_Flag73(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_SAVE_CAPTION_H); }
int AnimProp_Flag74(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_SAVE_CAPTION_I); }
int AnimProp_Flag75(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_SAVE_CAPTION_J); }
int AnimProp_Flag76(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_KEEPER_PLAN_HOLDER); }
int AnimProp_Flag77(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_SAVE_NOT_RAISED); }
int AnimProp_Flag83(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_SETTLE_IN_PLACE); }
int AnimProp_Flag100(int animId) { return AnimProp_HasFlag(animId, ANIMPROP_IN_CHALLENGE); }

// Two independent lookups: the second property is written even when the returned one is 0. Pass
// null to skip it.
int AnimProp_Flag46(int animId, int *outFlag47)
{
    if (outFlag47) *outFlag47 = AnimProp_HasFlag(animId, ANIMPROP_COLLISION_B);
    return AnimProp_HasFlag(animId, ANIMPROP_COLLISION);
}

// This value and the next have getters of their own, and their results are passed on unchanged
// instead of being reduced to 0 or 1.
int AnimProp_Value2(int animId) { return AnimFlags_GetValue2(nullptr, animId, ANIMPROP_PLAY_MODE); }
int AnimProp_Value84(int animId) { return AnimFlags_GetValue84(nullptr, animId, ANIMPROP_NO_ENERGY_DRAIN); }

namespace {
// Takes the table getter as a parameter so that pair and direction properties share one default.
// The getter's return value is dropped and `v` starts at 0, so a caller can't tell a stored 0 from
// a lookup that wrote nothing.
int Word(int *(*get)(int *, int, int), int animId, int property)
{
    int v = 0;
    get(&v, animId, property);
    return v;
}
// Unlike `AnimProp_ResolveId`, an unknown move gives 0 here, the same as a property whose value is
// 0.
int MoveValue(int moveId, int property)
{
    int v = 0;
    if (!AnimFlags_GetMoveRow(moveId)) return 0;
    AnimFlags_GetMoveProperty(&v, moveId, property);
    return v;
}
} // namespace

// The getter has to suit the property: the first two read through the pair getter, the next two
// through the direction getter.
int AnimProp_Value22(int animId) { return Word(AnimFlags_GetPair, animId, ANIMPROP_KEEPER_CLASS); }
int AnimProp_Value23(int animId) { return Word(AnimFlags_GetPair, animId, ANIMPROP_RECEPTION_CLASS); }
int AnimProp_Value27(int animId) { return Word(AnimFlags_GetDirection, animId, ANIMPROP_MOVE_DIRECTION); }
int AnimProp_Value28(int animId) { return Word(AnimFlags_GetDirection, animId, ANIMPROP_SECOND_DIRECTION); }
// The move accessors return the stored word as it is, so test them for non-zero rather than
// comparing with 1.
int AnimProp_Move86(int moveId) { return MoveValue(moveId, ANIMPROP_MOVE_WORD_A); }
int AnimProp_Move87(int moveId) { return MoveValue(moveId, ANIMPROP_MOVE_WORD_B); }
int AnimProp_Move88(int moveId) { return MoveValue(moveId, ANIMPROP_MOVE_DRIBBLE_KICK_A); }
int AnimProp_Move89(int moveId) { return MoveValue(moveId, ANIMPROP_MOVE_FLAG_89); }
int AnimProp_Move90(int moveId) { return MoveValue(moveId, ANIMPROP_MOVE_FLAG_90); }
int AnimProp_Move91(int moveId) { return MoveValue(moveId, ANIMPROP_MOVE_FLAG_91); }
int AnimProp_Move92(int moveId) { return MoveValue(moveId, ANIMPROP_MOVE_SPRINT_PACED); }
int AnimProp_Move93(int moveId) { return MoveValue(moveId, ANIMPROP_MOVE_DRIBBLE_KICK_B); }
int AnimProp_Move94(int moveId) { return MoveValue(moveId, ANIMPROP_MOVE_KICKED_TOUCH_ONLY); }
int AnimProp_Move95(int moveId) { return MoveValue(moveId, ANIMPROP_MOVE_OWN_KICK_SETUP); }
int AnimProp_Move96(int moveId) { return MoveValue(moveId, ANIMPROP_MOVE_SCALED_STEP); }
int AnimProp_Move97(int moveId) { return MoveValue(moveId, ANIMPROP_MOVE_KICKED_DRIBBLE); }
int AnimProp_Move98(int moveId) { return MoveValue(moveId, ANIMPROP_MOVE_KEEPS_TURN); }

// The flag property decides whether a rate exists, and a second property holds it. On a 0 return
// `outRate` is left untouched, so the caller must test the result or set a default beforehand.
// Null is accepted when only the flag matters.
int AnimProp_GetFixedRate(float *outRate, int animId)
{
    if (!AnimProp_HasFlag(animId, ANIMPROP_FIXED_RATE)) return 0;
    // Stays in force if the flag is set but the lookup writes no value, giving an unchanged rate.
    float rate = 1.0f;
    AnimFlags_GetFloat(&rate, animId, ANIMPROP_FIXED_RATE_VALUE);
    if (outRate) *outRate = rate;
    return 1;
}

// Works like `AnimProp_GetFixedRate`: flag first, then the value, with `outValue` left alone on a
// 0 return.
int AnimProp_GetScale80(float *outValue, int animId)
{
    if (!AnimProp_HasFlag(animId, ANIMPROP_STEP_SCALE)) return 0;
    float v = 1.0f;
    AnimFlags_GetFloat(&v, animId, ANIMPROP_STEP_SCALE_VALUE);
    if (outValue) *outValue = v;
    return 1;
}

int AnimProp_IsManFresh(const Man *man) { return ManAnim_IsFresh(man); }
int AnimProp_CurrentFlag3(const Man *man) { return AnimProp_Flag3(ManAnim_GetAnimId(man)); }
int AnimProp_CurrentFlag3Checked(const Man *man) { return AnimProp_CurrentFlag3(man); }

int AnimProp_IsCurrentFlag4OrFresh(const Man *man)
{
    // The fresh test comes first and short-circuits, so the animation id is not read for a man who
    // has played nothing yet.
    return AnimProp_IsManFresh(man) || AnimProp_Flag4(ManAnim_GetAnimId(man));
}

int AnimProp_IsCurrentFinishing(const Man *man) { return ManAnim_IsFinishing(man); }

// Stores the pointer only; ownership of the man does not change. A null man clears the handle.
void AnimProp_SetManHandle(Man **handle, Man *man)
{
    if (handle) *handle = man;
}

// A null result means either that there is no handle or that the handle is empty.
Man *AnimProp_GetMan(Man *const *handle) { return handle ? *handle : nullptr; }

namespace {
// The saves in the order of the keeper's ranking table, with their speed
// factors.
constexpr struct {
    int32_t id;
    // Factor on the contact time: 0.7625 turns 800 ms into 610 ms, while 1.22, the only one above
    // 1, turns 500 ms into 610 ms. The last five entries are 1.0 and change nothing.
    float speed;
} kKeeperSaves[ANIMPROP_KEEPER_SAVES] = {
    {1487, 0.7625f},    {1808, 0.7625f},    {1811, 0.61f},      {1814, 0.983871f},  {1802, 0.910448f},
    {1817, 0.976f},     {1805, 0.910448f},  {1490, 0.841379f},  {1493, 0.910448f},  {1820, 0.726191f},
    {1823, 0.730539f},  {1826, 0.730539f},  {1496, 0.813333f},  {1829, 0.685393f},  {1832, 0.976f},
    {1484, 0.910448f},  {1482, 0.813333f},  {1835, 0.813333f},  {1470, 0.7625f},    {1467, 0.813333f},
    {1464, 0.813333f},  {1461, 0.813333f},  {1458, 0.813333f},  {1479, 0.910448f},  {1476, 0.871429f},
    {1473, 0.871429f},  {481, 0.451852f},   {482, 0.530435f},   {1402, 0.7625f},    {1414, 0.61f},
    {1413, 0.61f},      {1412, 0.61f},      {1411, 0.61f},      {444, 0.953125f},   {443, 0.841379f},
    {447, 0.813333f},   {446, 0.7625f},     {445, 0.705202f},   {451, 0.7625f},     {452, 0.813333f},
    {453, 0.677778f},   {421, 0.743902f},   {420, 0.677778f},   {419, 0.677778f},   {1499, 0.841379f},
    {473, 1.22f},       {466, 0.903704f},   {425, 0.813333f},   {405, 0.677778f},   {402, 0.7625f},
    {406, 0.677778f},   {1861, 1.0f},       {1864, 1.0f},       {1867, 1.0f},       {1870, 1.0f},
    {1409, 1.0f},
};
// Parallel arrays: index i in both belongs to the same save.
KeeperSaveList s_saveList;
// The same saves as records. Both layouts must agree in order and content, so change them only
// through `AnimProp_BuildKeeperSaveList`.
GKSaveListEntry s_saveEntries[ANIMPROP_KEEPER_SAVES];
} // namespace

// Returns the internal array, not a copy. No length comes with it, so keep indices below
// `ANIMPROP_KEEPER_SAVES`. A later build rewrites the entries in place.
const GKSaveListEntry *AnimProp_GetKeeperSaveList() { return s_saveEntries; }

// Struct assignment copies both arrays, so the caller's record does not follow later builds.
void AnimProp_CopyKeeperSaveList(KeeperSaveList *dst)
{
    if (dst) *dst = s_saveList;
}

// Overwrites every slot from the constant table, so calling it again is harmless and restores the
// same list. A table shorter than `ANIMPROP_KEEPER_SAVES` would still compile and leave saves with
// id 0 at the end, so change the count and the table together.
void AnimProp_BuildKeeperSaveList()
{
    for (int i = 0; i < ANIMPROP_KEEPER_SAVES; i++) {
        s_saveList.animIds[i] = kKeeperSaves[i].id;
        s_saveList.speedFactors[i] = kKeeperSaves[i].speed;
        // The final 1 is `enabled`, set for each save; only this layout carries it.
        s_saveEntries[i] = GKSaveListEntry{kKeeperSaves[i].id, kKeeperSaves[i].speed, 1};
    }
}

// Must run before either form of the list is read.
void AnimProp_Init() { AnimProp_BuildKeeperSaveList(); }
