// What one action plays: the chain of up to five animations (each a working
// copy of the animation's information, bent to the situation), a parameter
// entry a caller may supply, the kick it carries and what the footballer
// takes from it when it starts.
#pragma once
#include "game/match/AnimInfoTypes.h"
#include "game/match/BallTypes.h"

#include <cstdint>

constexpr int ACTIONCHAIN_ENTRIES = 5;
// What a handler returns when it starts no animation.
constexpr int ACTION_NO_ANIM = 1452;

// Animation ids that several action, control and AI modules share.
// Standing still.
constexpr int ACTION_ANIM_STAND = 0;
// The pass whose measured travel, frames and contact time scale pass
// timings and keeper reach estimates.
constexpr int ACTION_ANIM_REFERENCE_PASS = 929;
// Measured ahead of a cross or shot animation in a scratch chain so that
// the frames to its first contact index the predicted ball path.
constexpr int ACTION_ANIM_KICK_LEAD_IN = 269;
// The plain ball-meeting run and sprint, and the standing ball meeting a
// man plays when he need not move.
constexpr int ACTION_ANIM_MEET_RUN = 584;
constexpr int ACTION_ANIM_MEET_SPRINT = 574;
constexpr int ACTION_ANIM_MEET_STANDING = 580;
// The first touch in the stick direction.
constexpr int ACTION_ANIM_STICK_FIRST_TOUCH = 575;
// The two wind-ups a holder waits in while a shot or pass bar is held.
constexpr int ACTION_ANIM_WIND_UP_A = 130;
constexpr int ACTION_ANIM_WIND_UP_B = 101;
// A step that stays on the spot: the nearest-turn search counts it as no
// travel at all and answers it when no turn comes nearer.
constexpr int ACTION_ANIM_ON_THE_SPOT = 221;
// The short turns toward a target by the side and size of the turn: wide
// beyond 22.5 degrees (pi/8), narrow from 11.25 degrees (pi/16).
constexpr int ACTION_ANIM_TURN_NEG_WIDE = 353;
constexpr int ACTION_ANIM_TURN_POS_WIDE = 354;
constexpr int ACTION_ANIM_TURN_POS_NARROW = 355;
constexpr int ACTION_ANIM_TURN_NEG_NARROW = 356;
// The standing receive animations, two (one per side) for each receive
// kind.
constexpr int ACTION_ANIM_STAND_RECEIVE_FIRST = 1222;
constexpr int ACTION_ANIM_STAND_RECEIVE_LAST = 1229;

struct ActionChainEntry {
    AnimInfoCopy anim;
    int32_t prepared;    // 1 once the entry's rate and mirror rules are applied
    int32_t animId;      // what the bank plays
    int32_t requestedId; // what the caller asked for (a move id, or its own id)
    int32_t eventA;
    int32_t eventB;
};

// The parameter block that goes with a posted code is laid out like one
// chain entry.
typedef ActionChainEntry ActionParamBlock;

struct ActionChain {
    ActionChainEntry entries[ACTIONCHAIN_ENTRIES];
    int32_t built;
    int32_t count;
};

enum : uint16_t {
    ACTIONPLAN_PARAMS = 0x1,       // params replace the bank's description
    ACTIONPLAN_ANIM_FLAG = 0x2,    // handed to the footballer with the animation
    ACTIONPLAN_KEEP_CHAIN = 0x4,   // the footballer keeps the whole chain
    ACTIONPLAN_TOUCH_ANYWAY = 0x8, // kick class 1 makes an event without the ball
    ACTIONPLAN_HAS_MODE = 0x10,    // bits 5..12 hold the start mode
};

// A plan's kick class: which contact event the footballer gets when the plan
// is handed over (and so the touch kind of his contact).
enum KickClass : int32_t {
    KICKCLASS_NONE = 0,
    KICKCLASS_FIRST_TOUCH = 1,  // only when he holds the ball, or the plan says so anyway
    KICKCLASS_PASS = 3,
    KICKCLASS_RESTART_KICK = 4, // the set-piece taker's kicks
    KICKCLASS_KICK = 5,         // a strike, or the keeper's pending contact
    KICKCLASS_KEEPER_CLEARANCE = 6,
    KICKCLASS_KEEPER_TOUCH = 7,
    KICKCLASS_STRONG_KICK = 8,  // a strike by a man above the strong-strike threshold
    KICKCLASS_SET_PIECE = 9,    // the set piece's own kick record
    KICKCLASS_SHOT = 10,
    KICKCLASS_CHALLENGE = 12,
    KICKCLASS_DRIBBLE_KICK = 13,
    KICKCLASS_TRAP = 14,
};

struct ActionPlan {
    ActionChain chain;
    ActionParamBlock params;
    int32_t handlerWords[5];
    KickParams kick;
    int32_t touchValue;
    int32_t resetNine; // 9 after a reset
    int32_t exitSector;
    int32_t fitWanted;
    int32_t kickClass;
    float actionValue;
    int32_t actionKind;
    int32_t spare;
    uint16_t flags;
    // A challenge the action takes part in (kind, value, challenger), and the
    // heading a start with a heading override faces.
    int32_t hasChallenge;
    int32_t challengeKind;
    int32_t challengeValue;
    int32_t challengerTeam;
    int32_t challengerSlot;
    float overrideHeading;
};

// The five handler words of a tackle, slide or challenge plan: they say
// that the plan's man enters a challenge, against whom (team and slot, -1
// when the plan names nobody), of which kind, and with which value.
enum ActionPlanHandlerWord : int {
    ACTIONPLAN_WORD_CHALLENGE = 0,
    ACTIONPLAN_WORD_OTHER_TEAM = 1,
    ACTIONPLAN_WORD_OTHER_SLOT = 2,
    ACTIONPLAN_WORD_KIND = 3,
    ACTIONPLAN_WORD_VALUE = 4,
};

// The challenge a plan hands its man when it starts, taken from its handler
// words; a plan whose first word is clear carries none (its challenge data
// is cleared, so the man's challenge fields are cleared when it starts).
inline void ActionPlan_TakeChallengeWords(ActionPlan *p)
{
    const int32_t *w = p->handlerWords;
    p->hasChallenge = w[ACTIONPLAN_WORD_CHALLENGE] ? 1 : 0;
    p->challengerTeam = p->hasChallenge ? w[ACTIONPLAN_WORD_OTHER_TEAM] : -1;
    p->challengerSlot = p->hasChallenge ? w[ACTIONPLAN_WORD_OTHER_SLOT] : -1;
    p->challengeKind = p->hasChallenge ? w[ACTIONPLAN_WORD_KIND] : 0;
    p->challengeValue = p->hasChallenge ? w[ACTIONPLAN_WORD_VALUE] : 0;
}

// The start mode a plan carries, 0 when none is given.
inline int ActionPlan_GetStartMode(const ActionPlan *p)
{
    return (p->flags & ACTIONPLAN_HAS_MODE) ? (p->flags >> 5) & 0xff : 0;
}
