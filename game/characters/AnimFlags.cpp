/*
 * Answers property questions about animations and moves from one set of tables, built on first use
 * from generated data and editable afterwards. An animation id goes through the bank to a slot and
 * its property row; a move number goes to a move row, which names an animation and whether it is
 * mirrored. The property's source decides which of the two rows is read, and its kind decides
 * which getter runs and what type is written. The last functions grade how soon a man's current
 * animation may be left.
 */
#include "game/characters/AnimFlags.h"

#include "game/characters/AnimBank.h"
#include "game/characters/AnimFlagBits.h"
#include "game/characters/AnimFlagsData.h"
#include "game/characters/ManAnim.h"

#include <cstring>

// The move flags are bits 0..10 of the move row's flag word, in property order.
static_assert(ANIMPROP_MOVE_KEEPS_TURN - ANIMPROP_MOVE_DRIBBLE_KICK_A == 10, "eleven move flags");
static_assert(ANIMPROP_NOT_CONTACT_TIMED < ANIMFLAGS_PROPERTIES, "every flag has a location");

namespace {

struct Tables {
    // With mask, the place of a property's bit in the row flags. A zero mask marks a property
    // without a bit: it tests as 0 and cannot be set.
    uint8_t byte[ANIMFLAGS_PROPERTIES];
    uint8_t mask[ANIMFLAGS_PROPERTIES];
    int8_t kind[ANIMFLAGS_PROPERTIES];
    int8_t source[ANIMFLAGS_PROPERTIES];
    int8_t described[ANIMFLAGS_PROPERTIES];
    int8_t extra[ANIMFLAGS_PROPERTIES];
    AnimPropRow rows[ANIMFLAGS_ROWS];
    AnimMoveRow moves[ANIMFLAGS_MOVES];
};

// The descriptors, then the generated rows and moves.
Tables MakeTables()
{
    Tables t;
    memset(&t, 0, sizeof(t));
    for (const AnimFlagBit &f : kAnimFlagBits) {
        t.byte[f.property] = (uint8_t)f.byte;
        t.mask[f.property] = f.mask;
    }
    // Every property starts as a row property; the move list ones are overwritten below, so this
    // loop has to come first.
    for (int p = 0; p < ANIMFLAGS_PROPERTIES; p++) t.source[p] = ANIMPROPSOURCE_ROW;
    t.source[ANIMPROP_MOVE_ANIM] = t.source[ANIMPROP_MOVE_MIRRORED] = ANIMPROPSOURCE_MOVE_LIST;
    for (int p = 0; p <= 102; p++) t.described[p] = 1;
    t.extra[102] = 1;
    for (int p = ANIMPROP_MOVE_WORD_A; p <= ANIMPROP_MOVE_KEEPS_TURN; p++) t.source[p] = ANIMPROPSOURCE_MOVE_LIST;
    t.kind[ANIMPROP_MOVE_ANIM] = ANIMPROPKIND_INTEGER;
    t.kind[ANIMPROP_PLAY_MODE] = ANIMPROPKIND_INTEGER;
    t.kind[ANIMPROP_FIXED_RATE_VALUE] = t.kind[ANIMPROP_STEP_SCALE_VALUE] = ANIMPROPKIND_FLOAT;
    t.kind[ANIMPROP_KEEPER_CLASS] = t.kind[ANIMPROP_RECEPTION_CLASS] = ANIMPROPKIND_PAIR;
    t.kind[ANIMPROP_NO_ENERGY_DRAIN] = ANIMPROPKIND_ROW_VALUE;
    t.kind[ANIMPROP_MOVE_WORD_A] = ANIMPROPKIND_MOVE_VALUE;
    t.kind[ANIMPROP_MOVE_WORD_B] = ANIMPROPKIND_MOVE_VALUE2;
    t.kind[ANIMPROP_MOVE_DIRECTION] = t.kind[ANIMPROP_SECOND_DIRECTION] = ANIMPROPKIND_DIRECTION;
    // The sizes are those of the destination, so the generated arrays must hold at least
    // ANIMFLAGS_ROWS rows and ANIMFLAGS_MOVES moves.
    memcpy(t.rows, kAnimPropRows, sizeof(t.rows));
    memcpy(t.moves, kAnimMoveRows, sizeof(t.moves));
    return t;
}

Tables &MutableT()
{
    // Built at the first call, so no start-up order is needed.
    static Tables t = MakeTables();
    return t;
}
const Tables &T() { return MutableT(); }

bool Known(int property) { return property >= 0 && property < ANIMFLAGS_PROPERTIES; }

// Goes through the current mode's slot map, so an id that is unmapped or beyond the loaded slots
// gives slot -1 and therefore no row.
const AnimPropRow *RowOf(int animId) { return AnimFlags_GetRow(AnimBank_GetSlot(animId)); }

int FlagOf(const AnimPropRow *r, int property)
{
    // Asked many times a tick per man: reach the tables once.
    if (!r || !Known(property)) return 0;
    const Tables &t = T();
    const uint8_t mask = t.mask[property];
    return mask && (r->flags[t.byte[property]] & mask) != 0;
}

} // namespace

