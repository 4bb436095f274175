// The teams' shapes on the pitch. (So far the least form: the slot map is
// the identity and not yet in force.)
#pragma once

// Fills out[11] with the man standing in each formation slot.
void TeamShape_GetMenBySlot(int team, int out[11]);
// 1 once the shape's slot map has been initialised.
int TeamShape_IsSlotMapInForce();
// The man in a formation slot; -1 when none.
int TeamShape_GetManInSlot(int team, int slot);
// Test hook: switches the slot map on with the given map (null: identity).
void TeamShape_SetSlotMap(int team, const int *map11, int inForce);

// Rebuilds the team's shape after a change of formation or of men.
void TeamShape_Rebuild(int team);

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void TeamShape_Init();
void TeamShape_InitRecords();
void TeamShape_ResetBrainWatch();
void TeamShape_Reset();
void TeamShape_Update();
void TeamShape_UpdateBrainWatch();
void TeamShape_RestartReset();
