// Substitutions: three slots per team (asked for during play, carried out
// while play is stopped), a queue of substitutions to announce on screen and
// a per-team request to swap the goalkeeper with an outfield man. Carrying
// one out exchanges the two men everywhere the match keeps them: slot map,
// team sheet, condition, characters, statistics and active flags.
#pragma once
#include "game/match/MatchEntities.h"

#include <cstdint>

constexpr int SUBSTITUTION_SLOTS = 3;
constexpr int SUBSTITUTION_ANNOUNCEMENTS = 6;

enum SubstitutionState {
    SUBSTITUTION_FREE = 0,
    SUBSTITUTION_PENDING = 1,
    SUBSTITUTION_DONE = 2,
};

struct SubstitutionSlot {
    int32_t offSlot; // formation slot of the man to come off
    int32_t onSlot;  // squad slot 11..15 of the man to come on
    int32_t state;
    int32_t extra;
};

struct SubstitutionAnnouncement {
    int32_t onSlot;  // squad slot of the man who came on
    int32_t offSlot; // pitch slot of the man who came off
    int32_t team;
    int32_t state;   // 1 waiting, 2 shown
};

// Stores the request in the team's first free slot (pending); nothing when
// all three are in use or the team is not 0 or 1.
void Substitution_AddPending(int team, int offSlot, int onSlot);
void Substitution_AddPendingEx(int team, int offSlot, int onSlot, int extra);
// Writes a slot (team sheet restore).
void Substitution_SetSlot(int team, int index, int offSlot, int onSlot, int state, int extra);
void Substitution_ClearSlot(int team, int index);
// Done; without a kit exchange an announcement is queued.
void Substitution_MarkDone(int team, int index, int kitExchanged);
// Marks 3 - left slots done, from the last backwards; nothing for a value
// outside 0..2.
void Substitution_LimitSlots(int team, int left);
// The first pending slot, -1 when none.
int Substitution_FindPending(int team);
// Null outside team 0..1, index 0..2.
const SubstitutionSlot *Substitution_GetSlot(int team, int index);
int Substitution_CountPending(int team);
int Substitution_CountDone(int team);
// Free slots.
int Substitution_GetRemaining(int team);

// The current announcement (the last one once all are read).
const SubstitutionAnnouncement *Substitution_GetAnnouncement();
// The current announcement's man off {team, pitch slot} / man on {team,
// squad slot}; 1 when valid and not all announcements are read.
int Substitution_GetAnnouncedOut(ManRef *out);
int Substitution_GetAnnouncedIn(ManRef *out);
// Marks the current announcement shown and moves on.
void Substitution_PopAnnouncement();
// Marks all remaining shown.
void Substitution_FlushAnnouncements();

void Substitution_RequestKeeperSwap(int team, int slot);
int Substitution_HasKeeperSwap(int team);
// The requested slot, 0 without a request.
int Substitution_GetKeeperSwap(int team);
void Substitution_ClearKeeperSwap(int team);

// Carries out everything pending of both teams (at a stoppage).
void Substitution_ExecuteAll();
// Carries out the team's pending slots; returns how many needed no kit
// exchange.
int Substitution_ExecuteTeam(int team);
// One substitution: the man in pitch slot offSlot goes off, squad slot
// onSlot (11..15) comes on. 1 when a goalkeeper kit exchange was needed, 0
// otherwise, -1 when the arguments name no such men.
int Substitution_Swap(int offSlot, int onSlot, int team);
// The goalkeeper and the man in slot (1..10) change places.
void Substitution_SwapKeeper(int team, int slot);
// Re-registers every character by the line-up slot of its player (restart).
void Substitution_RestoreModels();

// All six slots free and the announcement queue empty.
void Substitution_ResetAll();
// Frees the team's three slots (team 0 or 1), any other value both teams'.
void Substitution_ResetSlots(int team);
// Module init: flag set, everything reset, keeper swap requests cleared.
void Substitution_Init();
void Substitution_DeInit();
int Substitution_IsInitialised();

struct Man;

// The presentation and the replay (none installed: nobody is told), the
// squad records (game data), the team shape, the men's characters and the
// keeper's reach sit above the match: the game installs them at start-up.
struct SubstitutionHooks {
    // Plain substitutions just made, for the substitution scene.
    void (*noteSubstitutions)(int count);
    // After a keeper swap the replay starts a new recording.
    void (*resetReplay)();
    void (*setReplayRecording)(int on);
    int (*teamShapeManInSlot)(int team, int slot);
    void (*teamShapeRebuild)(int team);
    int32_t (*matchPlayerPlayerId)(int side, int slot);
    void (*matchPlayerSwapSlots)(int side, int positionA, int positionB);
    void (*teamSheetApplySubstitution)(int side, int substitutionSlot);
    int (*worldDbPlayerPosition)(int32_t playerId, int k);
    void (*keeperReachRebuildTeam)(int team);
    // The men's characters: keeper kits, a kit changing hands, a bench man
    // taking over, two men trading places, shown or hidden, and the player
    // a man stands for.
    int (*manIsKeeperKit)(const Man *man);
    void (*manExchangeKits)(Man *a, Man *b);
    void (*manTakeOver)(Man *in, Man *out);
    void (*manTradePlaces)(Man *a, Man *b);
    void (*manSetVisible)(Man *man, int visible);
    int32_t (*manPlayerId)(const Man *man);
};
void Substitution_SetHooks(const SubstitutionHooks *hooks);
