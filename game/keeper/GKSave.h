// Save execution. A stand-in until the goalkeeper AI is built: its entries,
// called by the match handler, do nothing.
#pragma once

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