// Points into the live table: a later AnimFlags_SetRow or restore shows through a pointer already
// held.
const AnimPropRow *AnimFlags_GetRow(int slot)
{
    return (slot >= 0 && slot < ANIMFLAGS_ROWS) ? &T().rows[slot] : nullptr;
}
const AnimMoveRow *AnimFlags_GetMoveRow(int move)
{
    return (move >= 0 && move < ANIMFLAGS_MOVES) ? &T().moves[move] : nullptr;
}

// Replaces the whole row by copy, so the caller's row need not stay alive. To change one flag,
// copy the row from AnimFlags_GetRow, use AnimFlags_SetRowFlag on the copy and set it back.
int AnimFlags_SetRow(int slot, const AnimPropRow *row)
{
    if (!row || slot < 0 || slot >= ANIMFLAGS_ROWS) return 0;
    MutableT().rows[slot] = *row;
    return 1;
}
int AnimFlags_SetMoveRow(int move, const AnimMoveRow *row)
{
    if (!row || move < 0 || move >= ANIMFLAGS_MOVES) return 0;
    MutableT().moves[move] = *row;
    return 1;
}
// Overwrites the tables in place, which drops all row and move edits while keeping held row
// pointers valid.
void AnimFlags_RestoreDefaults() { MutableT() = MakeTables(); }
// Edits the caller's row and not the table. With mask 0x04, a byte of 0x11 becomes 0x15 when on
// and returns to 0x11 when off.
int AnimFlags_SetRowFlag(AnimPropRow *row, int property, int on)
{
    if (!row || !Known(property) || !T().mask[property]) return 0;
    uint8_t &b = row->flags[T().byte[property]];
    if (on) b = (uint8_t)(b | T().mask[property]);
    else b = (uint8_t)(b & ~T().mask[property]);
    return 1;
}

// Reflects codes within a circle of 16: 3 becomes 13, while 0 and 8 map to themselves. 16, which
// the direction getters give when there is no row, passes through. Applying it twice gives the
// code back.
int AnimFlags_MirrorDirection(int code) { return (code >= 1 && code <= 15) ? 16 - code : code; }

// Without a row or a known property the answer is 0, and it is still written to outFlag.
int AnimFlags_Test(int *outFlag, int animId, int property)
{
    int f = FlagOf(RowOf(animId), property);
    if (outFlag) *outFlag = f;
    return f;
}
int *AnimFlags_TestHolder(int *holder, int animId, int property)
{
    AnimFlags_Test(holder, animId, property);
    return holder;
}

int AnimFlags_GetSource(int property) { return Known(property) ? T().source[property] : 0; }
int AnimFlags_GetKind(int property) { return Known(property) ? T().kind[property] : 0; }
int AnimFlags_GetDescribed(int property) { return Known(property) ? T().described[property] : 0; }
int AnimFlags_GetExtra(int property) { return Known(property) ? T().extra[property] : 0; }

