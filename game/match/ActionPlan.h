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

// The start mode a plan carries, 0 when none is given.
inline int ActionPlan_GetStartMode(const ActionPlan *p)
{
    return (p->flags & ACTIONPLAN_HAS_MODE) ? (p->flags >> 5) & 0xff : 0;
}
