// Animation properties and the move list: numbered flags and values of
// every bank slot's animation (one 48-byte row per slot, compiled in) and
// of the game's moves. Readers map the animation id to its slot; an id
// without a slot reads as "not set".
#pragma once
#include "game/match/AnimProperty.h"

#include <cstdint>

constexpr int ANIMFLAGS_ROWS = 1087;   // 1086 slots and the closing row
constexpr int ANIMFLAGS_MOVES = 1453;
constexpr int ANIMFLAGS_PROPERTIES = 104;

// Where a property is read from, and what kind of value it is.
enum AnimPropSource { ANIMPROPSOURCE_MOVE_LIST = 0, ANIMPROPSOURCE_ROW = 1 };
enum AnimPropKind {
    ANIMPROPKIND_FLAG = 0,        // a row's flag bit, or a move-list field
    ANIMPROPKIND_INTEGER = 1,     // the row's play mode, or the move's animation id
    ANIMPROPKIND_FLOAT = 2,       // the playback rates
    ANIMPROPKIND_BLANK_3 = 3,     // no property has it; reads as 0
    ANIMPROPKIND_BLANK_4 = 4,     // no property has it; reads as 0
    ANIMPROPKIND_PAIR = 5,        // integer pairs
    ANIMPROPKIND_ROW_VALUE = 6,   // the row's energy value
    ANIMPROPKIND_MOVE_VALUE = 7,  // the move list's first value
    ANIMPROPKIND_MOVE_VALUE2 = 8, // the move list's second value
    ANIMPROPKIND_DIRECTION = 9,   // direction codes
};

// How a transition is judged (AnimFlags_GetTransitionClass); its answer is
// a transition class 0, 1 or 2.
enum AnimTransitionKind {
    ANIMTRANSITION_UNLESS_FLAG3_CHECKED = 0,
    ANIMTRANSITION_FLAG4_OR_FRESH = 1,
    ANIMTRANSITION_ALWAYS = 2, // always class 0
    ANIMTRANSITION_UNLESS_FLAG3 = 3,
    ANIMTRANSITION_FRESH = 4,
};

// Property numbers: AnimProperty (with the match records, whose rules ask
// for them too).

struct AnimPropRow {
    int32_t animId;
    int32_t playMode;    // property 2
    int32_t pair22;
    int32_t pair23;
    float rate79;
    float rate81;
    int32_t value84;
    int32_t direction27;
    int32_t direction28;
    uint8_t flags[12];
};
static_assert(sizeof(AnimPropRow) == 48, "a property row is 48 bytes");

struct AnimMoveRow {
    int32_t move;
    int32_t animId;    // property 0
    int32_t mirrored;  // property 1
    int32_t value86;
    int32_t value87;
    uint32_t flags;    // properties 88..98
};
static_assert(sizeof(AnimMoveRow) == 24, "a move row is 24 bytes");

const AnimPropRow *AnimFlags_GetRow(int slot);
// Replace a slot's row or a move's row (the generated data and test banks
// fill the table this way); 1 on success, 0 for a bad index. Restore puts
// every row back to its built-in value.
int AnimFlags_SetRow(int slot, const AnimPropRow *row);
int AnimFlags_SetMoveRow(int move, const AnimMoveRow *row);
void AnimFlags_RestoreDefaults();
// Sets or clears flag property n in a row; 0 for a property without a bit.
int AnimFlags_SetRowFlag(AnimPropRow *row, int property, int on);
const AnimMoveRow *AnimFlags_GetMoveRow(int move);

int AnimFlags_Test(int *outFlag, int animId, int property);
int *AnimFlags_TestHolder(int *holder, int animId, int property);
// Dispatches on the property's kind; returns the kind for kinds it does not read.
int AnimFlags_GetAnimProperty(void *holder, int animId, int mirrored, int property);
int AnimFlags_GetAnimPropertyUnmirrored(void *holder, int animId, int property);
int AnimFlags_GetMoveRowProperty(void *holder, int move, int property);
int AnimFlags_GetMoveProperty(void *holder, int move, int property);
// The same read in the other argument orders callers use.
int AnimFlags_GetMovePropertyB(int move, int property, void *holder);
int AnimFlags_GetMovePropertyC(int property, int move, void *holder);
int AnimFlags_GetMovePropertyD(void *holder, int property, int move);
int AnimFlags_GetMovePropertyE(int move, void *holder, int property);
struct AnimMoveQuery {
    void *holder;
    int32_t move;
    int32_t property;
};
int AnimFlags_GetMovePropertyF(const AnimMoveQuery *query);
int AnimFlags_GetValue2(int *out, int animId, int property);
float *AnimFlags_GetFloat(float *holder, int animId, int property);
int AnimFlags_GetValue84(int *out, int animId, int property);
int *AnimFlags_GetPair(int *holder, int animId, int property);
int *AnimFlags_GetDirection(int *holder, int animId, int property);
int *AnimFlags_GetDirectionMirrored(int *holder, int animId, int mirrored, int property);
int AnimFlags_GetSource(int property);
int AnimFlags_GetKind(int property);
// The descriptor's other two fields: 1 for every described property
// (0..102), and the extra word (1 only for property 102).
int AnimFlags_GetDescribed(int property);
int AnimFlags_GetExtra(int property);

struct Man;
// How an action request may cut into the man's current animation: 0, 1
// or 2 by kind 0..4 (property 3 or 4 of the current animation, whether it
// is finishing, whether the man has played nothing yet); 2 for other kinds.
int AnimFlags_GetTransitionClass(const Man *man, int kind);
int AnimFlags_ModeForFlag(int flag);
// The mirrored reading of a direction code.
int AnimFlags_MirrorDirection(int code);

// Match handler entries: nothing to prepare per match.
void AnimFlags_Init();
void AnimFlags_Restart();
void AnimFlags_Reset();