// Play mode is the one integer an animation row supplies; ANIMPROP_MOVE_ANIM has the same kind but
// lives in the move list, so here it gives 0.
int AnimFlags_GetValue2(int *out, int animId, int property)
{
    const AnimPropRow *r = RowOf(animId);
    int v = (property == ANIMPROP_PLAY_MODE && r) ? r->playMode : 0;
    if (out) *out = v;
    return v;
}
float *AnimFlags_GetFloat(float *holder, int animId, int property)
{
    const AnimPropRow *r = RowOf(animId);
    float v = 0.0f;
    if (r && property == ANIMPROP_FIXED_RATE_VALUE) v = r->rate79;
    else if (r && property == ANIMPROP_STEP_SCALE_VALUE) v = r->rate81;
    if (holder) *holder = v;
    return holder;
}
// A missing row gives 0, whereas a property this getter does not serve gives 5.
int AnimFlags_GetValue84(int *out, int animId, int property)
{
    const AnimPropRow *r = RowOf(animId);
    int v = property == ANIMPROP_NO_ENERGY_DRAIN ? (r ? r->value84 : 0) : 5;
    if (out) *out = v;
    return v;
}
int *AnimFlags_GetPair(int *holder, int animId, int property)
{
    const AnimPropRow *r = RowOf(animId);
    // 3 is the answer for a property that is not a pair; a pair property without a row gives 0.
    int v = 3;
    if (property == ANIMPROP_KEEPER_CLASS) v = r ? r->pair22 : 0;
    else if (property == ANIMPROP_RECEPTION_CLASS) v = r ? r->pair23 : 0;
    if (holder) *holder = v;
    return holder;
}
int *AnimFlags_GetDirectionMirrored(int *holder, int animId, int mirrored, int property)
{
    const AnimPropRow *r = RowOf(animId);
    int v = 16;
    if (property == ANIMPROP_MOVE_DIRECTION) v = r ? r->direction27 : 16;
    else if (property == ANIMPROP_SECOND_DIRECTION) v = r ? r->direction28 : 16;
    // The fallback 16 is outside the mirrored range, so a mirrored animation without a direction
    // still reports 16.
    if (mirrored) v = AnimFlags_MirrorDirection(v);
    if (holder) *holder = v;
    return holder;
}
int *AnimFlags_GetDirection(int *holder, int animId, int property)
{
    return AnimFlags_GetDirectionMirrored(holder, animId, 0, property);
}

// Returns the kind so that the caller knows what was written: a float for ANIMPROPKIND_FLOAT, an
// int for the other kinds handled. Kinds that belong to move rows fall to the default and leave
// the holder untouched, so it should be set beforehand.
int AnimFlags_GetAnimProperty(void *holder, int animId, int mirrored, int property)
{
    int kind = AnimFlags_GetKind(property);
    int *ih = static_cast<int *>(holder);
    switch (kind) {
    case ANIMPROPKIND_FLAG: AnimFlags_Test(ih, animId, property); return kind;
    case ANIMPROPKIND_INTEGER: AnimFlags_GetValue2(ih, animId, property); return kind;
    case ANIMPROPKIND_FLOAT: AnimFlags_GetFloat(static_cast<float *>(holder), animId, property); return kind;
    case ANIMPROPKIND_BLANK_3:
    case ANIMPROPKIND_BLANK_4: if (ih) *ih = 0; return kind;
    case ANIMPROPKIND_PAIR: AnimFlags_GetPair(ih, animId, property); return kind;
    case ANIMPROPKIND_ROW_VALUE: AnimFlags_GetValue84(ih, animId, property); return kind;
    case ANIMPROPKIND_DIRECTION: AnimFlags_GetDirectionMirrored(ih, animId, mirrored, property); return kind;
    default: return kind;
    }
}
int AnimFlags_GetAnimPropertyUnmirrored(void *holder, int animId, int property)
{
    return AnimFlags_GetAnimProperty(holder, animId, 0, property);
}

int AnimFlags_GetMoveRowProperty(void *holder, int move, int property)
{
    const AnimMoveRow *r = AnimFlags_GetMoveRow(move);
    int kind = AnimFlags_GetKind(property);
    int *ih = static_cast<int *>(holder);
    int v = 0;
    switch (kind) {
    case ANIMPROPKIND_FLAG:
        // The mirrored mark is a field of its own; the eleven move flags are bits counted from the
        // first one, so ANIMPROP_MOVE_KEEPS_TURN reads bit 10.
        if (r && property == ANIMPROP_MOVE_MIRRORED) v = r->mirrored;
        else if (r && property >= ANIMPROP_MOVE_DRIBBLE_KICK_A && property <= ANIMPROP_MOVE_KEEPS_TURN)
            v = (r->flags >> (property - ANIMPROP_MOVE_DRIBBLE_KICK_A)) & 1;
        break;
    case ANIMPROPKIND_INTEGER: v = (r && property == ANIMPROP_MOVE_ANIM) ? r->animId : 0; break;
    case ANIMPROPKIND_MOVE_VALUE: v = (r && property == ANIMPROP_MOVE_WORD_A) ? r->value86 : 0; break;
    case ANIMPROPKIND_MOVE_VALUE2: v = property == ANIMPROP_MOVE_WORD_B ? (r ? r->value87 : 0) : 3; break;
    // Leaves before the write below, so kinds a move row cannot answer do not disturb the holder.
    default: return kind;
    }
    if (ih) *ih = v;
    return kind;
}

