// The teams' shapes on the pitch. A stand-in until the team AI is built: it
// keeps each team's slot map (the identity, not in force, until one is set);
// nothing is rebuilt and its entries, called by the match handler, do
// nothing.
#pragma once

// Fills out[11] with the man standing in each formation slot.
void TeamShape_GetMenBySlot(int team, int out[11]);
// 1 once the shape's slot map has been initialised.
int TeamShape_IsSlotMapInForce();
// The man in a formation slot; -1 when none.
int TeamShape_GetManInSlot(int team, int slot);
// Sets the team's slot map (null: the identity) and whether maps are in force.
void TeamShape_SetSlotMap(int team, const int *map11, int inForce);

// Sets the man (or -1) standing in a formation slot.
void TeamShape_SetSlot(int team, int man, int slot);
// The position group 0..10 (0 goalkeeper; 1..10 SW, DEF, FB, WB, DEFMID,
// MID, WIDEMID, ATTMID, WIDEATT, ATT) of a slot in the team's formation.
int TeamShape_GetPositionGroup(int team, int slot);
// The first / last active man of a formation line (0 goalkeeper .. 6
// forwards, as in the formation diagram); -1 when none.
int TeamShape_GetLineFirstMan(int team, int line);
int TeamShape_GetLineLastMan(int team, int line);

// Rebuilds the team's shape after a change of formation or of men.
void TeamShape_Rebuild(int team);

// Per-match entries and steps called by the match handler.
void TeamShape_Init();
void TeamShape_InitRecords();
void TeamShape_ResetBrainWatch();
void TeamShape_Reset();
void TeamShape_Update();
void TeamShape_UpdateBrainWatch();
void TeamShape_RestartReset();
