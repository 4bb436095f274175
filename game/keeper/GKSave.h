// Save execution. A stand-in until the goalkeeper AI is built: its entries,
// called by the match handler, do nothing.
#pragma once
#include <cstdint>

// The team's save-in-progress flag; no save runs yet.
int GKSave_IsSaving(int team);
void GKSave_Init();
void GKSave_Reset();
void GKSave_Update();

struct Footballer;
struct ActionPlan;
// Moves the keeper's prepared chain into the executor's plan; nothing is
// prepared yet.
void GKSave_TakeChain(ActionPlan *plan, Footballer *keeper);

constexpr int GKSAVE_LIST_SIZE = 56;
// One save animation of the keeper's list: its id, a value and whether it
// may be chosen.
struct GKSaveListEntry {
    int32_t animId;
    float value;
    uint8_t enabled;
};
// The save-animation list; empty (all disabled) until the keeper AI builds it.
const GKSaveListEntry *GKSave_GetSaveList();
