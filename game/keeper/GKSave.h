// Save execution. A stand-in until the goalkeeper AI is built: its entries,
// called by the match handler, do nothing.
#pragma once

// The team's save-in-progress flag; no save runs yet.
int GKSave_IsSaving(int team);
void GKSave_Init();
void GKSave_Reset();
void GKSave_Update();
