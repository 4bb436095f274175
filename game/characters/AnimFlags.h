// Animation properties and the move list: numbered flags and values of
// every bank slot's animation (one 48-byte row per slot, compiled in) and
// of the game's moves. Readers map the animation id to its slot; an id
// without a slot reads as "not set".
#pragma once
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

// Property numbers. Flag properties are bits of an animation's row; value
// properties are words of the row; move properties come from the move list.
// Where the game gives a property no meaning of its own, the name says who
// reads it.
enum AnimProperty : int {
    ANIMPROP_MOVE_ANIM = 0,             // move: the animation the move plays
    ANIMPROP_MOVE_MIRRORED = 1,         // move: plays its animation mirrored
    ANIMPROP_PLAY_MODE = 2,             // value: play mode when it starts a plan
    ANIMPROP_INTERRUPTIBLE = 3,         // may be left at once for a receive or a cut-in
    ANIMPROP_LEAVE_AT_ONCE = 4,         // may be left at once (start mode 1)
    ANIMPROP_BALL_CONTACT = 5,
    ANIMPROP_CLEARS_TOUCH = 6,          // a ball contact that clears the touch state when it starts
    ANIMPROP_BALL_CONTROL = 7,          // tested when the man asks for ball control
    ANIMPROP_NOT_A_CONTACT = 8,         // a ball track that is no contact: a plain entry in chains
    ANIMPROP_LOCOMOTION_A = 9,          // the three locomotion (running step) classes
    ANIMPROP_LOCOMOTION_B = 10,
    ANIMPROP_LOCOMOTION_C = 11,
    ANIMPROP_TURN_CLASS_A = 12,         // further classes of the turn tables
    ANIMPROP_ENDS_TURN_SPRINT = 13,     // a step that completes a turn, sprint kind
    ANIMPROP_ENDS_TURN = 14,            // a step that completes a turn
    ANIMPROP_TURN_CLASS_B = 15,
    ANIMPROP_SETTLE_PAIR_A = 16,        // which settle pair ends the animation
    ANIMPROP_SETTLE_PAIR_B = 17,
    ANIMPROP_SETTLE_PAIR_C = 18,
    ANIMPROP_TRAP_CLASS = 19,           // locomotion choice and trap classification
    ANIMPROP_RECOVERY_CLASS = 20,       // read when a recovery is classified
    ANIMPROP_BUSY = 21,                 // the man is busy with it
    ANIMPROP_KEEPER_CLASS = 22,         // value 0..2, read by the keeper
    ANIMPROP_RECEPTION_CLASS = 23,      // value 0..2: trap and save classes
    ANIMPROP_QUICK_START = 25,          // starts at once after an animation without it
    ANIMPROP_MOVE_DIRECTION = 27,       // value: direction code of the movement
    ANIMPROP_SECOND_DIRECTION = 28,     // value: direction code read by ball play
    ANIMPROP_CONTACT_TIMED = 30,        // stretched to its contact in a chain
    ANIMPROP_LEAVE_AT_ONCE_ALT = 36,    // as LEAVE_AT_ONCE for the start mode; a duel's challenger run
    ANIMPROP_NO_IDLE_SETTLE = 38,       // an idle ends with a turn, not a settle
    ANIMPROP_SHOT = 40,                 // shot computation and the keeper
    ANIMPROP_FOOT_CLASS = 41,           // foot or stance class of kicks and turns
    ANIMPROP_LOOSE_DRIBBLE = 42,        // the holder runs with the ball loose
    ANIMPROP_SHOT_AIM_ADJUST = 43,
    ANIMPROP_AI_CHAIN = 44,             // read by the player AI's chain choice
    ANIMPROP_HOLDING_STANCE = 45,       // on-ball stance: evaluation, shielding, keeper
    ANIMPROP_COLLISION = 46,            // the man's collision flag
    ANIMPROP_COLLISION_B = 47,          // read together with ANIMPROP_COLLISION
    ANIMPROP_NO_OFFSIDE_STEP = 48,      // locomotion: no offside step out of it
    ANIMPROP_NO_DRIBBLE_TURN = 49,      // a dribble in it needs no dribble turn
    ANIMPROP_OPTION_REACH = 50,         // an option-like animation with reach records
    ANIMPROP_BUSY_ALT = 51,            // resets the keeper plan like ANIMPROP_BUSY; ends the aftertouch
    ANIMPROP_KEEPER_RECOVERY = 55,
    ANIMPROP_KEEPER_SAVE_SIDE = 56,     // save zone flags and side marker
    ANIMPROP_KEEPER_HOLDS = 57,         // keeper distribution, planning and post-save; gains control
    ANIMPROP_SHOOTING = 58,             // an opponent is shooting
    ANIMPROP_SAVE_RELEASE_BOUND = 59,   // saves that bound the ball-path release
    ANIMPROP_SAVE_ZONE_A = 60,
    ANIMPROP_SAVE_ZONE_B = 61,
    ANIMPROP_KEEPER_SAVE = 62,          // the keeper's save animations
    ANIMPROP_SAVE_CAPTION_A = 66,       // conditions of the keeper save captions
    ANIMPROP_SAVE_CAPTION_B = 67,
    ANIMPROP_SAVE_CAPTION_C = 68,
    ANIMPROP_SAVE_CAPTION_D = 69,
    ANIMPROP_SAVE_CAPTION_E = 70,
    ANIMPROP_SAVE_CAPTION_F = 71,
    ANIMPROP_SAVE_CAPTION_G = 72,
    ANIMPROP_SAVE_CAPTION_H = 73,
    ANIMPROP_SAVE_CAPTION_I = 74,
    ANIMPROP_SAVE_CAPTION_J = 75,
    ANIMPROP_KEEPER_PLAN_HOLDER = 76,   // the ball holder's animation, for keeper planning
    ANIMPROP_SAVE_NOT_RAISED = 77,      // a keyed save without it may be raised
    ANIMPROP_FIXED_RATE = 78,
    ANIMPROP_FIXED_RATE_VALUE = 79,     // value: the rate its length is divided by
    ANIMPROP_STEP_SCALE = 80,
    ANIMPROP_STEP_SCALE_VALUE = 81,     // value: distance scale of the step tables
    ANIMPROP_SETTLE_IN_PLACE = 83,      // a settle that must not move
    ANIMPROP_NO_ENERGY_DRAIN = 84,      // value: no sprint-energy drain while not 0
    ANIMPROP_FREE_BALL_HEIGHT = 85,     // its contact does not hold the ball's height
    ANIMPROP_MOVE_WORD_A = 86,          // move values nobody asks for
    ANIMPROP_MOVE_WORD_B = 87,
    ANIMPROP_MOVE_DRIBBLE_KICK_A = 88,  // move flags from here on
    ANIMPROP_MOVE_FLAG_89 = 89,         // move flags nobody asks for
    ANIMPROP_MOVE_FLAG_90 = 90,
    ANIMPROP_MOVE_FLAG_91 = 91,
    ANIMPROP_MOVE_SPRINT_PACED = 92,    // length divided by the sprint pace
    ANIMPROP_MOVE_DRIBBLE_KICK_B = 93,
    ANIMPROP_MOVE_KICKED_TOUCH_ONLY = 94,
    ANIMPROP_MOVE_OWN_KICK_SETUP = 95,
    ANIMPROP_MOVE_SCALED_STEP = 96,     // receive step scaled by the man's movement scales
    ANIMPROP_MOVE_KICKED_DRIBBLE = 97,
    ANIMPROP_MOVE_KEEPS_TURN = 98,      // receive step keeps the residual turn
    ANIMPROP_MIRROR_RULE = 99,          // with ANIMPROP_MOVE_MIRRORED when a move starts
    ANIMPROP_IN_CHALLENGE = 100,        // with ANIMPROP_CONTACT_TIMED: the man is in a challenge
    ANIMPROP_NOT_CONTACT_TIMED = 101,   // cancels ANIMPROP_CONTACT_TIMED
};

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
