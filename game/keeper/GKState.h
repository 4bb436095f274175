// The keeper AI switch: per team a mask of five enable bits; the team's
// keeper AI runs only while all five are set. The planner, the shoot-out and
// the penalty dive switch their own bit; a change of the enabled state
// resets the team's keeper plan.
#pragma once
#include <cstdint>

enum GKStateBit : int {
    GKSTATE_BIT_PLANNER = 1,     // set by the keeper planner
    GKSTATE_BIT_SHOOTOUT = 2,    // set by the penalty shoot-out
    GKSTATE_BIT_PENALTY_DIVE = 4, // cleared while the penalty dive runs
    GKSTATE_BIT_3 = 8,           // only through setting all bits
    GKSTATE_BIT_4 = 16,
    GKSTATE_ALL = 0x1f,
};

// Kinds of GKState_GetFlag.
enum GKStateFlagKind : int {
    GKSTATE_FLAG_INITIALISED = 0,
    GKSTATE_FLAG_READY = 1,
    GKSTATE_FLAG_NONE = 2, // answers 0
};

// Match start: ready flag, every team all bits with a plan reset,
// initialised flag.
void GKState_Init();
// Clears both flags.
void GKState_Reset();
// Every team all bits with a plan reset.
void GKState_ResetAll();
// Set or clear bits; when the enabled state changes the team's plan is reset.
void GKState_EnableBits(int team, int bits);
void GKState_DisableBits(int team, int bits);
void GKState_SetBits(int team, int bits, int on);
// All bits, then a plan reset (always).
void GKState_EnableAll(int team);
// Raw mask changes without the plan reset.
void GKState_ChangeBits(int team, int bits, int on);
void GKState_SetAll(int team);
// (mask & 0x1f) == 0x1f; 0 for a bad team.
int GKState_IsAIEnabled(int team);
// The mask OR the bits (0 for a bad team).
int GKState_CombineBits(int team, int bits);
int GKState_GetMask(int team);
// Empty hooks (the first runs per frame in the AI update).
void GKState_Update();
void GKState_Hook();
void GKState_SetReady();
void GKState_ClearReady();
// Kind 0 the initialised flag, kind 1 the ready flag, anything else 0.
int GKState_GetFlag(int team, int kind);