// Properties from the move list are read from the move's own row. The others are asked of the
// animation the move names, with the move's mirroring applied, so a direction 3 on a mirrored move
// reads as 13. A missing move asks for animation -1, unmirrored.
int AnimFlags_GetMoveProperty(void *holder, int move, int property)
{
    if (AnimFlags_GetSource(property) == ANIMPROPSOURCE_MOVE_LIST) return AnimFlags_GetMoveRowProperty(holder, move, property);
    const AnimMoveRow *r = AnimFlags_GetMoveRow(move);
    return AnimFlags_GetAnimProperty(holder, r ? r->animId : -1, r ? r->mirrored : 0, property);
}

// This and the C, D and E forms do the same lookup and differ in argument order alone; check the
// order when swapping one for another, since move and property are both ints and the compiler will
// not notice.
int AnimFlags_GetMovePropertyB(int move, int property, void *holder)
{
    return AnimFlags_GetMoveProperty(holder, move, property);
}
int AnimFlags_GetMovePropertyC(int property, int move, void *holder)
{
    return AnimFlags_GetMoveProperty(holder, move, property);
}
int AnimFlags_GetMovePropertyD(void *holder, int property, int move)
{
    return AnimFlags_GetMoveProperty(holder, move, property);
}
int AnimFlags_GetMovePropertyE(int move, void *holder, int property)
{
    return AnimFlags_GetMoveProperty(holder, move, property);
}
int AnimFlags_GetMovePropertyF(const AnimMoveQuery *query)
{
    return query ? AnimFlags_GetMoveProperty(query->holder, query->move, query->property) : 0;
}

// Gives 0, 1 or 2, the same scale AnimFlags_ModeForFlag turns into now, queue and at end. When the
// kind's own condition fails, the answer falls back to 1 if the man's animation is finishing and 2
// if not. For example, an interruptible animation gives 0 under ANIMTRANSITION_UNLESS_FLAG3, and
// one that is neither interruptible nor finishing gives 2.
int AnimFlags_GetTransitionClass(const Man *man, int kind)
{
    // A property of the animation the man is playing.
    auto currentHas = [man](int property) { return AnimFlags_Test(nullptr, ManAnim_GetAnimId(man), property) != 0; };
    const int finishing = ManAnim_IsFinishing(man) ? 1 : 2;
    switch (kind) {
    case ANIMTRANSITION_UNLESS_FLAG3_CHECKED: return currentHas(ANIMPROP_INTERRUPTIBLE) ? 0 : finishing;
    case ANIMTRANSITION_FLAG4_OR_FRESH: return (ManAnim_IsFresh(man) || currentHas(ANIMPROP_LEAVE_AT_ONCE)) ? 1 : finishing;
    case ANIMTRANSITION_ALWAYS: return 0;
    case ANIMTRANSITION_UNLESS_FLAG3: return currentHas(ANIMPROP_INTERRUPTIBLE) ? 0 : finishing;
    case ANIMTRANSITION_FRESH: return ManAnim_IsFresh(man) ? 1 : finishing;
    default: return 2;
    }
}

int AnimFlags_ModeForFlag(int flag)
{
    return flag == 0 ? MANANIM_MODE_NOW : (flag == 1 ? MANANIM_MODE_QUEUE : MANANIM_MODE_AT_END);
}

// Nothing to prepare, as the tables build themselves. These three also leave edited rows as they
// are; AnimFlags_RestoreDefaults is what drops the edits.
void AnimFlags_Init() {}
void AnimFlags_Restart() {}
void AnimFlags_Reset() {}
